#pragma once
// The renderer's tests on the test context: the game's types registered, the log kept quiet,
// the screen at 1280x720 and quality 2, as every engine starts.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Quality.h"
#include "platform/render/Screen.h"
#include "tests/support/TestContext.h"

namespace zk::test {

class RenderFixture : public ::testing::Test, public TestContext {};

}  // namespace zk::test
