// The two analytics channels as the game sees them: the analytics logger
// (events with typed parameters, the standard login event, user properties and
// the user id, behind a start-up dependency check) and the hit sender (event
// hits and screen hits). The local backends append to the AnalyticsJournal; a
// vendor client would sit behind the same interfaces. A failing logger stands
// in for a device without the analytics dependencies (tests select it).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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

/// One parameter of an event: integer (64-bit), floating point or text.
struct AnalyticsParam {
  std::string name;
  std::variant<long long, double, std::string> value;
};

/// The analytics logger.
class AnalyticsLogger {
 public:
  /// The standard login event's name in the local journal.
  static constexpr const char* kLoginEvent = "login";

  virtual ~AnalyticsLogger() = default;
  /// Starts the check. done gets the result once, possibly later and possibly
  /// on another thread, so it must only touch thread-safe state.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
  virtual void LogLoginEvent() = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetUserId(const std::string& id) = 0;

  /// The logger in use: the local one unless another was set.
  static AnalyticsLogger& Current();
  /// Replaces the logger in use; null restores the local one.
  static void SetCurrent(std::unique_ptr<AnalyticsLogger> logger);
};

/// Writes to the journal; its check asks whether the journal's file can be written.
class LocalAnalyticsLogger : public AnalyticsLogger {
 public:
  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;
  void LogLoginEvent() override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& id) override;
};

/// Answers the check with a fixed unavailable status.
class FailingAnalyticsLogger : public LocalAnalyticsLogger {
 public:
  explicit FailingAnalyticsLogger(DependencyStatus status = DependencyStatus::UnavailableMissing) : status_(status) {}
  void CheckDependencies(std::function<void(DependencyStatus)> done) override { done(status_); }

 private:
  DependencyStatus status_;
};

/// The hit sender, the second channel.
class HitSender {
 public:
  virtual ~HitSender() = default;
  /// An event hit; no label is not the same as an empty one.
  virtual void SendEventHit(const std::string& category, const std::string& action,
                            const std::optional<std::string>& label, long long value) = 0;
  virtual void SendScreenHit(const std::string& screenName) = 0;

  static HitSender& Current();
  /// Replaces the sender in use; null restores the local one.
  static void SetCurrent(std::unique_ptr<HitSender> sender);
};

/// Writes to the journal.
class LocalHitSender : public HitSender {
 public:
  void SendEventHit(const std::string& category, const std::string& action, const std::optional<std::string>& label,
                    long long value) override;
  void SendScreenHit(const std::string& screenName) override;
};
