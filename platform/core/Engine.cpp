#include "platform/core/Engine.h"

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "platform/core/Reflection.h"
#include "platform/core/RoutineRecord.h"
#include "platform/core/SceneError.h"
#include "platform/core/SceneFile.h"

namespace zk {
namespace {
// The running engine: the newest one alive. Each engine keeps the one before it, so that
// engines made and destroyed in any order leave the newest survivor running.
Engine* g_current = nullptr;
std::atomic<std::size_t> g_serviceSlots{0};
}  // namespace

std::size_t detail::nextServiceSlot() {
    return g_serviceSlots.fetch_add(1);
}

Engine::Engine(EngineOptions options)
    : assetsDir_(options.assetsDir.empty() ? defaultAssetsDir() : options.assetsDir),
      templates_(std::make_unique<TemplateLibrary>(assetsDir_ / "templates")),
      previous_(g_current) {
    g_current = this;
}

Engine::~Engine() {
    // Everything still alive gets its destroyed hook, in a world that still exists.
    std::vector<SceneObject*> roots = roots_;
    for (SceneObject* r : roots)
        destroyTree(*r);
    if (pendingLoad_) pendingLoad_->staged_.clear();
    for (auto& r : routines_) {
        if (r->root) r->root.destroy();
    }
    routines_.clear();
    objects_.clear();
    // The services go once nothing of the scene can reach them, the last installed first, while
    // this engine is still the running one for whatever they say on the way out.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it)
        services_[*it].reset();
    serviceOrder_.clear();
    if (g_current == this) {
        g_current = previous_;
    } else {
        for (Engine* e = g_current; e; e = e->previous_) {
            if (e->previous_ == this) {
                e->previous_ = previous_;
                break;
            }
        }
    }
}

Engine& Engine::current() {
    if (!g_current) throw SceneError("no engine is running");
    return *g_current;
}

bool Engine::hasCurrent() {
    return g_current != nullptr;
}

std::filesystem::path Engine::defaultAssetsDir() {
    if (const char* env = std::getenv("ZEMBRIK_ASSETS"); env && *env) return env;
    std::error_code ec;
    // An installed game keeps its assets next to the executable.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && std::filesystem::is_directory(exe.parent_path() / "assets", ec)) {
        return exe.parent_path() / "assets";
    }
#ifdef ZEMBRIK_SOURCE_DIR
    if (std::filesystem::is_directory(std::filesystem::path(ZEMBRIK_SOURCE_DIR) / "assets", ec)) {
        return std::filesystem::path(ZEMBRIK_SOURCE_DIR) / "assets";
    }
#endif
    return "assets";
}

void Engine::addSystem(std::shared_ptr<EngineSystem> system) {
    system->engine_ = this;
    systems_.push_back(std::move(system));
}

// The frame, in the one order the whole game relies on.
void Engine::frame(double unscaledSeconds) {
    inFrame_ = true;
    if (pendingLoad_) {
        stepLoad(*pendingLoad_);

        if (pendingLoad_->isDone()) pendingLoad_.reset();
    }
    FixedStepClock::Advance adv = clock_.advance(unscaledSeconds);
    time_.unscaledDelta = adv.unscaledDelta;
    time_.unscaledTime += adv.unscaledDelta;
    time_.gameDelta = adv.gameDelta;
    time_.gameTime += adv.gameDelta;
    time_.fixedStep = clock_.fixedStep();
    ++time_.frameCount;

    // 1. Input.
    for (auto& s : systems_)
        s->pollInput();

    // 2. Fixed steps: components, then the world, whose trigger events follow the step.
    for (int i = 0; i < adv.steps; ++i)
        fixedStep();
    time_.inFixedStep = false;

    // 3. Frame updates.
    runStarts();
    forEachActive(updates_, "update", [](Component& c) { c.onUpdate(); });

    // 4. Waiting routines and delayed calls.
    resumeRoutines(WaitKind::Seconds);
    runDelayedCalls();

    // 5. Animators and their IK pass.
    for (auto& s : systems_)
        s->animate(time_.gameDelta);

    // 6. After-frame updates (cameras that follow what the frame moved).
    runStarts();
    forEachActive(lateUpdates_, "late update", [](Component& c) { c.onLateUpdate(); });

    // 7. Rendering.
    for (auto& s : systems_)
        s->render(clock_.interpolation());

    // 8. End-of-frame routines, then pending destroys.
    resumeRoutines(WaitKind::EndOfFrame);
    processDestroys();
    inFrame_ = false;
    if (trimAfterFrame_) {
        trimAfterFrame_ = false;
#if defined(__GLIBC__)
        // The old scene, the new one's file and blueprint, and what the new scene's first frame
        // built and let go (the landscape's heights and props, made partly on threads of their
        // own, and the meshes' copies packed for the GPU) are freed by now, much of them on
        // other threads, whose heaps would otherwise keep the pages: hand them back to the
        // system before the ride, whose own peak comes on top of what stays.
        malloc_trim(0);
#endif
    }
}

void Engine::fixedStep() {
    time_.inFixedStep = true;
    runStarts();
    forEachActive(physicsSteps_, "physics step", [](Component& c) { c.onPhysicsStep(); });
    for (auto& s : systems_)
        s->stepWorld(clock_.fixedStep());
}

void Engine::runFrames(int count, double unscaledSeconds) {
    for (int i = 0; i < count; ++i)
        frame(unscaledSeconds);
}

void Engine::runFor(double gameSeconds, double unscaledSeconds, int maxFrames) {
    double until = time_.gameTime + gameSeconds - 1e-9;
    for (int i = 0; i < maxFrames && time_.gameTime < until; ++i)
        frame(unscaledSeconds);
}

// Components shown by a start (a menu showing the selected bike) start in the same pass, so
// nothing later in the frame (an animator's IK pass) reaches one that has not started.
void Engine::runStarts() {
    while (!startQueue_.empty()) {
        std::vector<Component*> queue;
        queue.swap(startQueue_);
        for (Component* c : queue) {
            if (c->destroyed_ || c->started_ || !c->activeAndEnabled()) continue;
            c->started_ = true;
            guard(c, "start", [c] { c->onStarted(); });
        }
    }
}

template <class F>
void Engine::forEachActive(HookList& list, const char* moment, F&& f) {
    // Components that join during this pass join after it.
    const std::size_t n = list.members.size();
    list.walking = true;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.members[i];
        if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_)
            continue;
        guard(c, moment, [&] { f(*c); });
        if (c->unusedHooks_ & list.hook) list.hasUnused = true;
    }
    list.walking = false;
    if (!list.joining.empty()) {
        std::vector<Component*> joining;
        joining.swap(list.joining);
        for (Component* c : joining) {
            if (!c->destroyed_) join(list, *c);
        }
    }
    if (!list.hasUnused) return;
    list.hasUnused = false;
    auto& m = list.members;
    m.erase(std::remove_if(m.begin(), m.end(),
                           [hook = list.hook](Component* c) { return c->unusedHooks_ & hook; }),
            m.end());
}

void Engine::addToHookLists(Component& c) {
    c.liveOrder_ = nextLiveOrder_++;
}

void Engine::joinHookLists(Component& c) {
    if (c.hooked_) return;
    c.hooked_ = true;
    for (HookList* list : {&updates_, &lateUpdates_, &physicsSteps_}) {
        if (list->walking) {
            list->joining.push_back(&c);
        } else {
            join(*list, c);
        }
    }
}

// In the order of going live: mostly at the end, as a scene's components are enabled in that
// order.
void Engine::join(HookList& list, Component& c) {
    if (c.unusedHooks_ & list.hook) return;
    auto& m = list.members;
    if (m.empty() || m.back()->liveOrder_ < c.liveOrder_) {
        m.push_back(&c);
        return;
    }
    auto at =
        std::lower_bound(m.begin(), m.end(), c.liveOrder_,
                         [](const Component* a, std::uint64_t o) { return a->liveOrder_ < o; });
    m.insert(at, &c);
}

void Engine::logFailure(const Component* context, std::string_view moment, std::string_view what) {
    std::string where = context ? context->describe() : std::string("engine");
    Log::error(std::string(moment) + " of " + where + " failed: " + std::string(what));
}

void Engine::dispatchTrigger(SceneObject& self, SceneObject& other, TriggerPhase phase) {
    if (!self.alive() || !other.alive()) return;
    std::vector<Component*> comps;
    for (const auto& c : self.components())
        comps.push_back(c.get());
    Life otherLife = other.life();
    for (Component* c : comps) {
        if (!c->activeAndEnabled() || !otherLife->alive) continue;
        switch (phase) {
            case TriggerPhase::Enter:
                guard(c, "trigger enter", [&] { c->onTriggerEnter(other); });
                break;
            case TriggerPhase::Stay:
                guard(c, "trigger stay", [&] { c->onTriggerStay(other); });
                break;
            case TriggerPhase::Exit:
                guard(c, "trigger exit", [&] { c->onTriggerExit(other); });
                break;
        }
    }
}

void Engine::setAppPaused(bool paused) {
    if (paused == appPaused_) return;
    appPaused_ = paused;
    std::vector<Component*> comps = components_;
    for (Component* c : comps) {
        if (!c->activeAndEnabled()) continue;
        guard(c, paused ? "app paused" : "app resumed", [&] { c->onAppPaused(paused); });
    }
}

// --- Scenes ---

std::filesystem::path Engine::scenePath(const std::string& name) const {
    return assetsDir_ / "scenes" / (name + ".json");
}

void Engine::registerScene(const std::string& name, Json document) {
    registeredScenes_[name] = std::move(document);
}

Json Engine::sceneDocument(const std::string& name) const {
    return readSceneDocument(name);
}

// Scene names come from the command line and from scene data: keep them inside scenes/.
void Engine::checkSceneFile(const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos) {
        throw SceneError("'" + name + "' is not a scene name");
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(scenePath(name), ec)) {
        throw SceneError("no scene named '" + name + "' (" + scenePath(name).string() + ")");
    }
}

Json Engine::readSceneDocument(const std::string& name) const {
    auto it = registeredScenes_.find(name);
    if (it != registeredScenes_.end()) return it->second;
    checkSceneFile(name);
    return readJsonFile(scenePath(name));
}

void Engine::loadScene(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    if (inFrame_) {
        // A scene cannot be swapped under the callback that asked for it: it changes at the
        // start of the next frame.
        load->stage_ = 0;
        pendingLoad_ = load;
        return;
    }
    while (!load->isDone())
        stepLoad(*load);
    if (load->failed()) throw SceneError(load->error());
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(const std::string& name) {
    if (pendingLoad_ && !pendingLoad_->isDone()) {
        Log::warning("loading '" + name + "' replaces the load of '" + pendingLoad_->sceneName() +
                     "'");
    }
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    pendingLoad_ = load;
    return load;
}

// One stage per frame, so frames (and the loading screen) keep running.
void Engine::stepLoad(SceneLoad& load) {
    try {
        switch (load.stage_) {
            case 0: {
                // A registered document is read where it lies: a copy would recurse once per
                // level of nesting, before the loader could refuse a file that nests too deep.
                // It is in memory already and is checked here; a file is read, parsed and
                // checked on the worker.
                auto registered = registeredScenes_.find(load.name_);
                if (registered != registeredScenes_.end()) {
                    std::promise<std::unique_ptr<SceneBlueprint>> done;
                    load.reading_ = done.get_future();
                    try {
                        done.set_value(SceneBlueprint::fromScene(
                            registered->second, "scene '" + load.name_ + "'", *templates_));
                    } catch (...) {
                        done.set_exception(std::current_exception());
                    }
                } else {
                    checkSceneFile(load.name_);
                    load.reading_ = std::async(std::launch::async, [path = scenePath(load.name_),
                                                                    templates = templates_.get()] {
                        return SceneBlueprint::fromScene(readJsonFile(path), path.string(),
                                                         *templates);
                    });
                }
                load.stage_ = 1;
                break;
            }
            case 1: {
                using namespace std::chrono_literals;
                if (!waitForReading_ && inFrame_ &&
                    load.reading_.wait_for(0s) != std::future_status::ready) {
                    load.progress_ += (0.5f - load.progress_) * 0.08f;
                    return;
                }
                load.blueprint_ = load.reading_.get();
                load.progress_ = 0.5f;
                load.stage_ = 2;
                break;
            }
            case 2: {
                std::vector<SceneObject*> roots;
                load.staged_ = load.blueprint_->build(*this, roots);
                load.progress_ = 0.9f;
                load.stage_ = 3;
                break;
            }
            case 3: {
                // Only while the scene is held back (the splash holds the menu until its bar
                // has stood full for a second), in a frame of its own when a system readies
                // anything (a renderer with a GPU): readying a whole level costs more than its
                // first frame saves, and a load that is not held would pay it at once.
                bool worked = false;
                if (!load.allowSceneActivation) {
                    for (auto& s : systems_)
                        worked = s->sceneStaged(load.staged_) || worked;
                }
                load.stage_ = 4;
                if (worked) break;
                [[fallthrough]];
            }
            default:
                if (!load.allowSceneActivation) return;
                activate(load);
                load.progress_ = 1.0f;
                load.done_ = true;
                break;
        }
    } catch (const std::exception& e) {
        load.error_ = e.what();
        load.staged_.clear();
        load.done_ = true;
        Log::error("scene '" + load.name_ + "' was not loaded: " + e.what());
    }
}

void Engine::activate(SceneLoad& load) {
    for (auto& s : systems_)
        s->sceneUnloading();
    std::vector<SceneObject*> old = roots_;
    for (SceneObject* r : old) {
        if (!r->persistent_) destroyTree(*r);
    }
    activeScene_ = load.name_;
    ++sceneActivations_;
    std::vector<SceneObject*> newRoots;
    for (const auto& o : load.staged_) {
        if (!o->parent_) newRoots.push_back(o.get());
    }
    goLive(std::move(load.staged_), newRoots, nullptr);
    load.blueprint_.reset();
    // Every scene says so as it starts, the first and every change after it (the log of a
    // run reads as the player's path through the game).
    Log::info("scene '" + load.name_ + "' is running");
    trimAfterFrame_ = true;
}

// --- Templates ---

SceneObject& Engine::instantiate(const std::string& templateName, SceneObject* parent) {
    const SceneBlueprint& blueprint = templates_->blueprint(templateName);
    std::vector<SceneObject*> roots;
    auto objects = blueprint.build(*this, roots);
    if (roots.size() != 1) throw SceneError("template '" + templateName + "' must have one root");
    SceneObject* root = roots[0];
    root->setName(templateName + "(Clone)");
    goLive(std::move(objects), roots, parent);
    return *root;
}

SceneObject& Engine::instantiate(const TemplateRef& ref, Vec3 position, Quat rotation,
                                 SceneObject* parent) {
    if (ref.empty()) throw SceneError("instantiate: no template given");
    const SceneBlueprint& blueprint = templates_->blueprint(ref.name);
    std::vector<SceneObject*> roots;
    auto objects = blueprint.build(*this, roots);
    SceneObject* root = roots.at(0);
    root->setName(ref.name + "(Clone)");
    // Placed before it goes live, so its created hooks see where it stands.
    if (parent) {
        root->parent_ = parent;
        root->setPosition(position);
        root->setRotation(rotation);
        root->parent_ = nullptr;
    } else {
        root->localPosition_ = position;
        root->localRotation_ = rotation;
    }
    root->moved();
    goLive(std::move(objects), roots, parent);
    return *root;
}

}  // namespace zk
