#pragma once
// An engine with the renderer's and the content's types registered, the log kept quiet, and
// the screen at a known size.
#include <gtest/gtest.h>

#include <memory>

#include "content/ContentTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"

namespace zk::test {

class RenderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clearRecent();
        registerRenderTypes();
        registerContentTypes();
        Screen::setSize(1280, 720);
        QualitySettings::setCurrent(2);
        engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        engine.reset();
        QualitySettings::setCurrent(2);
        Screen::setSize(1280, 720);
    }
    std::unique_ptr<Engine> engine;
};

}  // namespace zk::test
