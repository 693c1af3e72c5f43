#pragma once
// An analytics event is a name and exactly one parameter: a string key and a 32-bit value.
#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

struct AnalyticsEvent {
    std::string name;
    std::string key;
    std::int32_t value = 0;

    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    // Fire and forget: returns at once, and a backend that cannot keep the event logs that and
    // carries on. Implementations must not throw.
    virtual void logEvent(std::string_view name, std::string_view key, std::int32_t value) = 0;
};

}  // namespace zk
