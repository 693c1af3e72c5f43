// The page's query stands in for the command line: the game reads it with the same parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/web/WebHost.h"

namespace zk::web {
namespace {

using Args = std::vector<std::string>;

TEST(QueryArguments, SplitsDecodesAndKeepsOrder) {
    struct Case {
        const char* query;
        Args args;
    };
    const Case cases[] = {
        {"", {}},
        {"?", {}},
        {"?autopilot", {"--autopilot"}},
        // The rider joins the autopilot's flag, as the command line spells it.
        {"?autopilot=advise&seed=2", {"--autopilot=advise", "--seed", "2"}},
        {"?autopilot=naive", {"--autopilot=naive"}},
        {"?scene=Menu&seed=3", {"--scene", "Menu", "--seed", "3"}},
        // Only the first '=' splits: a store write keeps its own.
        {"?set=Mode=1&set=Levels=1", {"--set", "Mode=1", "--set", "Levels=1"}},
        {"?scene=Stunt%20Mode", {"--scene", "Stunt Mode"}},
        {"?scene=Stunt+Mode", {"--scene", "Stunt Mode"}},
        {"?ads=fill%3D0%2Clatency%3D2", {"--ads", "fill=0,latency=2"}},
        // A broken escape stays as written; empty parts and empty keys are skipped.
        {"?scene=a%2&&=x&headless", {"--scene", "a%2", "--headless"}},
        {"?scene=%zz", {"--scene", "%zz"}},
        {"?scene=", {"--scene", ""}},
        {"scene=Menu", {"--scene", "Menu"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(queryArguments(c.query), c.args) << c.query;
}

TEST(QueryArguments, TheIssuesQueryRunsCareerLevelOneWithTheAutopilot) {
    ParseResult parsed = parseCommandLine(queryArguments(
        "?scene=ZUV_bicycle_FullSuspension&set=Mode=1&set=Levels=1&seed=1&autopilot&quality=2"));
    ASSERT_EQ(parsed.error, "");
    const AppOptions& o = parsed.options;
    EXPECT_EQ(o.scene, "ZUV_bicycle_FullSuspension");
    ASSERT_EQ(o.sets.size(), 2u);
    EXPECT_EQ(o.sets[0], (std::pair<std::string, std::int32_t>{"Mode", 1}));
    EXPECT_EQ(o.sets[1], (std::pair<std::string, std::int32_t>{"Levels", 1}));
    EXPECT_EQ(o.seed, 1u);
    EXPECT_TRUE(o.autopilot);
    EXPECT_EQ(o.quality, 2);
}

TEST(QueryArguments, AnAdvisingAutopilotFromThePage) {
    ParseResult parsed = parseCommandLine(queryArguments("?autopilot=advise"));
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.autopilotAdvice);
    EXPECT_FALSE(parsed.options.autopilot);
    EXPECT_NE(parseCommandLine(queryArguments("?autopilot=wild")).error, "");
}

TEST(QueryArguments, ABadQueryIsRefusedAsTheCommandLineWouldBe) {
    EXPECT_NE(parseCommandLine(queryArguments("?seed=abc")).error, "");
    EXPECT_NE(parseCommandLine(queryArguments("?nosuchoption")).error, "");
    EXPECT_NE(parseCommandLine(queryArguments("?set=Mode")).error, "");
}

}  // namespace
}  // namespace zk::web
