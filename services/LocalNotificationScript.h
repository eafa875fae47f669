// The three reminders that bring the player back one, three and seven days
// after the last start. Every start cancels what is pending or shown and
// schedules the three anew from that moment.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "services/NotificationScheduler.h"

/// In scene 0.
class LocalNotificationScript : public engine::Component {
 public:
  std::string title = "Kaveli";
  std::string messageDay1 = "You had a great run yesterday! Think you can get to the end of the game?";
  std::string messageDay3 = "No one got to the last level yet! Think you can beat them to it?";
  std::string messageDay7 = "Stuck on a level? \xF0\x9F\x92\xA1 Tap here to get your hints!";

  static constexpr const char* kChannelId = "channel_id";

  /// Cancels every scheduled reminder of the game, then removes the shown ones.
  void ClearNotifications();
  /// The three reminders: 1440, 4320 and 10080 minutes from now.
  void ScheduleNotification();
  /// One reminder with text, minutes_time minutes from now.
  void SendNotification(const std::string& text, int minutes_time);

  /// Hands the interface's card a reminder that came due while the game was
  /// closed (it shows them at the next break in play); unset, they wait in Undisplayed().
  static std::function<void(const Notification&)>& CardShower();
  /// Reminders delivered at this start before a card was there to take them;
  /// the card takes them when it is made.
  static std::vector<Notification>& Undisplayed();

  void OnStart() override;
};

/// No fields and no behaviour: purchases are not offered.
class IAPManager : public engine::Component {};
