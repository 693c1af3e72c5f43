#pragma once
// The analytics service, one for each engine (a service of the engine): it outlives scenes;
// until the game installs one, events go to a RecordingAnalytics. The static faces reach the
// running engine's. Main thread only.
#include <memory>

#include "platform/analytics/AnalyticsService.h"

namespace zk {

class Engine;

class Analytics {
  public:
    // Installs `service` (nullptr: a fresh RecordingAnalytics) and hands back the previous one.
    static std::unique_ptr<AnalyticsService> install(Engine& engine,
                                                     std::unique_ptr<AnalyticsService> service);
    static AnalyticsService& service(Engine& engine);

    // The running engine's.
    static std::unique_ptr<AnalyticsService> install(std::unique_ptr<AnalyticsService> service);
    static AnalyticsService& service();

    // Never throws and never fails the caller, whatever the backend does; with no engine
    // running the event is dropped.
    static void send(std::string_view name, std::string_view key, std::int32_t value) noexcept;
};

}  // namespace zk
