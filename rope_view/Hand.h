// The reminder hand on a rope end: fades in when the rope has been left alone,
// glows softly while shown and fades out when the player touches the rope.
#pragma once
#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Routine.h"
#include "rope_view/ViewRun.h"

namespace engine {
class SpriteRenderer;
}

/// A hand sprite on its own child object "Hand" of a RopeEnd.
class Hand : public engine::Component {
 public:
  /// Alpha moves towards its target by this many times the frame time.
  static constexpr float kFadeRate = 10;
  static constexpr float kGlowSeconds = 0.5f;
  static constexpr float kGlowGrey = 0.9f;
  static constexpr float kNoGlowGrey = 0.82f;
  static constexpr float kStartGrey = 0.78f;
  static constexpr float kDelayedDisableSeconds = 0.3f;
  static constexpr float kBaseScale = 1.5f;

  /// Hands on screen now (read by the arrow tutorial); never below 0.
  static int HandsCount() { return _handsCount; }
  /// Stores n, or 0 if n is negative.
  static void SetHandsCount(int n) { _handsCount = n < 0 ? 0 : n; }
  /// (screen height ÷ width) ÷ (16 ÷ 9): 1 on a 16:9 screen held upright, more on taller ones.
  static float ScalerVariable();

  /// One-time set-up of sprite, colour and scale; later calls do nothing.
  void Init();
  /// Shows the hand and starts the glow; nothing if shown or while the hint tutorial runs.
  void Display();
  /// Starts the fade-out and disables the sprite 0.3 s later; nothing if not shown.
  void Hide();
  bool Displaying() const { return _displaying; }
  float Alpha() const { return _alpha; }
  engine::SpriteRenderer* Sprite() const { return _spriteRenderer; }

  void OnCreate() override;
  /// The fade.
  void OnUpdate() override;
  /// A hand that goes with its level no longer counts as shown.
  void OnDestroy() override;

 private:
  engine::Routine Glow();
  engine::Routine DisableSpriteLater();

  static inline engine::KeptValue<&ViewRun::handsCount> _handsCount;
  engine::SpriteRenderer* _spriteRenderer = nullptr;
  engine::RoutineHandle _pingPongOperation;
  engine::RoutineHandle _delayedDisable;
  bool _displaying = false;
  float _alpha = 0;
  bool _initialized = false;
  float _delayedDisableDuration = kDelayedDisableSeconds;
};
