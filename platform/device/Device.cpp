/*
 * Answers questions about the machine and passes requests on to it. Memory size, reachability and
 * links go to the backend, quality levels go to the engine's QualitySettings, and a quit request
 * stays here as a flag. The backend pointer is never null, since the constructor starts with a
 * silent one and setBackend() puts one in place of nullptr, so the other methods use it unchecked.
 */
#include "platform/device/Device.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Quality.h"

namespace zk {

Device::Device(Engine& engine)
    : engine_(&engine), backend_(std::make_unique<SilentDeviceBackend>()) {}

Device& Device::of(Engine& engine) {
    return engine.ensureService<Device>();
}

Device& Device::current() {
    return of(Engine::current());
}

void Device::setBackend(std::unique_ptr<DeviceBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentDeviceBackend>();
}

int Device::systemMemorySize() const {
    return backend_->systemMemoryMB();
}

std::vector<std::string> Device::qualityLevelNames() const {
    return QualitySettings::names();
}
int Device::qualityLevel() const {
    return QualitySettings::of(*engine_).index();
}
void Device::setQualityLevel(int index) {
    QualitySettings::of(*engine_).request(index, QualitySource::Player);
}

NetworkReachability Device::internetReachability() const {
    return offline_ ? NetworkReachability::NotReachable : backend_->reachability();
}

bool Device::isOpenableUrl(const std::string& url) {
    std::string lower = url;
    // tolower is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Plain http would hand the player's browser a page anyone on the way can change.
    const std::string scheme = "https://";
    return lower.size() > scheme.size() && lower.compare(0, scheme.size(), scheme) == 0;
}

bool Device::openURL(const std::string& url) {
    if (!isOpenableUrl(url)) {
        Log::warning("refused to open URL '" + url + "': only https links open");
        return false;
    }
    return backend_->openUrl(url);
}

void Device::quit() {
    // Repeated requests log once, until clearQuitRequest() resets the flag.
    if (!quit_) Log::info("the app was asked to quit");
    quit_ = true;
}

}  // namespace zk
