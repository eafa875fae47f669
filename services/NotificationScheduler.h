// The local-notification scheduler: channels, scheduled reminders with their
// texts, icons, colour and fire time, cancelling. The local scheduler keeps
// them in the save database, each write at once:
//   notification_channels(id TEXT key, name TEXT, importance TEXT, description TEXT)
//   notifications(id INTEGER key, channel TEXT, title TEXT, text TEXT,
//                 small_icon TEXT, large_icon TEXT, color TEXT "r,g,b,a" floats,
//                 fire_at TEXT (UTC, ISO 8601), fire_ms INTEGER (UTC ms), shown INTEGER 0/1)
// With no system tray on a desktop, a reminder whose time has come is
// delivered when the game next starts (DeliverDue), shown once and marked shown.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class TableStore;
}

struct NotificationChannel {
  std::string id;
  std::string name;
  /// "high", "default", "low".
  std::string importance;
  std::string description;
};

struct Notification {
  long long id = 0;
  std::string channel;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  /// RGBA, each 0..1.
  float color[4] = {1, 1, 1, 1};
  /// Fire time, UTC milliseconds since 1970.
  long long fireMs = 0;
  bool shown = false;
};

class NotificationScheduler {
 public:
  virtual ~NotificationScheduler() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void CancelAllScheduled() = 0;
  virtual void CancelAllShown() = 0;
  /// Schedules n on its channel; false when it could not be kept (an unknown
  /// channel, a fire time outside the accepted range).
  virtual bool Schedule(const Notification& n) = 0;

  static NotificationScheduler& Current();
  /// Replaces the scheduler in use; null restores a local one in memory.
  static void SetCurrent(std::unique_ptr<NotificationScheduler> scheduler);
};

class LocalNotificationScheduler : public NotificationScheduler {
 public:
  explicit LocalNotificationScheduler(engine::TableStore& tables);
  void RegisterChannel(const NotificationChannel& channel) override;
  void CancelAllScheduled() override;
  void CancelAllShown() override;
  bool Schedule(const Notification& n) override;

  /// Every reminder kept, by fire time. One whose time is outside the
  /// accepted range (ServiceClock::IsValid) is left out with a warning, and
  /// dropped from the table at the next CancelAllScheduled().
  std::vector<Notification> All() const;
  /// The reminders not yet shown, by fire time.
  std::vector<Notification> Pending() const;
  /// The pending reminders due at nowMs, marked shown (written at once).
  std::vector<Notification> DeliverDue(long long nowMs);
  std::vector<NotificationChannel> Channels() const;

  /// The local scheduler in use, if the current one is local.
  static LocalNotificationScheduler* Active();

 private:
  engine::TableStore& tables_;
  mutable std::set<long long> warnedIds_;  // bad fire times already reported
};

/// "<fire time ISO 8601 UTC>\t<title>\t<text>", as --notifications lists a reminder.
std::string NotificationLine(const Notification& n);
