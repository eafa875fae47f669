/*
 * Shows a win's stars as a row of three slots that fill one after another, with a pop, a fading
 * ring and a sound. Build makes the objects hidden and at zero alpha; OnUpdate then runs one
 * clock, _sinceWin, while the win waits for its tap, and sets scales and alphas from it. StarAt,
 * AuraAt and SlotsAlphaAt depend only on the time and arguments given, so resetting the clock and
 * the sound count in Hide is enough for the next win to play from the start.
 */
#include "ui/WinStarsRow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/SoundFxController.h"
#include "board/Pointer.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "flow/BaseSceneController.h"
#include "flow/Settings.h"
#include "flow/WinSequence.h"
#include "ui/InterfaceStyle.h"
#include "ui/WidgetBuilder.h"

namespace {
/// Centred between "Tap to continue" under it and the zoomed-out board above,
/// at the reference canvas's pixels from the bottom edge.
constexpr float kRowY = 246;
/// The middle star is larger and a little higher: the row reads as an arc.
constexpr float kSide = 112, kMiddle = 136, kSpacing = 142, kMiddleLift = 14;
/// The empty slot's line, and the soft shadow that keeps a star clear over the rope.
constexpr engine::Color kSlotColour = InterfaceStyle::kCream.WithAlpha(0.32f);
constexpr engine::Color kShadow{0.02f, 0.03f, 0.06f, 0.55f};
/// The aura ring's alpha as it starts.
constexpr float kAuraAlpha = 0.7f;

// Fast at first, slowing to a stop: 0.5 gives 0.75. Meant for 0 to 1, since past 1 it falls again
// (1.5 also gives 0.75), so callers clamp or return first.
float EaseOut(float x) { return 1 - (1 - x) * (1 - x); }
}  // namespace

WinStarsRow::Look WinStarsRow::StarAt(int index, float t, bool reducedMotion) {
  Look look;
  float start = kFirstStar + kStarStep * static_cast<float>(index);
  if (t < start) return look;
  float x = std::min(1.0f, (t - start) / kPopSeconds);
  // Opacity is full at 40 % of the pop, before the scale peaks at 60 %, so the overshoot is seen
  // at full strength.
  look.alpha = EaseOut(std::min(1.0f, x / 0.4f));
  // Reduced motion leaves the scale at its default and spreads the fade over the whole pop.
  if (reducedMotion) {
    look.alpha = EaseOut(x);
    return look;
  }
  // Up to the peak in the first 60 %, then back to its size: one overshoot, no bounce.
  look.scale = x < 0.6f ? kPopFrom + (kPopPeak - kPopFrom) * EaseOut(x / 0.6f)
                        : kPopPeak + (1 - kPopPeak) * EaseOut((x - 0.6f) / 0.4f);
  return look;
}

WinStarsRow::Look WinStarsRow::AuraAt(int index, float t, bool reducedMotion) {
  Look look;
  float start = kFirstStar + kStarStep * static_cast<float>(index);
  if (reducedMotion || t < start || t >= start + kAuraSeconds) return look;
  // The ring fades as its scale changes: halfway through its time x is 0.75, so alpha is 0.7 *
  // 0.25 = 0.175.
  float x = EaseOut((t - start) / kAuraSeconds);
  look.scale = kAuraFrom + (kAuraTo - kAuraFrom) * x;
  look.alpha = kAuraAlpha * (1 - x);
  return look;
}

float WinStarsRow::SlotsAlphaAt(float t) {
  if (t < kSlotsDelay) return 0;
  return EaseOut(std::min(1.0f, (t - kSlotsDelay) / kSlotsFadeSeconds));
}

WinStarsRow* WinStarsRow::Build(engine::Engine& e, engine::Scene& scene, int order) {
  engine::Engine::BuildScope scope(e);
  WidgetBuilder b(e, scene);
  engine::SceneObject* root = e.CreateObject("WinStarsCanvas", &scene);
  root->AddComponent<engine::Canvas>()->sortOrder = order;
  root->AddComponent<engine::RectTransform>();
  engine::SceneObject* row =
      b.Node("WinStars", root, {0.5f, 0}, {0.5f, 0.5f}, {0, kRowY}, {2 * kSpacing + kMiddle, kMiddle + 2 * kMiddleLift});
  // The component sits on the root, which stays active while the row is switched off.
  auto* self = root->AddComponent<WinStarsRow>();
  self->Row = row;
  for (int i = 0; i < 3; ++i) {
    float size = i == 1 ? kMiddle : kSide;
    // The slots sit at x = -142, 0 and 142, the middle one raised 14 and the outer two lowered 7.
    // The row's height of 164 just reaches the middle star's top, at 14 + 68 = 82 above centre.
    float y = i == 1 ? kMiddleLift : -kMiddleLift / 2;
    std::string n = std::to_string(i + 1);
    engine::SceneObject* slot = b.Box("WinStarSlot" + n, row, {kSpacing * static_cast<float>(i - 1), y}, {size, size});
    b.Image(slot, kSlotColour.WithAlpha(0), engine::Sprite::Image(InterfaceStyle::Icon("star_outline")));
    engine::SceneObject* aura = b.Box("WinStarAura" + n, slot, {0, 0}, {size, size});
    b.Image(aura, InterfaceStyle::kMustard.WithAlpha(0), engine::Sprite::Image(InterfaceStyle::AuraSprite()));
    aura->SetActive(false);
    // Shadow and face hang under one object, so a single scale pops both. The numbered names must
    // match those OnUpdate passes to FindChild.
    engine::SceneObject* star = b.Box("WinStarPop" + n, slot, {0, 0}, {size, size});
    engine::SceneObject* shadow = b.Box("WinStarShadow" + n, star, {0, -size * 0.05f}, {size * 1.08f, size * 1.08f});
    b.Image(shadow, kShadow.WithAlpha(0), engine::Sprite::Image(InterfaceStyle::Icon("star")));
    engine::SceneObject* face = b.Box("WinStar" + n, star, {0, 0}, {size, size});
    b.Image(face, InterfaceStyle::kMustard.WithAlpha(0), engine::Sprite::Image(InterfaceStyle::Icon("star")));
    star->SetActive(false);
    self->Slots[static_cast<size_t>(i)] = slot;
    self->Stars[static_cast<size_t>(i)] = star;
  }
  row->SetActive(false);
  return self;
}

void WinStarsRow::Hide() {
  // Runs on each frame without a waiting win, so the clock starts from zero when one comes.
  _sinceWin = 0;
  _sounded = 0;
  if (engine::SceneObject* row = Row.get(); row && row->ActiveSelf()) row->SetActive(false);
}

void WinStarsRow::OnUpdate() {
  engine::SceneObject* row = Row.get();
  if (!row) return;
  const WinStars* win = WinSequence::LastWin();
  // Shown from the win until the tap has the next level loading.
  bool waiting = win && win->stars > 0 &&
                 (!BaseSceneController::Instance ||
                  (BaseSceneController::IsGameWin && !BaseSceneController::LevelLoading));
  if (!waiting) {
    Hide();
    return;
  }
  _sinceWin += engine::Time::DeltaTime();
  float slots = SlotsAlphaAt(_sinceWin);
  // Until the slots begin to show, no star appears or sounds, though the clock already runs.
  if (slots <= 0) return;
  if (!row->ActiveSelf()) row->SetActive(true);
  bool reduced = Settings::ReducedMotion();
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject* slot = Slots[static_cast<size_t>(i)].get();
    engine::SceneObject* star = Stars[static_cast<size_t>(i)].get();
    if (!slot || !star) continue;
    if (auto* line = slot->GetComponent<engine::UIImage>()) line->color.a = kSlotColour.a * slots;
    // With two stars won, i = 0 and 1 pass and the third slot stays an outline.
    bool earned = i < win->stars;
    Look aura = earned ? AuraAt(i, _sinceWin, reduced) : Look{};
    if (engine::SceneObject* ring = slot->FindChild("WinStarAura" + std::to_string(i + 1))) {
      if (ring->ActiveSelf() != (aura.alpha > 0)) ring->SetActive(aura.alpha > 0);
      if (auto* r = ring->GetComponent<engine::RectTransform>()) r->scale = {aura.scale, aura.scale};
      if (auto* img = ring->GetComponent<engine::UIImage>()) img->color.a = aura.alpha;
    }
    Look look = earned ? StarAt(i, _sinceWin, reduced) : Look{};
    if (look.alpha <= 0) {
      if (star->ActiveSelf()) star->SetActive(false);
      continue;
    }
    if (!star->ActiveSelf()) star->SetActive(true);
    // _sounded holds the highest star number already played, so a star sounds once per win, on its
    // first visible frame. If a long frame makes several due, they sound together, in order.
    if (_sounded <= i) {
      _sounded = i + 1;
      SoundFxController::StarSfx(i + 1);
    }
    if (auto* r = star->GetComponent<engine::RectTransform>()) r->scale = {look.scale, look.scale};
    std::string n = std::to_string(i + 1);
    if (engine::SceneObject* s = star->FindChild("WinStarShadow" + n))
      if (auto* img = s->GetComponent<engine::UIImage>()) img->color.a = kShadow.a * look.alpha;
    if (engine::SceneObject* f = star->FindChild("WinStar" + n))
      if (auto* img = f->GetComponent<engine::UIImage>()) img->color.a = look.alpha;
  }
}
