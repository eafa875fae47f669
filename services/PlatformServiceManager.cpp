#include "services/PlatformServiceManager.h"

#include "engine/Log.h"

void PlatformServiceManager::ReportEvent(const std::string& name,
                                         const std::vector<std::pair<std::string, long long>>& intParams) {
  std::string line = "Event " + name;
  for (auto& [k, v] : intParams) line += " " + k + "=" + std::to_string(v);
  engine::Log::Debug(line);
}

void PlatformServiceManager::ReportAnalyticsEvent(const std::string& category, const std::string& action,
                                                  const std::string& label, long long value) {
  engine::Log::Debug("Hit " + category + "/" + action + "/" + label + " " + std::to_string(value));
}
