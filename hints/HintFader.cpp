#include "hints/HintFader.h"

#include "engine/Time.h"

void HintFader::OnStart() {
  _lineRenderer = GetComponent<engine::LineRenderer>();
  if (!_lineRenderer) return;
  targetAlphaKeys = _lineRenderer->alphaKeys;
  _fadeAmount = 0;
  SetAlphaKeys(0);
}

void HintFader::OnUpdate() {
  if (!_lineRenderer || _fadeAmount >= 1) return;
  _fadeAmount += engine::Time::DeltaTime();
  // The last step snaps to the full look, so the fade ends instead of creeping.
  if (_fadeAmount > 0.99f) _fadeAmount = 1;
  SetAlphaKeys(_fadeAmount);
}

void HintFader::SetAlphaKeys(float fadeAmount) {
  currentAlphaKeys.clear();
  for (const engine::AlphaKey& k : targetAlphaKeys) currentAlphaKeys.push_back({k.alpha * fadeAmount, k.time});
  _lineRenderer->alphaKeys = currentAlphaKeys;
}
