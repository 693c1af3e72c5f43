/*
 * One engine at a time lives here, and the helpers reach it through engine(), which refuses once
 * it has ended. Services are looked up in the running engine on each call, so they follow a
 * restart. A lookup that must return a reference and finds nothing records a test failure and then
 * throws, since recording alone would let the test run on.
 */
#include "tests/support/TestContext.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "app/AllTypes.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/Screen.h"
#include "platform/store/IntStore.h"
#include "progress/ProgressStore.h"

namespace zk::test {

TestContext::TestContext(ContextOptions options) : options_(std::move(options)) {
    // The static's initialiser runs once per process however many contexts are made, and before
    // the first engine starts.
    static const bool registered = (registerAllTypes(), true);
    (void)registered;
    start();
}

TestContext::~TestContext() {
    endEngine();
}

void TestContext::start() {
    engine_ = std::make_unique<Engine>(options_.engine);
}

Engine& TestContext::engine() const {
    if (!engine_) throw std::logic_error("the test's engine has already ended");
    return *engine_;
}

Engine& TestContext::restart(Keep keep) {
    std::unique_ptr<IntStore> kept;
    // The store has to be taken out while the old engine still lives; the old one gets a fresh
    // store in its place. After endEngine() this would throw, whereas Keep::Nothing still works.
    if (keep == Keep::Store) kept = installStore();
    // Ending first means two engines never overlap: assigning in start() alone would build the new
    // one before destroying the old. References to the old engine are dead from here.
    endEngine();
    start();
    if (kept) installStore(std::move(kept));
    return *engine_;
}

void TestContext::endEngine() {
    engine_.reset();
}

std::unique_ptr<IntStore> TestContext::installStore(std::unique_ptr<IntStore> store) {
    return ProgressStore::install(engine(), std::move(store));
}

void TestContext::set(std::string_view key, int value) {
    ProgressStore::backend(engine()).writeInt(key, value);
}

int TestContext::get(std::string_view key) const {
    return ProgressStore::backend(engine()).readInt(key);
}

RecordingAnalytics& TestContext::analytics() {
    if (auto* recording = dynamic_cast<RecordingAnalytics*>(&Analytics::service(engine())))
        return *recording;
    ADD_FAILURE() << "the analytics service is no longer the recording one the test started with";
    throw std::logic_error("no recording analytics service");
}

void TestContext::setQuality(int index) {
    QualitySettings::of(engine()).request(index, QualitySource::Player);
}

void TestContext::setScreen(int width, int height) {
    Screen::of(engine()).set(width, height);
}

InputSystem& TestContext::addInput() {
    auto system = std::make_shared<InputSystem>();
    // The returned reference relies on the engine's share of the system, as the local one goes at
    // return.
    engine().addSystem(system);
    return *system;
}

AudioSystem& TestContext::addSilentAudio() {
    return AudioSystem::install(engine(), {.silent = true});
}

void TestContext::loadScene(const std::string& name) {
    engine().loadScene(name);
    frames(1);
}

void TestContext::frames(int n) {
    engine().runFrames(n, options_.frame);
}

void TestContext::seconds(double gameSeconds) {
    engine().runFor(gameSeconds, options_.frame);
}

SceneObject& TestContext::at(std::string_view path) {
    if (SceneObject* o = engine().findPath(path)) return *o;
    std::string what = "no object at \"" + std::string(path) + "\"";
    ADD_FAILURE() << what;
    throw std::runtime_error(what);
}

void TestContext::missingComponent(const std::type_info& type, std::string_view path) {
    int status = 0;
    // The demangled name is allocated with malloc, hence the free below, which must wait until
    // `what` has copied it. On failure the result is null: the raw type name is used, and freeing
    // null does nothing.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string what = "no " + std::string(status == 0 ? readable : type.name()) +
                       " on the object at \"" + std::string(path) + "\"";
    std::free(readable);
    ADD_FAILURE() << what;
    throw std::runtime_error(what);
}

}  // namespace zk::test
