#include "ui/WinPrompt.h"

#include <cmath>

#include "board/Pointer.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "flow/BaseSceneController.h"
#include "flow/Settings.h"
#include "ui/InterfaceStyle.h"
#include "ui/WidgetBuilder.h"

namespace {
/// Low on the screen, where the bottom bar was before the win (it has gone by
/// then), under the win's stars; on a soft navy pill of its own so that it
/// reads where the zoomed-out board reaches under it.
constexpr float kWordsY = 122;
constexpr engine::Color kPill{0.05f, 0.06f, 0.11f, 0.5f};
constexpr float kPi = 3.14159265f;
}  // namespace

WinPrompt* WinPrompt::Build(engine::Engine& e, engine::Scene& scene, int order) {
  using namespace InterfaceStyle;
  engine::Engine::BuildScope scope(e);
  WidgetBuilder b(e, scene);
  engine::SceneObject* root = e.CreateObject("WinPromptCanvas", &scene);
  root->AddComponent<engine::Canvas>()->sortOrder = order;
  root->AddComponent<engine::RectTransform>();
  engine::SceneObject* pill = b.Node("TapToContinuePill", root, {0.5f, 0}, {0.5f, 0.5f}, {0, kWordsY}, {520, 84});
  b.Image(pill, kPill.WithAlpha(0), Rounded(0.5f));
  engine::SceneObject* words = b.Node("TapToContinue", pill, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 60});
  b.Text(words, kText, kSmallText + 4, kCream.WithAlpha(0));
  pill->SetActive(false);
  auto* prompt = root->AddComponent<WinPrompt>();
  prompt->Words = pill;
  return prompt;
}

float WinPrompt::AlphaAt(float t, bool reducedMotion) {
  if (t < kDelay) return 0;
  float in = std::fmin(1.0f, (t - kDelay) / kFadeSeconds);
  float fade = 1 - (1 - in) * (1 - in);  // eases out
  if (reducedMotion || in < 1) return kAlpha * fade;
  // From full, down to (1 - depth) and back, once every pulse.
  float phase = (t - kDelay - kFadeSeconds) / kPulseSeconds;
  float dip = 0.5f - 0.5f * std::cos(2 * kPi * phase);
  return kAlpha * (1 - kPulseDepth * dip);
}

bool WinPrompt::WaitingForTap() {
  Pointer* p = Pointer::Instance.get();
  if (!p || !p->GameWon) return false;
  // With the whole game: until the tap has the next level loading.
  if (BaseSceneController::Instance) return BaseSceneController::IsGameWin && !BaseSceneController::LevelLoading;
  return true;
}

void WinPrompt::OnUpdate() {
  engine::SceneObject* words = Words.get();
  if (!words) return;
  if (!WaitingForTap()) {
    _sinceWin = 0;
    if (words->ActiveSelf()) words->SetActive(false);
    return;
  }
  _sinceWin += engine::Time::DeltaTime();
  float a = AlphaAt(_sinceWin, Settings::ReducedMotion());
  if (a > 0 && !words->ActiveSelf()) words->SetActive(true);
  if (auto* pill = words->GetComponent<engine::UIImage>()) pill->color.a = kPill.a * a / kAlpha;
  if (engine::SceneObject* text = words->FindChild("TapToContinue"))
    if (auto* t = text->GetComponent<engine::UIText>()) t->color.a = a;
}
