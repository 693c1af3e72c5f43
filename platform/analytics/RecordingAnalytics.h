#pragma once
// Keeps every event in memory, in order: the backend of tests and headless runs, and what
// Analytics serves until the game installs another.
#include <vector>

#include "platform/analytics/AnalyticsService.h"

namespace zk {

class RecordingAnalytics final : public AnalyticsService {
  public:
    void logEvent(std::string_view name, std::string_view key, std::int32_t value) override;

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

  private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace zk
