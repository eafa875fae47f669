// Fades a hint line in once it is revealed: about one second of game time from
// fully transparent to the line's own alpha along its length.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Renderers.h"

/// Sits on a hint line object that starts hidden; its fade begins when the line is first shown.
class HintFader : public engine::Component {
 public:
  /// Fade progress: 0 invisible, 1 the line's full look.
  float FadeAmount() const { return _fadeAmount; }
  /// The line's alpha keys at full look, captured when the fade began.
  const std::vector<engine::AlphaKey>& TargetAlphaKeys() const { return targetAlphaKeys; }

  void OnStart() override;
  void OnUpdate() override;

 private:
  /// Applies the target keys with their alpha scaled by fadeAmount.
  void SetAlphaKeys(float fadeAmount);

  engine::LineRenderer* _lineRenderer = nullptr;
  float _fadeAmount = 0;
  std::vector<engine::AlphaKey> targetAlphaKeys;
  std::vector<engine::AlphaKey> currentAlphaKeys;
};
