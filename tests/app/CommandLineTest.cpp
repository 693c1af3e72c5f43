/*
 * Checks how parseCommandLine() turns a list of arguments into either usable options or an error
 * text. The lists hold no program name, and each call returns a ParseResult of its own, so the
 * tests share no state. An empty error means the options may be read; a refused list is recognised
 * by a phrase in its error. The tests go from single options to ones that replace each other, then
 * to run files and to values and combinations that are refused.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace zk {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    ParseResult r = parseCommandLine({"--headless",
                                      "--scene",
                                      "Stunt Mode",
                                      "--set",
                                      "Mode=2",
                                      "--set",
                                      "LevelsStunt=-3",
                                      "--script",
                                      "a.zs",
                                      "--data-dir",
                                      "d",
                                      "--seed",
                                      "42",
                                      "--frames",
                                      "10",
                                      "--quality",
                                      "4",
                                      "--size",
                                      "2340x1080",
                                      "--screenshot",
                                      "s.png",
                                      "--autopilot",
                                      "--offline",
                                      "--fixed-frames",
                                      "--ads",
                                      "fill=0.5,end=skip"});
    ASSERT_EQ(r.error, "");
    // A reference into `r`, so the result has to outlive it.
    const AppOptions& o = r.options;
    EXPECT_TRUE(o.headless && o.autopilot && o.offline && o.fixedFrames);
    EXPECT_EQ(o.scene, "Stunt Mode");
    ASSERT_EQ(o.sets.size(), 2u);
    // Repeated --set options are kept in the order given, and the minus sign survives. The
    // parentheses around the pair are needed because the preprocessor would otherwise split the
    // macro's arguments at its commas.
    EXPECT_EQ(o.sets[1], (std::pair<std::string, std::int32_t>{"LevelsStunt", -3}));
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.quality, 4);
    EXPECT_EQ(o.width, 2340);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.ads, "fill=0.5,end=skip");
}

// The rider options replace each other as a whole, and the last one wins: naive followed by advise
// leaves only the advice flag set, with autopilot and naive both off again. A bare --autopilot
// means the same as skilled.
TEST(CommandLine, PicksTheRider) {
    struct Case {
        std::vector<std::string> args;
        bool autopilot, naive, advice;
    } cases[] = {
        {{}, false, false, false},
        {{"--autopilot"}, true, false, false},
        {{"--autopilot=naive"}, true, true, false},
        {{"--autopilot=skilled"}, true, false, false},
        {{"--autopilot=naive", "--autopilot=skilled"}, true, false, false},
        // Advice rides nothing: the player does.
        {{"--autopilot=advise"}, false, false, true},
        {{"--autopilot=advise", "--autopilot"}, true, false, false},
        {{"--autopilot=naive", "--autopilot=advise"}, false, false, true},
    };
    for (const auto& c : cases) {
        ParseResult r = parseCommandLine(c.args);
        ASSERT_EQ(r.error, "");
        // The arguments are printed with a failure because the rows have no names to tell them
        // apart.
        EXPECT_EQ(r.options.autopilot, c.autopilot) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.options.naiveRider, c.naive) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.options.autopilotAdvice, c.advice) << ::testing::PrintToString(c.args);
    }
}

// A run file is played with --replay, or by naming it alone, as opening it from a file manager
// does; --record names where the ridden run goes.
TEST(CommandLine, ReadsRunFilesToRecordAndToPlay) {
    EXPECT_EQ(parseCommandLine({"--record", "out/run.zkrun"}).options.record, "out/run.zkrun");
    // After --replay any name is accepted. A name standing alone counts as a run file by its
    // .zkrun ending, which is why "notes.txt" is refused as an unknown option below.
    EXPECT_EQ(parseCommandLine({"--replay", "any name"}).options.replay, "any name");
    ParseResult opened = parseCommandLine({"--headless", "runs/career-1.zkrun"});
    EXPECT_EQ(opened.error, "");
    EXPECT_EQ(opened.options.replay, "runs/career-1.zkrun");
    EXPECT_TRUE(opened.options.headless);
}

// Besides malformed values, the rows cover pairs that exclude each other. 3000000000 is above the
// 32-bit limit of 2147483647 and must be refused, not wrapped. A missing value and an empty one
// get different messages. Replay excludes even the advice form of --autopilot, and a run file
// named alone conflicts with --scene just as --replay would.
TEST(CommandLine, RefusesBadValuesWithAReason) {
    struct Case {
        std::vector<std::string> args;
        // A part of the expected message, searched for anywhere in the error, so the rest of the
        // wording can change freely.
        const char* error;
    } cases[] = {
        {{"--set", "Mode"}, "--set wants KEY=INTEGER"},
        {{"--set", "Cash=3000000000"}, "--set wants KEY=INTEGER"},
        {{"--set", "=1"}, "--set wants KEY=INTEGER"},
        {{"--frames", "-1"}, "--frames wants"},
        {{"--quality", "6"}, "--quality wants 0 to 5"},
        {{"--size", "1280"}, "--size wants"},
        {{"--scene"}, "--scene needs a value"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"--scene", ""}, "--scene wants a scene name"},
        {{"--script", ""}, "--script wants a script file, not an empty name"},
        {{"--script-timeout", "0"}, "--script-timeout wants a number of seconds above 0"},
        {{"--script-timeout", "nan"}, "--script-timeout wants"},
        {{"--ads", "fill=2"}, "--ads fill wants 0 to 1"},
        {{"--autopilot=wild"}, "--autopilot= wants naive, skilled or advise, got 'wild'"},
        {{"--autopilot="}, "--autopilot= wants naive, skilled or advise, got ''"},
        {{"--record", ""}, "--record wants a run file"},
        {{"--replay"}, "--replay needs a value"},
        {{"--replay", "a.zkrun", "--autopilot"}, "does not go with --autopilot"},
        {{"--replay", "a.zkrun", "--autopilot=advise"}, "does not go with --autopilot"},
        {{"--scene", "Menu", "best.zkrun"}, "does not go with --scene"},
        {{"--replay", "a.zkrun", "--record", "b.zkrun"}, "does not go with --record"},
        {{"notes.txt"}, "unknown option 'notes.txt'"},
    };
    for (const auto& c : cases) {
        ParseResult r = parseCommandLine(c.args);
        // A list wrongly accepted fails here too, since no phrase can be found in an empty error.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace zk
