// Chooses the services' backends at start-up: the local ones, on the data
// folder of the run or in memory. A vendor client would be chosen here too,
// without the game code noticing.
#pragma once
#include <string>

#include "services/GameServicesClient.h"

struct ServiceSettings {
  /// Folder of analytics.jsonl; empty keeps analytics records in memory (runs
  /// that must not touch a profile).
  std::string dataDir;
  /// false: the analytics start-up check fails (tests).
  bool analyticsAvailable = true;
  SignInMode signIn = SignInMode::Ok;
  float signInDelay = LocalGameServices::kDefaultSignInDelay;
};

/// Opens the services' tables beside the game store (which must be open) and
/// sets the local game-services client, analytics logger, hit sender and
/// notification scheduler.
void StartServices(const ServiceSettings& settings);
/// Drops the backends and closes the tables; nothing is written.
void StopServices();
