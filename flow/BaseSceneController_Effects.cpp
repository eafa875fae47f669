// The level controller's screen effects: dimming behind panels, the sparkles
// and the vignette pulse of a win, and the one-time frame-rate measurement
// that decides about bloom. They come with the level effects; until then
// they change nothing on screen.
#include "flow/BaseSceneController.h"

void BaseSceneController::ActivateBlur(int alpha) {}
void BaseSceneController::DeActivateBlur() {}
void BaseSceneController::AddSparkles() {}
void BaseSceneController::PlayGameWinVignetteAnimation() {}
void BaseSceneController::StartFrameRateMeasurement() {}
