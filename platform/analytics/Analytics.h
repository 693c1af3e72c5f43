#pragma once
// The process-wide analytics service. It outlives scenes; until the game installs one, events go
// to a RecordingAnalytics. Main thread only.
#include <memory>

#include "platform/analytics/AnalyticsService.h"

namespace zk {

class Analytics {
  public:
    // Installs `service` (nullptr: a fresh RecordingAnalytics) and hands back the previous one.
    static std::unique_ptr<AnalyticsService> install(std::unique_ptr<AnalyticsService> service);
    static AnalyticsService& service();

    // Never throws and never fails the caller, whatever the backend does.
    static void send(std::string_view name, std::string_view key, std::int32_t value) noexcept;
};

}  // namespace zk
