#pragma once
// Plain values the two ad networks' interfaces pass around: requests, errors, sizes and
// positions of banners, rewards and paid values, and the small event type their ad objects
// raise (subscribe any number of handlers; the network raises them on the main thread, from
// the ad service's place in the frame, never from inside the call that caused them).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zk::ads {

// What a load asks for. The game sends empty requests; keywords stay for real adapters.
struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdError {
    int code = 0;
    std::string message;
};

// Banner sizes in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* toString(AdPosition position);

enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait };

struct Reward {
    std::string type;
    double amount = 0;
};

// What an impression earned, for the paid event.
struct AdValue {
    std::string currencyCode;
    std::int64_t valueMicros = 0;
};

template <class... Args>
class AdEvent {
  public:
    void subscribe(std::function<void(Args...)> handler) {
        handlers_.push_back(std::move(handler));
    }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    // Handlers may subscribe more while this runs; those hear the next raise.
    void raise(Args... args) const {
        auto copy = handlers_;
        for (auto& h : copy)
            h(args...);
    }

  private:
    std::vector<std::function<void(Args...)>> handlers_;
};

}  // namespace zk::ads
