#include "services/AnalyticsLogger.h"

namespace {
std::unique_ptr<AnalyticsLogger>& Slot() {
  static std::unique_ptr<AnalyticsLogger> logger;
  return logger;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

AnalyticsLogger& AnalyticsLogger::Current() {
  if (!Slot()) Slot() = std::make_unique<LocalAnalyticsLogger>();
  return *Slot();
}

void AnalyticsLogger::SetCurrent(std::unique_ptr<AnalyticsLogger> logger) { Slot() = std::move(logger); }
