// The parent object of a level's circles.
#pragma once
#include "board/BoardRun.h"
#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"

/// Marks the object under which the level's circles live; the pointer collects them from here.
class CirclesParent : public engine::Component {
 public:
  static inline engine::KeptRef<&BoardRun::circlesParent> Instance;
  void OnCreate() override { Instance = this; }
};
