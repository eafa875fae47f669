// "Tap to continue": after a win, the game waits for a tap, and this says so.
// About a second after the rope closes the words fade in (small print, cream at
// 70 %) and pulse gently until the tap moves on; with reduced motion they stay
// still. On a canvas of its own, in the interface scene or over a level played
// by itself.
#pragma once
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;
class UIText;
}  // namespace engine

class WinPrompt : public engine::Component {
 public:
  static constexpr const char* kText = "Tap to continue";
  /// Seconds from the win to the first sign of the words, and of their fade in.
  static constexpr float kDelay = 1.0f, kFadeSeconds = 0.5f;
  /// Their alpha at rest, and the share of it a pulse takes away at its lowest.
  static constexpr float kAlpha = 0.7f, kPulseDepth = 0.3f;
  /// Seconds of one slow pulse.
  static constexpr float kPulseSeconds = 2.0f;

  /// The canvas and its text, hidden; `order` puts it among the other canvases.
  static WinPrompt* Build(engine::Engine& e, engine::Scene& scene, int order);

  /// The words' alpha for `t` seconds since the win (0 before the delay).
  static float AlphaAt(float t, bool reducedMotion);

  /// The pill with the words on it; shown only while the words are.
  engine::Ref<engine::SceneObject> Words;

  void OnUpdate() override;

 private:
  /// The level is won and waits for its tap.
  static bool WaitingForTap();
  float _sinceWin = 0;
};
