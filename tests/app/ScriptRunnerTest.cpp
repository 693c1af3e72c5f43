#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "progress/ProgressStore.h"
#include "tests/support/TestContext.h"

namespace zk {
namespace {

// Counts presses of the F key and holds a score it can be told to add to.
class ScriptTarget : public Component {
  public:
    int presses = 0;
    int score = 0;
    std::string name = "target";
    void onUpdate() override {
        if (Input::current().getKeyDown(Key::F)) ++presses;
        if (Input::current().getButtonDown("Quit")) Quit();
    }
    void AddScore(int n) { score += n; }
    // The menu's Quit, as its button calls it.
    void Quit() { Device::of(engine()).quit(); }
    void Rename(std::string s) { name = std::move(s); }
    static void reflect(TypeBuilder<ScriptTarget>& t) {
        t.field("presses", &ScriptTarget::presses);
        t.field("score", &ScriptTarget::score);
        t.field("name", &ScriptTarget::name);
        t.operation("AddScore", &ScriptTarget::AddScore);
        t.operation("Rename", &ScriptTarget::Rename);
        t.operation("Quit", &ScriptTarget::Quit);
    }
};

class Script : public ::testing::Test, public test::TestContext {
  protected:
    void SetUp() override {
        Registry::instance().add<ScriptTarget>("ScriptTarget");
        addInput();
        engine().registerScene("s", Json::parse(R"({"objects": [
            {"name": "Level", "children": [{"name": "Bike", "components": [{"type": "ScriptTarget"}]},
                                           {"name": "Panel", "active": false}]}]})"));
        engine().loadScene("s");
    }

    // Runs a script; returns the failure message ("" when it all held).
    std::string play(const std::string& source, double timeout = ScriptRunner::defaultTimeout,
                     ScriptHooks hooks = {}) {
        std::string error;
        auto commands = ScriptRunner::parse(source, "t.zs", error);
        if (!error.empty()) return error;
        ScriptRunner runner(
            engine(), "t.zs", std::move(commands), [&] { engine().frame(1.0 / 60); }, out, hooks);
        runner.setTimeout(timeout);
        return runner.run() == 0 ? "" : runner.failure();
    }

    std::ostringstream out;
};

TEST_F(Script, DrivesTheGameAndChecksIt) {
    std::string script = R"(
        # press F twice, with frames between: two presses seen
        press F
        wait-frames 2
        press F
        call Level/Bike AddScore 5
        call Level/Bike ScriptTarget.Rename "Level 5"
        set Cash 120
        wait 0.5
        expect-store Cash 120
        expect-field Level/Bike ScriptTarget presses 2
        expect-field Level/Bike ScriptTarget score 5
        expect-field Level/Bike ScriptTarget name "Level 5"
        expect-shown Level/Panel false
        expect-shown Level/Bike true
        echo done "in one go"
        print-store Cash
    )";
    EXPECT_EQ(play(script), "");
    EXPECT_NEAR(engine().frameTime().gameTime, 0.5 + 4.0 / 60, 1.0 / 60 + 1e-9);
    EXPECT_NE(out.str().find("done in one go"), std::string::npos);
    EXPECT_NE(out.str().find("Cash = 120"), std::string::npos);
}

TEST_F(Script, AFailedExpectationNamesTheLine) {
    EXPECT_EQ(play("set Cash 5\n\nexpect-store Cash 6\n"),
              "t.zs:3: expect-store Cash 6: store holds 5");
    EXPECT_EQ(play("expect-shown Level/Panel true"),
              "t.zs:1: expect-shown Level/Panel true: object is hidden");
    EXPECT_EQ(play("call Level/Ghost Bump"),
              "t.zs:1: call Level/Ghost Bump: no object at 'Level/Ghost'");
    EXPECT_EQ(play("expect-log \"never said\""),
              "t.zs:1: expect-log \"never said\": no log line contains it");
    EXPECT_EQ(play("click Level/Bike"), "t.zs:1: click Level/Bike: this build has no UI to click");
    // With the time scale at 0 a wait could not end, so it is refused with its own reason instead
    // of running into the timeout.
    EXPECT_EQ(play("timescale 0\nwait 1"),
              "t.zs:2: wait 1: game time does not advance (time scale 0.0)");
}

// print-rect says where a UI object lies, for a driver that places fingers on it.
TEST_F(Script, PrintRectSaysWhereAUiObjectLies) {
    ScriptHooks hooks;
    hooks.rect = [](SceneObject& o) -> std::optional<std::array<float, 4>> {
        if (o.name() != "Bike") return std::nullopt;
        return std::array<float, 4>{1093.3334f, 513.25f, 153.33f, 0.04f};
    };
    EXPECT_EQ(play("print-rect Level/Bike", ScriptRunner::defaultTimeout, hooks), "");
    EXPECT_NE(out.str().find("Level/Bike rect = [1093.3,513.3,153.3,0.0]"), std::string::npos)
        << out.str();
    EXPECT_EQ(play("print-rect Level", ScriptRunner::defaultTimeout, hooks),
              "t.zs:1: print-rect Level: 'Level' is not a UI object");
    EXPECT_EQ(play("print-rect Level/Ghost", ScriptRunner::defaultTimeout, hooks),
              "t.zs:1: print-rect Level/Ghost: no object at 'Level/Ghost'");
    EXPECT_EQ(play("print-rect Level/Bike"), "t.zs:1: print-rect Level/Bike: this build has no UI");
}

TEST_F(Script, BadScriptsAreRefusedBeforeAnythingRuns) {
    EXPECT_EQ(play("wait 1\nfly away\n"), "t.zs:2: unknown command 'fly'");
    EXPECT_EQ(play("expect-store Cash"), "t.zs:1: 'expect-store' takes 2 arguments, got 1");
    EXPECT_EQ(play("echo \"open"), "t.zs:1: unclosed quote");
    EXPECT_EQ(engine().frameTime().frameCount, 0);
}

// A value a command cannot use is found when the script is read, with its line, before the
// lines above it have run a frame or written a key.
TEST_F(Script, BadValuesAreRefusedWhenTheScriptIsRead) {
    const char* cases[][2] = {
        {"wait nan", "wants a number of seconds"},
        {"wait -1", "wants a number of seconds"},
        {"wait \"1\"", "wants a number of seconds"},
        {"wait-frames 1.5", "wants a number of frames"},
        {"wait-frames -3", "wants a number of frames"},
        {"wait-shown Level/Panel maybe", "wants true or false"},
        {"axis Vertical nan", "wants a number"},
        {"axis Vertical one", "wants a number"},
        {"tilt 0 inf 0", "wants three numbers"},
        {"set \"\" 5", "wants a key, not an empty one"},
        {"set Cash 3000000000", "wants a 32-bit integer value"},
        {"set Cash 1.5", "wants a 32-bit integer value"},
        {"expect-store Cash lots", "wants a 32-bit integer value"},
        {"timescale fast", "wants a number"},
        {"timescale 1e6", "time scale must be from 0 to 100, got 1e+06"},
        {"timescale -1", "time scale must be from 0 to 100, got -1"},
        {"expect-field Level/Bike ScriptTarget score 5 -1",
         "wants a number and a margin of at least 0"},
        {"expect-field Level/Bike ScriptTarget score five 1",
         "wants a number and a margin of at least 0"},
        {"expect-shown Level/Panel maybe", "wants true or false"},
        {"hold Hyperspace", "unknown key 'Hyperspace'"},
        {"load \"\"", "wants a scene name, not an empty one"},
        {"ad finish", "wants complete, skip or close"},
        {"app asleep", "wants background or foreground"},
    };
    for (const auto& [line, why] : cases) {
        EXPECT_EQ(play(std::string("set Bikes 3\nwait-frames 2\n    ") + line),
                  std::string("t.zs:3: ") + line + ": " + why);
    }
    EXPECT_EQ(engine().frameTime().frameCount, 0);
    EXPECT_FALSE(ProgressStore::HasKey("Bikes"));
    // The same values, well formed, run.
    EXPECT_EQ(play("wait 0\nwait-frames 0\naxis Vertical -1\ntilt 0 -1 0.5\ntimescale 100\n"
                   "timescale 1\nset Cash -7\nexpect-store Cash -7\n"
                   "expect-field Level/Bike ScriptTarget score 0.5 0.5\napp background\n"
                   "app foreground"),
              "");
}

// Every command ends: a command still running at the timeout fails with its line, and a
// signal stops the script between frames and between commands.
TEST_F(Script, RunawayCommandsAndSignalsStopWithTheLine) {
    const std::string longVerb(5000, 'x');
    struct Case {
        std::string script;
        std::string failure;
    } cases[] = {
        {"wait-frames 1000000000000",
         "t.zs:1: wait-frames 1000000000000: still running after 0.2 s of wall time"},
        {"wait 100000", "t.zs:1: wait 100000: still running after 0.2 s of wall time"},
        {"timescale 0.0001\nwait 10", "t.zs:2: wait 10: still running after 0.2 s"},
        {longVerb, "t.zs:1: unknown command '" + longVerb.substr(0, 40) + "...'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(play(c.script, 0.2).substr(0, c.failure.size()), c.failure)
            << c.script.substr(0, 60);
        engine().clock().setTimeScale(1);
    }

    // A signal that comes during a wait stops it at the next frame; one that comes while
    // commands run without frames stops the script before the next command.
    ScriptHooks stop;
    const std::int64_t start = engine().frameTime().frameCount;
    stop.interrupted = [&] { return engine().frameTime().frameCount >= start + 3; };
    EXPECT_EQ(play("wait 1\nset Cash 1", 120, stop), "t.zs:1: wait 1: interrupted");
    EXPECT_EQ(engine().frameTime().frameCount, start + 3);
    stop.interrupted = [] { return ProgressStore::ReadInt("Bikes") == 2; };
    EXPECT_EQ(play("set Bikes 2\nset Cash 5\nwait 1", 120, stop),
              "t.zs:2: set Cash 5: interrupted before it ran");
    EXPECT_EQ(ProgressStore::ReadInt("Bikes"), 2);
    EXPECT_FALSE(ProgressStore::HasKey("Cash"));
}

// wait-shown runs frames, not game time: it ends under a held clock as soon as the object
// shows, counts an object that is not there as hidden, and one that never shows ends at the
// timeout with its line.
TEST_F(Script, WaitShownRunsFramesUntilTheObjectShows) {
    SceneObject& panel = *engine().findPath("Level/Panel");
    const std::int64_t start = engine().frameTime().frameCount;
    ScriptHooks hooks;
    // The game shows the panel ten frames on and hides it again ten frames later.
    hooks.interrupted = [&] {
        const std::int64_t n = engine().frameTime().frameCount - start;
        if (n == 10) panel.setActive(true);
        if (n == 20) panel.setActive(false);
        return false;
    };
    engine().clock().setHeld(true);  // as under a full-screen ad
    EXPECT_EQ(play("wait-shown Level/Panel true\nexpect-shown Level/Panel true", 120, hooks), "");
    EXPECT_EQ(engine().frameTime().frameCount, start + 10);
    EXPECT_EQ(play("wait-shown Level/Panel false", 120, hooks), "");
    EXPECT_EQ(engine().frameTime().frameCount, start + 20);
    EXPECT_EQ(play("wait-shown Level/Nothing false", 120, hooks), "");
    EXPECT_EQ(engine().frameTime().frameCount, start + 20);
    engine().clock().setHeld(false);
    const std::string never = "t.zs:1: wait-shown Level/Nothing true: still running after 0.2 s";
    EXPECT_EQ(play("wait-shown Level/Nothing true", 0.2, hooks).substr(0, never.size()), never);
}

TEST_F(Script, HoldsKeysAndVirtualInputAcrossFrames) {
    EXPECT_EQ(play("hold F\nwait-frames 3\naxis Vertical 0.899\nhold-button Jump\nwait-frames 1"),
              "");
    EXPECT_TRUE(Input::current().getKey(Key::F));
    EXPECT_FLOAT_EQ(Input::current().getAxis("Vertical"), 0.899f);
    EXPECT_TRUE(Input::current().getButton("Jump"));
    EXPECT_EQ(engine().findPath("Level/Bike")->getComponent<ScriptTarget>()->presses, 1);
    EXPECT_EQ(play("release F\nrelease-button Jump"), "");
    EXPECT_FALSE(Input::current().getKey(Key::F));
    EXPECT_EQ(play("hold Hyper"), "t.zs:1: hold Hyper: unknown key 'Hyper'");
}

// The game asking to end (the menu's Quit) ends the script there, successfully: after the frame
// that asked, or the command, with nothing after it run.
TEST_F(Script, TheGameAskingToQuitEndsTheScriptAsItEndsARun) {
    struct Case {
        const char* name;
        std::string script;
        std::int64_t frames;  // frames run in all
    } cases[] = {
        {"asked by a command", "wait-frames 3\ncall Level/Bike Quit\nset Cash 5\nwait 10\n", 3},
        {"asked in a frame", "tap-button Quit\nwait 10\nset Cash 5\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine& e = restart();
        addInput();
        e.registerScene("s", Json::parse(R"({"objects": [{"name": "Level", "children": [
            {"name": "Bike", "components": [{"type": "ScriptTarget"}]}]}]})"));
        e.loadScene("s");
        EXPECT_EQ(play(c.script), "");
        EXPECT_TRUE(Device::of(e).quitRequested());
        EXPECT_EQ(e.frameTime().frameCount, c.frames);
        EXPECT_EQ(ProgressStore::ReadInt("Cash"), 0) << "the script went on after the quit";
    }
}

}  // namespace
}  // namespace zk
