#include "tests/platform/core/CoreFixture.h"

namespace zk::test {
namespace {

using Routines = CoreTest;

Routine waitThenNote(float seconds, std::vector<double>* at) {
    co_await WaitSeconds{seconds};
    at->push_back(Time::timeAsDouble());
}

TEST_F(Routines, WaitSecondsFollowsGameTimeUnderEveryTimeScale) {
    struct Case {
        float scale;
        double wallSeconds;
        bool resumed;
    } cases[] = {
        {1.0f, 1.1, true}, {1.0f, 0.9, false}, {0.0001f, 60.0, false}, {0.0f, 60.0, false}};
    for (const auto& c : cases) {
        Engine& e = restart();
        SceneObject& o = e.createObject("o");
        Recorder& r = addRecorder(o, "r");
        std::vector<double> at;
        Time::setTimeScale(c.scale);
        r.startRoutine(waitThenNote(1.0f, &at));
        int frames = static_cast<int>(c.wallSeconds * 60);
        e.runFrames(frames);
        EXPECT_EQ(at.size(), c.resumed ? 1u : 0u)
            << "scale " << c.scale << " after " << c.wallSeconds << " s";
        if (c.resumed) {
            EXPECT_GE(at[0], 1.0 - 1e-6);
            EXPECT_LT(at[0], 1.0 + 1.0 / 60 + 1e-6);
        }
    }
}

TEST_F(Routines, ATinyTimeScaleStillGetsThere) {
    SceneObject& o = engine().createObject("o");
    Recorder& r = addRecorder(o, "r");
    std::vector<double> at;
    Time::setTimeScale(0.001f);
    r.startRoutine(waitThenNote(0.01f, &at));
    engine().runFrames(590);  // 9.8 s of wall time = 0.0098 game seconds
    EXPECT_TRUE(at.empty());
    engine().runFrames(20);
    EXPECT_EQ(at.size(), 1u);
}

TEST_F(Routines, FirstSegmentRunsAtStartAndNextFrameWaitsForTheNextFrame) {
    SceneObject& o = engine().createObject("o");
    Recorder& r = addRecorder(o, "r");
    std::vector<std::int64_t> frames;
    r.startRoutine([](std::vector<std::int64_t>* f) -> Routine {
        f->push_back(Time::frameCount());
        co_await NextFrame{};
        f->push_back(Time::frameCount());
        co_await NextFrame{};
        f->push_back(Time::frameCount());
    }(&frames));
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0}));
    engine().runFrames(3);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(engine().routineCount(), 0u);
}

Routine inner(std::vector<std::string>* log) {
    log->push_back("inner begins");
    co_await WaitSeconds{0.1f};
    log->push_back("inner ends");
}

Routine outer(std::vector<std::string>* log) {
    log->push_back("outer begins");
    co_await inner(log);
    log->push_back("outer ends");
}

TEST_F(Routines, NestedRoutinesResumeTheirCaller) {
    SceneObject& o = engine().createObject("o");
    Recorder& r = addRecorder(o, "r");
    std::vector<std::string> log;
    r.startRoutine(outer(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins"}));
    engine().runFor(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins", "inner ends",
                                             "outer ends"}));
}

TEST_F(Routines, HidingOrDestroyingTheObjectStopsItsRoutinesForGood) {
    SceneObject& hidden = engine().createObject("hidden");
    SceneObject& gone = engine().createObject("gone");
    Recorder& a = addRecorder(hidden, "a");
    Recorder& b = addRecorder(gone, "b");
    std::vector<double> at;
    a.startRoutine(waitThenNote(0.1f, &at));
    a.startRoutine(waitThenNote(0.1f, &at));
    b.startRoutine(waitThenNote(0.1f, &at));
    EXPECT_EQ(engine().routineCount(), 3u);
    hidden.setActive(false);
    engine().destroy(gone);
    engine().frame(1.0 / 60);
    hidden.setActive(true);
    engine().runFor(0.5);
    EXPECT_TRUE(at.empty());
    EXPECT_EQ(engine().routineCount(), 0u);
    // Hidden objects cannot start routines either.
    hidden.setActive(false);
    EXPECT_FALSE(a.startRoutine(waitThenNote(0.1f, &at)));
}

TEST_F(Routines, ARoutineThatHidesItsOwnObjectStopsSafely) {
    SceneObject& o = engine().createObject("self-hider");
    Recorder& r = addRecorder(o, "r");
    int after = 0;
    r.startRoutine([](SceneObject* obj, int* after) -> Routine {
        co_await NextFrame{};
        obj->setActive(false);  // stops this very routine
        co_await NextFrame{};
        ++*after;
    }(&o, &after));
    engine().runFrames(4);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine().routineCount(), 0u);
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithALogLine) {
    SceneObject& o = engine().createObject("thrower");
    Recorder& r = addRecorder(o, "r");
    r.startRoutine([]() -> Routine {
        co_await NextFrame{};
        throw SceneError("routine fault");
    }());
    engine().runFrames(2);
    EXPECT_TRUE(Log::contains("routine of Recorder on 'thrower' failed: routine fault"));
    EXPECT_EQ(engine().routineCount(), 0u);
}

TEST_F(Routines, DelayedCallsAndTheirCancellation) {
    SceneObject& o = engine().createObject("o");
    Recorder& r = addRecorder(o, "r");
    r.invoke("Bump", 0.5f);
    r.invoke("Bump", 0.5f);
    r.invoke("SetLabel", 0.1f);  // needs an argument: refused when it is due, logged
    r.invokeRepeating("Bump", 1.0f, 1.0f);
    r.invoke("NoSuchOperation", 0.1f);
    EXPECT_TRUE(Log::contains("has no operation 'NoSuchOperation'"));
    engine().runFor(0.45);
    EXPECT_EQ(r.counter, 0);
    engine().runFor(0.1);
    EXPECT_EQ(r.counter, 2);
    EXPECT_TRUE(Log::contains("operation 'SetLabel' takes a string"));
    engine().runFor(2.5);  // repeats at 1, 2 and 3 s
    EXPECT_EQ(r.counter, 5);
    EXPECT_TRUE(r.isInvoking("Bump"));
    r.cancelInvoke("Bump");
    EXPECT_FALSE(r.isInvoking("Bump"));
    engine().runFor(2);
    EXPECT_EQ(r.counter, 5);

    r.invoke("Bump", 0.2f);
    r.invoke("Add", 0.2f);
    r.cancelInvoke();
    engine().runFor(1);
    EXPECT_EQ(r.counter, 5);
}

TEST_F(Routines, DelayedCallsHoldUnderTimeScaleZero) {
    SceneObject& o = engine().createObject("o");
    Recorder& r = addRecorder(o, "r");
    r.invoke("Bump", 0.1f);
    Time::setTimeScale(0);
    engine().runFrames(600);
    EXPECT_EQ(r.counter, 0);
    Time::setTimeScale(1);
    engine().runFrames(10);
    EXPECT_EQ(r.counter, 1);
}

TEST_F(Routines, ManyAtOnce) {
    SceneObject& o = engine().createObject("o");
    Recorder& r = addRecorder(o, "r");
    std::vector<double> at;
    for (int i = 0; i < 500; ++i)
        r.startRoutine(waitThenNote(0.01f * (i % 50), &at));
    engine().runFor(0.6);
    EXPECT_EQ(at.size(), 500u);
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
}

}  // namespace
}  // namespace zk::test
