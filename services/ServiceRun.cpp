/*
 * Finds the service state of the running engine, or a process-wide spare when there is none.
 */
#include "services/ServiceRun.h"

#include "engine/Engine.h"
#include "services/AnalyticsJournal.h"
#include "services/AnalyticsLogger.h"
#include "services/GameServicesClient.h"
#include "services/NotificationScheduler.h"

// Defined here because destroying the unique_ptr members needs the complete backend types.
ServiceRun::ServiceRun() = default;
ServiceRun::~ServiceRun() = default;

ServiceRun& ServiceRun::Current() {
  if (engine::Engine* e = engine::Engine::Current()) return e->Keep<ServiceRun>();
  static ServiceRun spare;
  return spare;
}
