// The rope views' part of one running game: the effects controller found by
// its static name (FXController::Instance) and the count of hands shown. Kept with the engine of that game
// (engine::Engine::Keep), so two games in one process share none of it.
#pragma once
#include "engine/Object.h"

class FXController;

struct ViewRun {
  engine::Ref<FXController> fxController;
  /// Tutorial hands on screen now (Hand::HandsCount).
  int handsCount = 0;

  /// The run of the engine now running; with no engine, a spare run of the process.
  static ViewRun& Current();
};
