// The analytics logger's start-up check: whether what it needs is there. The
// local logger always answers "available"; a failing one stands in for a
// device without the analytics dependencies (tests select it).
#pragma once
#include <functional>
#include <memory>

/// Outcome of the dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

/// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus s);

/// The analytics logger as the level controller sees it at start-up.
class AnalyticsLogger {
 public:
  virtual ~AnalyticsLogger() = default;
  /// Starts the check. done gets the result once, possibly later and possibly
  /// on another thread, so it must only touch thread-safe state.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;

  /// The logger in use: the local one unless another was set.
  static AnalyticsLogger& Current();
  /// Replaces the logger in use; null restores the local one.
  static void SetCurrent(std::unique_ptr<AnalyticsLogger> logger);
};

/// Runs on this machine: everything it needs is always there.
class LocalAnalyticsLogger : public AnalyticsLogger {
 public:
  void CheckDependencies(std::function<void(DependencyStatus)> done) override { done(DependencyStatus::Available); }
};

/// Answers the check with a fixed unavailable status.
class FailingAnalyticsLogger : public AnalyticsLogger {
 public:
  explicit FailingAnalyticsLogger(DependencyStatus status = DependencyStatus::UnavailableMissing) : status_(status) {}
  void CheckDependencies(std::function<void(DependencyStatus)> done) override { done(status_); }

 private:
  DependencyStatus status_;
};
