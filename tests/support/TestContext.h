#pragma once
// The set-up every test of the game shares. A test makes it first (the first base of its
// fixture, or the first local of a plain test), so that it is built before, and torn down
// after, everything that uses its engine. It
//   - keeps the log quiet (QuietLog) for as long as it lives;
//   - registers the game's types, once per process;
//   - makes an engine, which brings its own fresh services: an in-memory store, a recording
//     analytics service, quality 2, a 1280x720 screen, fresh input, a freshly seeded
//     randomness;
//   - runs frames of a fixed length, finds objects by path, and loads scenes with the systems
//     the game runs them with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "tests/support/QuietLog.h"

namespace zk {
class AudioSystem;
class InputSystem;
class IntStore;
class RecordingAnalytics;
}  // namespace zk

namespace zk::test {

struct ContextOptions {
    double frame = 1.0 / 60.0;  // wall seconds of one frame of frames() and seconds()
    EngineOptions engine;       // where the engine finds its assets (empty: the game's)
};

class TestContext {
  public:
    explicit TestContext(ContextOptions options = {});
    ~TestContext();
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    // The running engine.
    Engine& engine() const;

    // --- Engines ---
    // What a restart of the app keeps: nothing, or the store the old engine wrote (a phone
    // keeps its files when the app starts again).
    enum class Keep { Nothing, Store };
    // This engine ends and a new one starts with fresh services; with Keep::Store the old
    // engine's store is installed into the new one.
    Engine& restart(Keep keep = Keep::Nothing);
    // Ends the engine now, before what its systems hold goes (a window and its GL context).
    void endEngine();

    // --- Services ---
    // Installs `store` (nullptr: a fresh in-memory one) and hands back the one it replaces.
    std::unique_ptr<IntStore> installStore(std::unique_ptr<IntStore> store = nullptr);
    // The engine's progress store, under `key`.
    void set(std::string_view key, int value);
    int get(std::string_view key) const;
    // The engine's analytics service, the recording one it starts with (a test failure if it
    // was replaced).
    RecordingAnalytics& analytics();
    // A level put in force as a player's choice would be: a stored level the game puts in
    // force later (the menu's start) replaces it, as it would not replace the command line's.
    void setQuality(int index);
    void setScreen(int width, int height);

    // --- Systems and scenes ---
    // The input system, which turns the input state over at the start of every frame.
    InputSystem& addInput();
    // Audio on the silent backend: sources keep the state a player would hear.
    AudioSystem& addSilentAudio();
    // Loads a scene (a file under assets/scenes, or one registered with the engine) and runs
    // its first frame: every object of it has started.
    void loadScene(const std::string& name);

    // --- Time ---
    // `n` frames of the context's frame length.
    void frames(int n = 1);
    // Frames of that length until `gameSeconds` of game time have passed.
    void seconds(double gameSeconds);
    double frameLength() const { return options_.frame; }

    // --- Objects ---
    // The object at `path` from a root, shown or hidden. A missing one is a test failure that
    // names the path (the test stops there).
    SceneObject& at(std::string_view path);
    // The component of that type on the object at `path`; a missing one fails the same way.
    template <class T>
    T& component(std::string_view path) {
        SceneObject& o = at(path);
        if (T* c = o.getComponent<T>()) return *c;
        missingComponent(typeid(T), path);
    }

  private:
    [[noreturn]] static void missingComponent(const std::type_info& type, std::string_view path);
    void start();

    ContextOptions options_;
    QuietLog quiet_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace zk::test
