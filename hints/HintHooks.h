// What the hints ask of the interface, the services and the sound beside
// them. hints/ includes none of those: app/GameHooks.cpp fills these in at
// start-up; an empty hook does nothing.
#pragma once
#include <functional>

struct HintHooks {
  /// The hint button shows this many hints left.
  std::function<void(int count)> showHintCount;
  /// A hint was spent on this level (logged straight to analytics, once it works).
  std::function<void(long long level)> reportHintUsed;
  /// The hint button's sound.
  std::function<void()> hintSound;

  static HintHooks& Get();
};
