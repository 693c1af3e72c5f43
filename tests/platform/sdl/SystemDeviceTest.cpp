// The desktop's device backend opens a link through the desktop's opener and tells whether
// the opener took it: one that finds no program for links, or no opener at all, is a refusal.
// The opener here is a small shell script on a PATH of the test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL2/SDL.h>

#include <fstream>
#include <string>

#include "platform/sdl/SystemDevice.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestContext.h"

namespace zk::test {
namespace {

class SystemDeviceTest : public ::testing::Test, public TestContext {
  protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        setenv("PATH", dir.path().c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // An opener that runs `body` as a shell script.
    void opener(const std::string& body) {
        auto file = dir / "xdg-open";
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    TempDir dir;
    std::string savedPath;
};

TEST_F(SystemDeviceTest, ALinkOpensOnlyWhereTheOpenerTakesIt) {
    // The PATH holds the test's folder alone: the scripts name what they run in full.
    const std::string got = (dir / "got").string();
    const std::string handsOn = "echo \"$1\" > '" + got + "'; exit 0";
    struct Case {
        const char* what;
        const char* script;  // nullptr: no opener on the PATH
        bool opens;
    } cases[] = {
        {"no opener", nullptr, false},
        {"an opener with no program for links", "echo no method >&2; exit 3", false},
        {"an opener that hands the link on", handsOn.c_str(), true},
        {"a browser that stays open", "exec /bin/sleep 3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir / "xdg-open");
        if (c.script) opener(c.script);
        auto backend = makeSystemDeviceBackend();
        EXPECT_EQ(backend->openUrl("https://zembrik.example/next-ride"), c.opens);
    }
    std::ifstream received(got);
    std::string url;
    std::getline(received, url);
    EXPECT_EQ(url, "https://zembrik.example/next-ride") << "the opener was given the link";
}

}  // namespace
}  // namespace zk::test
