// The services' part of one running game: the advert manager and the platform
// service manager found by their static names. Kept with the engine of that game
// (engine::Engine::Keep), so two games in one process share none of it.
#pragma once
#include "engine/Object.h"

class AdManager;
class PlatformServiceManager;

struct ServiceRun {
  engine::Ref<AdManager> adManager;
  engine::Ref<PlatformServiceManager> platformServices;

  /// The run of the engine now running; with no engine, a spare run of the process.
  static ServiceRun& Current();
};
