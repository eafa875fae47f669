// Game services and analytics reports. Until the services arrive, reports are
// only written to the debug log.
#pragma once
#include <string>
#include <utility>
#include <vector>

class PlatformServiceManager {
 public:
  /// An analytics event with integer parameters.
  static void ReportEvent(const std::string& name, const std::vector<std::pair<std::string, long long>>& intParams = {});
  /// A categorised hit (category, action, label, value).
  static void ReportAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label,
                                   long long value);
};
