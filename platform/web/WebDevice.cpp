// The browser's device backend (WebDevice.h).
#include "platform/web/WebDevice.h"

#include "platform/core/Log.h"
#include "platform/web/WebHost.h"

extern "C" {
int zk_web_online();
int zk_web_open_url(const char* url);
int zk_web_has_keyboard();
}

namespace zk::web {
namespace {

// Memory is worked out once, at construction; the network and the keyboard are asked of the page
// on each call, so a change during play shows in the next answer.
class WebDevice : public DeviceBackend {
  public:
    WebDevice() {
        BrowserDevice device = browserDevice();
        // A reported 4096 MB with an "Adreno (TM) 506" becomes 2048, the middle tier's cap; no
        // report with a "Mali-T880" starts from 2048 and becomes 1024.
        memoryMb_ = qualityMemoryMb(device);
        Log::info("device: the browser reports " +
                  (device.memoryMb > 0 ? std::to_string(device.memoryMb) + " MB" : "no memory") +
                  " and the renderer '" + device.renderer + "': quality reads " +
                  std::to_string(memoryMb_) + " MB");
    }
    int systemMemoryMB() const override { return memoryMb_; }
    NetworkReachability reachability() const override {
        return zk_web_online() ? NetworkReachability::ReachableViaLocalAreaNetwork
                               : NetworkReachability::NotReachable;
    }
    bool openUrl(const std::string& url) override {
        // Nonzero means the tab opened; otherwise the caller gets false and can tell the player.
        if (zk_web_open_url(url.c_str())) {
            Log::info("opened URL '" + url + "'");
            return true;
        }
        Log::info("could not open URL '" + url + "': the browser blocked the new tab");
        return false;
    }
    bool hasKeyboard() const override { return zk_web_has_keyboard() != 0; }

  private:
    int memoryMb_ = 0;
};

}  // namespace

std::unique_ptr<DeviceBackend> makeWebDeviceBackend() {
    return std::make_unique<WebDevice>();
}

}  // namespace zk::web
