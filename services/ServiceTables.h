// The services' tables in the save database: the game-services profile,
// achievements and scores, achievements waiting for a sign-in, and reminders.
// They share the key-value store's file (or its memory, for runs that must not
// save), so they are opened only after the store.
#pragma once
#include "engine/TableStore.h"

class ServiceTables {
 public:
  static engine::TableStore& Store();
  /// Opens the tables in the game store's file, or in memory when the store has
  /// no file. False (error logged) when the file cannot be opened; the tables
  /// then run in memory for this run.
  static bool OpenBesidePrefs();
  static void Close();
};
