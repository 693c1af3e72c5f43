/*
 * Checks the shared Device through a fixture that puts a SilentDeviceBackend behind it, and checks
 * the real system backend on its own. Tests steer the silent backend through a raw pointer and
 * read back what reached it. Because Device::current() outlives a test, offline mode and the quit
 * request are reset both before and after each one.
 */
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/render/Quality.h"
#include "platform/sdl/SystemDevice.h"
#include "tests/support/TestContext.h"

namespace zk::test {
namespace {

class DeviceTest : public ::testing::Test, public TestContext {
  protected:
    void SetUp() override {
        auto b = std::make_unique<SilentDeviceBackend>();
        // Taken before the move, which leaves b empty. Device owns the backend from then on, so
        // the pointer is good only while that backend stays installed.
        silent = b.get();
        Device::current().setBackend(std::move(b));
        Device::current().setOffline(false);
        Device::current().clearQuitRequest();
    }
    void TearDown() override {
        Device::current().setBackend(nullptr);
        Device::current().setOffline(false);
        Device::current().clearQuitRequest();
    }
    SilentDeviceBackend* silent = nullptr;
};

TEST_F(DeviceTest, OnlyHttpsLinksOpen) {
    Device& d = Device::current();
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/game", true},
        {"HTTPS://example.org", true},
        {"http://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"", false},
        {"https://", false},
        {"market://details?id=x", false},
        {" https://example.org", false},
    };
    for (const Case& c : cases) {
        // Cleared so that an earlier refusal cannot answer for this URL.
        Log::clearRecent();
        EXPECT_EQ(d.openURL(c.url), c.opens) << c.url;
        EXPECT_EQ(Log::contains("refused to open URL '" + std::string(c.url) + "'"), !c.opens)
            << c.url;
    }
    // Accepted links reach the backend in order and unchanged, upper-case scheme included.
    EXPECT_EQ(silent->opened,
              (std::vector<std::string>{"https://example.org/game", "HTTPS://example.org"}));
}

TEST_F(DeviceTest, OfflineForcesNoNetworkWhateverTheBackendSays) {
    Device& d = Device::current();
    EXPECT_EQ(d.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    d.setOffline(true);
    EXPECT_EQ(d.internetReachability(), NetworkReachability::NotReachable);
    d.setOffline(false);
    silent->network = NetworkReachability::NotReachable;
    EXPECT_EQ(d.internetReachability(), NetworkReachability::NotReachable);
}

TEST_F(DeviceTest, QuitIsARequestTheAppLoopReads) {
    Device& d = Device::current();
    EXPECT_FALSE(d.quitRequested());
    d.quit();
    // A repeated request is harmless, and the code after it still runs.
    d.quit();
    EXPECT_TRUE(d.quitRequested());
}

TEST_F(DeviceTest, QualityLevelsAreTheRenderersAndSwitchAtOnce) {
    Device& d = Device::current();
    // Six levels make 5 the last valid index.
    EXPECT_EQ(d.qualityLevelNames().size(), 6u);
    d.setQualityLevel(5);
    EXPECT_EQ(d.qualityLevel(), 5);
    EXPECT_EQ(QualitySettings::currentLevel().msaa, 8);
}

TEST(SystemDevice, MemoryFigureIsSane) {
    auto system = makeSystemDeviceBackend();
    int mb = system->systemMemoryMB();
    EXPECT_GT(mb, 64);
    // The upper limit is 64 TB expressed in megabytes.
    EXPECT_LT(mb, 64 * 1024 * 1024);
    // Reachability reads the routing table; whatever it says, it must answer.
    auto r = system->reachability();
    // Both answers pass because the result depends on the machine running the test.
    EXPECT_TRUE(r == NetworkReachability::NotReachable ||
                r == NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
}  // namespace zk::test
