// The log's ring of recent lines, as tests and the script runner read it: a fragment anywhere in
// a line, or a line as a whole.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/support/QuietLog.h"

namespace zk::test {
namespace {

TEST(Log, AFragmentIsFoundInAnyLineAWholeLineOnlyAsItself) {
    QuietLog quiet;
    Log::info("checkpoint 12 reached");
    EXPECT_TRUE(Log::contains("1"));
    EXPECT_FALSE(Log::containsLine("1")) << "a digit of a longer line is not the line";
    EXPECT_FALSE(Log::containsLine("checkpoint 12"));
    EXPECT_FALSE(Log::containsLine("checkpoint 12 reached "));
    EXPECT_TRUE(Log::containsLine("checkpoint 12 reached"));
    Log::debug("1");
    EXPECT_TRUE(Log::containsLine("1")) << "at any level";
    Log::clearRecent();
    EXPECT_FALSE(Log::containsLine("1"));
    EXPECT_FALSE(Log::contains("1"));
}

}  // namespace
}  // namespace zk::test
