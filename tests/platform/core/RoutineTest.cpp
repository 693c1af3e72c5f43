/*
 * Checks when routines and delayed calls resume, and what stops them. Routines are started on a
 * Recorder and report through pointers to locals of the test, while delayed calls show in the
 * recorder's counter. The tests drive frames by hand, mostly at 60 a second, and compare frame
 * counts or game time, which stands still at time scale 0. Hiding or destroying the owner, an
 * exception or a normal end takes a routine off the engine's count.
 */
#include "tests/platform/core/CoreFixture.h"

namespace zk::test {
namespace {

using Routines = CoreTest;

// Notes the game time at which the wait ended. The arguments are copied into the coroutine, but
// the vector is not: it has to outlive the wait.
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
        // Each row gets a fresh engine whose game time begins at 0, so the resume time can be
        // compared with the wait itself. References into the previous engine must not be used
        // after this.
        Engine& e = restart();
        SceneObject& o = e.createObject("o");
        Recorder& r = addRecorder(o, "r");
        std::vector<double> at;
        Time::setTimeScale(c.scale);
        r.startRoutine(waitThenNote(1.0f, &at));
        // At 60 frames a second 1.1 s is 66 frames and 0.9 s is 54. The 3600 frames at scale
        // 0.0001 make only 0.006 game seconds, far from the 1 s waited for.
        int frames = static_cast<int>(c.wallSeconds * 60);
        e.runFrames(frames);
        EXPECT_EQ(at.size(), c.resumed ? 1u : 0u)
            << "scale " << c.scale << " after " << c.wallSeconds << " s";
        if (c.resumed) {
            // A wait may not end early and may overshoot by at most one frame; the 1e-6 allows for
            // rounding in the summed frame lengths.
            EXPECT_GE(at[0], 1.0 - 1e-6);
            EXPECT_LT(at[0], 1.0 + 1.0 / 60 + 1e-6);
        }
    }
}

// Every timer of the game clock (a routine's wait, a delayed call, a timed destroy) ends on the
// first frame whose game time reaches it. At 60 frames a second a wait of 0.1 s is 6 frames:
// 0.1f is a shade over 0.1 and ten minutes of added frame lengths a shade off, and neither may
// cost a frame.
TEST_F(Routines, TimersEndOnTheFrameThatReachesThemAtSixtyFramesASecond) {
    struct Row {
        float seconds;
        std::int64_t frames;
    };
    const Row rows[] = {{0.1f, 6},   {0.2f, 12},  {0.3f, 18}, {0.7f, 42},
                        {1.8f, 108}, {2.0f, 120}, {0.05f, 3}, {60.0f, 3600}};
    for (double startAfter : {0.0, 600.0}) {
        Engine& e = restart();
        // Runs 36000 frames for the second round, so the timers start from a game time that has
        // gathered rounding error.
        e.runFrames(static_cast<int>(startAfter * 60));
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.seconds << " s, " << startAfter << " s in");
            SceneObject& o = e.createObject("timed");
            Recorder& r = addRecorder(o, "r");
            const std::int64_t start = e.frameTime().frameCount;
            // -1 stands for not yet happened, which also makes the comparisons below fail for a
            // timer that does not end.
            std::int64_t woke = -1, called = -1, destroyed = -1;
            // The wait and the output pointer are parameters, not captures: parameters are kept in
            // the coroutine, while the closure is gone after this statement.
            r.startRoutine([](float s, std::int64_t* at) -> Routine {
                co_await WaitSeconds{s};
                *at = Time::frameCount();
            }(row.seconds, &woke));
            r.invoke("Bump", row.seconds);
            SceneObject& doomed = e.createObject("doomed");
            // Taken before the destroy, since doomed itself may not be touched afterwards; its
            // alive flag tells when the object went.
            Life life = doomed.life();
            e.destroy(doomed, row.seconds);
            // Two spare frames let a late timer report its actual frame, so that a failure shows
            // by how much it missed.
            for (int i = 0; i < row.frames + 2 && (woke < 0 || called < 0 || destroyed < 0); ++i) {
                e.frame(1.0 / 60);
                // The delayed call and the destroy are noticed from outside after each frame,
                // while the routine writes its own frame number.
                if (called < 0 && r.counter > 0) called = e.frameTime().frameCount;
                if (destroyed < 0 && !life->alive) destroyed = e.frameTime().frameCount;
            }
            EXPECT_EQ(woke - start, row.frames) << "routine";
            EXPECT_EQ(called - start, row.frames) << "delayed call";
            EXPECT_EQ(destroyed - start, row.frames) << "timed destroy";
            // Removes the recorder before woke goes out of scope, as a routine still waiting would
            // hold a pointer to it.
            e.destroyImmediate(o);
        }
    }
}

// A stunt's routine is a chain of waits: a back flip's eleven pulses of 0.1 s and 0.7 s to land
// take 1.8 s, 108 frames, and a repeating call of 0.1 s comes every sixth frame.
TEST_F(Routines, ChainedWaitsAndRepeatsAddUpToTheirSum) {
    SceneObject& o = engine().createObject("o");
    Recorder& r = addRecorder(o, "r");
    std::int64_t end = -1;
    r.startRoutine([](std::int64_t* at) -> Routine {
        for (int i = 0; i < 11; ++i)
            co_await WaitSeconds{0.1f};
        co_await WaitSeconds{0.7f};
        *at = Time::frameCount();
    }(&end));
    r.invokeRepeating("Bump", 0.1f, 0.1f);
    std::vector<std::int64_t> calls;
    for (int i = 0; i < 600; ++i) {
        // The counter before and after the frame shows whether the call came in it. Two calls in
        // one frame would count once here and leave the total short of 100.
        int before = r.counter;
        engine().frame(1.0 / 60);
        if (r.counter != before) calls.push_back(engine().frameTime().frameCount);
    }
    EXPECT_EQ(end, 108);
    ASSERT_EQ(calls.size(), 100u);
    // Call k + 1 is due on frame 6 * (k + 1): the first on frame 6, the hundredth on frame 600.
    // Error carried from one repeat to the next would show as a shift in the later ones.
    for (std::size_t k = 0; k < calls.size(); ++k)
        EXPECT_EQ(calls[k], std::int64_t(6 * (k + 1))) << "call " << k + 1;
}

TEST_F(Routines, ATinyTimeScaleStillGetsThere) {
    SceneObject& o = engine().createObject("o");
    Recorder& r = addRecorder(o, "r");
    std::vector<double> at;
    Time::setTimeScale(0.001f);
    r.startRoutine(waitThenNote(0.01f, &at));
    engine().runFrames(590);  // 9.8 s of wall time = 0.0098 game seconds
    EXPECT_TRUE(at.empty());
    // 610 frames in all are about 10.17 s of wall time, or 0.01017 game seconds, just past the
    // wait of 0.01.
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
    // The first segment has run inside startRoutine, before any frame, so it notes frame 0.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0}));
    engine().runFrames(3);
    // The routine ends in frame 2; the third frame has nothing left to resume and adds no entry.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(engine().routineCount(), 0u);
}

Routine inner(std::vector<std::string>* log) {
    log->push_back("inner begins");
    co_await WaitSeconds{0.1f};
    log->push_back("inner ends");
}

// Awaiting another routine runs it at once up to its first wait, and this one goes on only after
// it has ended.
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
    // Both first segments ran within startRoutine, with no frame in between.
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
    // Hiding stops the two routines of a, while destroy marks the other object for the end of the
    // next frame. One frame is far shorter than the 0.1 s wait, so none of the three can have
    // finished before it is stopped.
    hidden.setActive(false);
    engine().destroy(gone);
    engine().frame(1.0 / 60);
    // Showing the object again must not revive its routines; the half second that follows is ample
    // for their waits.
    hidden.setActive(true);
    engine().runFor(0.5);
    EXPECT_TRUE(at.empty());
    EXPECT_EQ(engine().routineCount(), 0u);
    // Hidden objects cannot start routines either.
    hidden.setActive(false);
    // The routine is refused with a handle that tests as false, not with an exception.
    EXPECT_FALSE(a.startRoutine(waitThenNote(0.1f, &at)));
}

TEST_F(Routines, ARoutineThatHidesItsOwnObjectStopsSafely) {
    SceneObject& o = engine().createObject("self-hider");
    Recorder& r = addRecorder(o, "r");
    int after = 0;
    r.startRoutine([](SceneObject* obj, int* after) -> Routine {
        co_await NextFrame{};
        // The call returns into the body of the routine it has stopped, so the coroutine has to
        // stay intact until the next co_await suspends it. From there it is not resumed, and after
        // stays 0.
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
        // Thrown after the first wait, so it surfaces while the engine resumes the routine in a
        // frame. It must end up in the log and not leave runFrames.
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
    // Calls with the same name do not replace each other: both come due, and the counter reaches
    // 2.
    r.invoke("Bump", 0.5f);
    r.invoke("SetLabel", 0.1f);  // needs an argument: refused when it is due, logged
    r.invokeRepeating("Bump", 1.0f, 1.0f);
    // An unknown name is logged when the call is requested, unlike the missing argument above,
    // which shows only when the call is due.
    r.invoke("NoSuchOperation", 0.1f);
    EXPECT_TRUE(Log::contains("has no operation 'NoSuchOperation'"));
    engine().runFor(0.45);
    EXPECT_EQ(r.counter, 0);
    engine().runFor(0.1);
    EXPECT_EQ(r.counter, 2);
    EXPECT_TRUE(Log::contains("operation 'SetLabel' takes a string"));
    // 0.55 s have passed and both single calls are done, so the repeat due at 1 s has 0.45 s left.
    EXPECT_NEAR(r.invokeTimeLeft("Bump"), 0.45, 1e-6) << "the repeating call, the earliest";
    EXPECT_LT(r.invokeTimeLeft("Add"), 0) << "none pending";
    // Brings the time to 3.05 s; the three repeats raise the counter from 2 to 5, and the next one
    // is 0.95 s away.
    engine().runFor(2.5);  // repeats at 1, 2 and 3 s
    EXPECT_EQ(r.counter, 5);
    EXPECT_NEAR(r.invokeTimeLeft("Bump"), 0.95, 1e-6) << "the next repeat, at 4 s";
    EXPECT_TRUE(r.isInvoking("Bump"));
    r.cancelInvoke("Bump");
    EXPECT_FALSE(r.isInvoking("Bump"));
    EXPECT_LT(r.invokeTimeLeft("Bump"), 0) << "cancelled";
    engine().runFor(2);
    EXPECT_EQ(r.counter, 5);

    r.invoke("Bump", 0.2f);
    r.invoke("Add", 0.2f);
    // Without a name, the pending calls of every operation are dropped.
    r.cancelInvoke();
    engine().runFor(1);
    EXPECT_EQ(r.counter, 5);
}

TEST_F(Routines, DelayedCallsHoldUnderTimeScaleZero) {
    SceneObject& o = engine().createObject("o");
    Recorder& r = addRecorder(o, "r");
    r.invoke("Bump", 0.1f);
    Time::setTimeScale(0);
    // Ten seconds of frames pass, but game time stands still and the 0.1 s delay does not shrink.
    engine().runFrames(600);
    EXPECT_EQ(r.counter, 0);
    Time::setTimeScale(1);
    // Ten frames are about 0.167 s, enough for the delay, which was held and not lost.
    engine().runFrames(10);
    EXPECT_EQ(r.counter, 1);
}

TEST_F(Routines, ManyAtOnce) {
    SceneObject& o = engine().createObject("o");
    Recorder& r = addRecorder(o, "r");
    std::vector<double> at;
    // The waits run from 0 to 0.49 s, each shared by ten routines and started out of order of
    // their ends; 0.6 s covers the longest.
    for (int i = 0; i < 500; ++i)
        r.startRoutine(waitThenNote(0.01f * (i % 50), &at));
    engine().runFor(0.6);
    EXPECT_EQ(at.size(), 500u);
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
}

}  // namespace
}  // namespace zk::test
