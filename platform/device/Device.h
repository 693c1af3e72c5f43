#pragma once
// Device services: memory size, graphics quality levels, network reachability, opening links
// and ending the app. One for each engine (a service of the engine: Device::of(engine), or
// Device::current() for the running engine's); what it asks of the machine goes through a
// backend: the silent one below until the app puts the system's in place
// (platform/sdl/SystemDevice.h), or one that tests set up by hand.
#include <memory>
#include <string>
#include <vector>

namespace zk {

class Engine;

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

class DeviceBackend {
  public:
    virtual ~DeviceBackend() = default;
    virtual int systemMemoryMB() const = 0;
    virtual NetworkReachability reachability() const = 0;
    // Hands a checked https link to the system browser; false when the machine has nothing
    // to open it with (no browser, no program that opens links).
    virtual bool openUrl(const std::string& url) = 0;
    // Whether the player has keys to press (a desktop), not only the touch screen (a phone).
    virtual bool hasKeyboard() const { return false; }
};

// Reports what it is told and records the links it opened; with `canOpen` false the machine
// has no opener, and links are refused.
class SilentDeviceBackend : public DeviceBackend {
  public:
    int memoryMB = 2048;
    NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool canOpen = true;
    std::vector<std::string> opened;
    bool keyboard = false;

    int systemMemoryMB() const override { return memoryMB; }
    NetworkReachability reachability() const override { return network; }
    bool hasKeyboard() const override { return keyboard; }
    bool openUrl(const std::string& url) override {
        if (canOpen) opened.push_back(url);
        return canOpen;
    }
};

class Device {
  public:
    // Made on first use, with a silent backend.
    explicit Device(Engine& engine);
    static Device& of(Engine& engine);
    static Device& current();
    // Replaces the backend (nullptr: back to a silent one).
    void setBackend(std::unique_ptr<DeviceBackend> backend);
    DeviceBackend& backend() { return *backend_; }

    int systemMemorySize() const;  // megabytes

    // The engine's ordered quality levels and the one in force; a level set here is the
    // player's choice.
    std::vector<std::string> qualityLevelNames() const;
    int qualityLevel() const;
    void setQualityLevel(int index);

    // --offline forces NotReachable whatever the backend says.
    void setOffline(bool offline) { offline_ = offline; }
    bool offline() const { return offline_; }
    NetworkReachability internetReachability() const;

    // Opens https links; anything else is refused with the log line
    // "refused to open URL '...': only https links open". True when handed to an opener;
    // false also when the machine has none.
    bool openURL(const std::string& url);
    static bool isOpenableUrl(const std::string& url);

    // Asks the app to end; the app loop reads quitRequested() after each frame.
    void quit();
    bool quitRequested() const { return quit_; }
    void clearQuitRequest() { quit_ = false; }

  private:
    Engine* engine_;
    std::unique_ptr<DeviceBackend> backend_;
    bool offline_ = false;
    bool quit_ = false;
};

}  // namespace zk
