// The interactive frame loop, one frame per Step() so that a browser build can
// call it from its own animation callback instead of the blocking Run().
#pragma once
#include <functional>

#include "engine/Engine.h"

class AppLoop {
 public:
  /// beforeFrame (optional) runs before each engine frame, e.g. to feed input.
  explicit AppLoop(engine::Engine& engine, std::function<void()> beforeFrame = {})
      : engine_(engine), beforeFrame_(std::move(beforeFrame)) {}

  /// Runs one real-time frame; false once the window was closed or quit was asked.
  bool Step();
  /// Steps until Step() returns false.
  void Run();

 private:
  engine::Engine& engine_;
  std::function<void()> beforeFrame_;
};
