// The services' part of one running game: the advert manager and the platform
// service manager found by their static names, whether its sign-in was reported, and the backends StartServices
// chose for it (game services, notifications, analytics logger, hit sender and
// the journal they write to). Kept with the engine of that game
// (engine::Engine::Keep), so two games in one process share none of it.
#pragma once
#include <memory>

#include "engine/Object.h"

class AdManager;
class AnalyticsJournal;
class AnalyticsLogger;
class GameServicesClient;
class HitSender;
class NotificationScheduler;
class PlatformServiceManager;

struct ServiceRun {
  engine::Ref<AdManager> adManager;
  engine::Ref<PlatformServiceManager> platformServices;
  /// The sign-in's one login report has been made.
  bool signInReported = false;
  /// The backends in use; an empty one is made local on first use.
  std::unique_ptr<GameServicesClient> gameServices;
  std::unique_ptr<NotificationScheduler> notifications;
  std::unique_ptr<AnalyticsLogger> analytics;
  std::unique_ptr<HitSender> hits;
  std::unique_ptr<AnalyticsJournal> journal;

  ServiceRun();
  ~ServiceRun();

  /// The run of the engine now running; with no engine, a spare run of the process.
  static ServiceRun& Current();
};
