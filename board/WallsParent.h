// The parent object of a level's walls.
#pragma once
#include "board/BoardRun.h"
#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"

/// Marks the object under which the level's walls live; every level has one, walls or not.
class WallsParent : public engine::Component {
 public:
  static inline engine::KeptRef<&BoardRun::wallsParent> Instance;
  void OnCreate() override { Instance = this; }
};
