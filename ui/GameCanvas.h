// The game canvas of the single-mode game flow. Its interface comes with the
// canvas itself; for now none is ever made, so nothing reaches these.
#pragma once
#include "engine/Component.h"
#include "engine/Object.h"

class GameCanvas : public engine::Component {
 public:
  static inline engine::Ref<GameCanvas> Instance;
  void UIEnter() {}
  void UIExit() {}
  void OnCreate() override { Instance = this; }
};
