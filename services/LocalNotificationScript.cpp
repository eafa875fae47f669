/*
 * Makes each start deliver the reminders that came due, then replace everything stored with three
 * new ones timed from now. OnStart depends on that order: cancelling first would delete due
 * reminders before they were shown. Reminders delivered before a card is set wait in the static
 * Undisplayed list.
 */
#include "services/LocalNotificationScript.h"

#include "engine/Log.h"
#include "services/ServiceClock.h"

std::function<void(const Notification&)>& LocalNotificationScript::CardShower() {
  static std::function<void(const Notification&)> shower;
  return shower;
}

std::vector<Notification>& LocalNotificationScript::Undisplayed() {
  static std::vector<Notification> list;
  return list;
}

void LocalNotificationScript::OnStart() {
  Undisplayed().clear();
  NotificationScheduler& scheduler = NotificationScheduler::Current();
  // With no system tray, what came due while the game was closed shows now, once.
  if (LocalNotificationScheduler* local = LocalNotificationScheduler::Active())
    for (const Notification& n : local->DeliverDue(ServiceClock::NowMs())) {
      engine::Log::Debug("Reminder: " + n.title + ": " + n.text);
      if (CardShower())
        CardShower()(n);
      else
        Undisplayed().push_back(n);
    }
  // Must come before scheduling, since the local scheduler drops a reminder whose channel is not
  // registered.
  scheduler.RegisterChannel({kChannelId, "Default Channel", "high", "Generic notifications"});
  ClearNotifications();
  ScheduleNotification();
}

void LocalNotificationScript::ClearNotifications() {
  NotificationScheduler& scheduler = NotificationScheduler::Current();
  scheduler.CancelAllScheduled();
  scheduler.CancelAllShown();
}

void LocalNotificationScript::ScheduleNotification() {
  SendNotification(messageDay1, 1440);
  SendNotification(messageDay3, 4320);
  SendNotification(messageDay7, 10080);
}

void LocalNotificationScript::SendNotification(const std::string& text, int minutes_time) {
  Notification n;
  n.channel = kChannelId;
  n.title = title;
  n.text = text;
  n.smallIcon = "icon_0";
  n.largeIcon = "icon_1";
  const float accent[4] = {0 / 255.0f, 186 / 255.0f, 255 / 255.0f, 255 / 255.0f};
  for (int i = 0; i < 4; ++i) n.color[i] = accent[i];
  // Widened before multiplying, because a 32-bit int would overflow above 35,791 minutes. 1440
  // minutes become 86,400,000 ms.
  n.fireMs = ServiceClock::NowMs() + static_cast<long long>(minutes_time) * 60 * 1000;
  NotificationScheduler::Current().Schedule(n);
}
