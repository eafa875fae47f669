/*
 * Owns the one table store the services share and decides whether it works in the preferences file
 * or in memory.
 */
#include "services/ServiceTables.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "flow/GamePrefs.h"

// The object outlives Close and a later reopening, so references to it stay valid.
engine::TableStore& ServiceTables::Store() {
  static engine::TableStore store;
  return store;
}

bool ServiceTables::OpenBesidePrefs() {
  const engine::KeyValueStore& prefs = GamePrefs::Store();
  if (!prefs.IsOpen() || prefs.IsInMemory() || prefs.Path().empty()) return Store().OpenInMemory();
  if (Store().Open(prefs.Path())) return true;
  engine::Log::Warning("Game services: their records will not be saved in this run");
  Store().OpenInMemory();
  return false;
}

void ServiceTables::Close() { Store().Close(); }
