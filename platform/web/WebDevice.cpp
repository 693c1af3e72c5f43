// The browser's device backend (WebDevice.h).
#include "platform/web/WebDevice.h"

#include "platform/core/Log.h"
#include "platform/web/WebHost.h"

extern "C" {
int zk_web_online();
void zk_web_open_url(const char* url);
}

namespace zk::web {
namespace {

class WebDevice : public DeviceBackend {
  public:
    WebDevice() {
        BrowserDevice device = browserDevice();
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
    void openUrl(const std::string& url) override { zk_web_open_url(url.c_str()); }

  private:
    int memoryMb_ = 0;
};

}  // namespace

std::unique_ptr<DeviceBackend> makeWebDeviceBackend() {
    return std::make_unique<WebDevice>();
}

}  // namespace zk::web
