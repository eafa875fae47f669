/*
 * Installs a full set of local backends for a run and takes it down again. StartServices begins
 * with StopServices, so a second start replaces the first. The tables are opened before the
 * game-services client and the notification scheduler are built on their store, and the journal's
 * destination is set before a logger is installed.
 */
#include "services/ServiceBackends.h"

#include "services/AdManager.h"
#include "services/AnalyticsJournal.h"
#include "services/AnalyticsLogger.h"
#include "services/NotificationScheduler.h"
#include "services/PlatformServiceManager.h"
#include "services/ServiceTables.h"

void StartServices(const ServiceSettings& s) {
  StopServices();
  ServiceTables::OpenBesidePrefs();
  if (s.dataDir.empty())
    AnalyticsJournal::Current().UseMemory();
  else
    AnalyticsJournal::Current().UseFile(s.dataDir + "/" + AnalyticsJournal::kFileName);
  if (s.analyticsAvailable)
    AnalyticsLogger::SetCurrent(std::make_unique<LocalAnalyticsLogger>());
  else
    AnalyticsLogger::SetCurrent(std::make_unique<FailingAnalyticsLogger>());
  HitSender::SetCurrent(std::make_unique<LocalHitSender>());
  GameServicesClient::SetCurrent(std::make_unique<LocalGameServices>(ServiceTables::Store(), s.signIn, s.signInDelay));
  NotificationScheduler::SetCurrent(std::make_unique<LocalNotificationScheduler>(ServiceTables::Store()));
}

// The client and the scheduler were given the table store, so they are dropped before it closes.
// Also runs ahead of the first start, when there is nothing to drop.
void StopServices() {
  AdManager::ResetStaticState();
  PlatformServiceManager::Main = nullptr;
  GameServicesClient::SetCurrent(nullptr);
  NotificationScheduler::SetCurrent(nullptr);
  AnalyticsLogger::SetCurrent(nullptr);
  HitSender::SetCurrent(nullptr);
  AnalyticsJournal::Current().UseMemory();
  ServiceTables::Close();
}

