/*
 * Builds the settings card once, switched off, then shows and hides it by switching its root
 * object. Input goes one way and display another: a switch tap or a slider drag writes a changed
 * copy of the values into Settings, and Refresh reads them back to place fills, knobs and words.
 * Open ties the two together by adding a listener to Settings::Changed, which stays until the
 * panel is destroyed. Sliders are polled each frame in OnUpdate, while switches act through click
 * handlers.
 */
#include "ui/SettingsPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "flow/Settings.h"
#include "ui/InterfaceStyle.h"
#include "ui/ModalPanelsBuilder.h"
#include "ui/WidgetBuilder.h"

using engine::SceneObject;
using engine::Vec2;
using namespace InterfaceStyle;

namespace {

constexpr float kCardWidth = 900;
constexpr float kCardHeight = 1180;
/// Raised from the centre so that the card clears the menu row it opens over.
constexpr float kCardRaise = 150;
constexpr float kRowInset = 70;
// 900 less an inset of 70 on both sides gives 760. Refresh scales by this same width, so a track
// built at another size would put fill and knob out of step.
constexpr float kTrackWidth = kCardWidth - 2 * kRowInset;
constexpr float kPillWidth = 170, kPillHeight = 88;
const engine::Color kTrack = kCream.WithAlpha(0.16f);

// Rounds instead of cutting off, so a fraction held slightly under a whole percent does not show
// one percent less.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }

}  // namespace

SettingsPanel* SettingsPanel::Build(engine::Engine& e, engine::Scene& scene) {
  WidgetBuilder m(e, scene);
  SceneObject* root = e.CreateObject("SettingsCanvas", &scene);
  root->AddComponent<engine::Canvas>()->sortOrder = kModalPanelsSortOrder + 1;
  root->AddComponent<engine::RectTransform>();
  auto* panel = root->AddComponent<SettingsPanel>();
  panel->root = root;
  Instance = panel;  // the panel starts switched off, before its own creation hook could run

  // The dimmed board behind the card takes every touch; a tap on it closes the panel.
  SceneObject* backdrop = m.Fill("SettingsBackdrop", root);
  m.Image(backdrop, {0.02f, 0.03f, 0.07f, 0.62f}, {}, true);
  auto* closeOnBackdrop = backdrop->AddComponent<engine::UIButton>();
  // A white tint keeps the dimming unchanged while the backdrop is pressed.
  closeOnBackdrop->pressedTint = {1, 1, 1, 1};
  closeOnBackdrop->onClick.Add([] { Close(); });

  SceneObject* card =
      m.Node("SettingsCard", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kCardRaise}, {kCardWidth, kCardHeight});
  m.Image(card, kPanel, Rounded(0.07f), true);  // touches on the card never reach the backdrop
  SceneObject* title = m.Node("Title", card, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {kTrackWidth, 80});
  m.Text(title, "Settings", 64, kCream);

  struct SliderRow {
    const char* name;
    const char* label;
    bool music;
    float y;
  } sliderRows[] = {{"EffectsVolume", "Sound effects", false, -250}, {"MusicVolume", "Music", true, -440}};
  // Each y is the row's centre measured down from the card's top edge: the first row, 170 high at
  // -250, covers 165 to 335, and the second starts at 355.
  for (const SliderRow& r : sliderRows) {
    SceneObject* row = m.Node(std::string(r.name) + "Row", card, {0.5f, 1}, {0.5f, 0.5f}, {0, r.y}, {kTrackWidth, 170});
    SceneObject* label = m.Node("Label", row, {0, 1}, {0, 1}, {0, 0}, {kTrackWidth * 0.7f, 60});
    m.Text(label, r.label, 50, kCream, engine::UIText::HAlign::Left);
    SceneObject* value = m.Node("Value", row, {1, 1}, {1, 1}, {0, 0}, {200, 60});
    Slider s;
    s.music = r.music;
    s.value = m.Text(value, "100%", 44, kCream.WithAlpha(0.7f), engine::UIText::HAlign::Right);
    SceneObject* track = m.Node("Track", row, {0.5f, 0}, {0.5f, 0.5f}, {0, 40}, {kTrackWidth, 18});
    m.Image(track, kTrack, Rounded(0.5f));
    s.track = track->GetComponent<engine::RectTransform>();
    // Anchored and pivoted at the track's left end, so Refresh only has to change the width for
    // the bar to grow rightwards.
    SceneObject* fill = m.Node("Fill", track, {0, 0.5f}, {0, 0.5f}, {0, 0}, {kTrackWidth, 18});
    m.Image(fill, kCoral, Rounded(0.5f));
    s.fill = fill->GetComponent<engine::RectTransform>();
    SceneObject* knob = m.Node("Knob", track, {0, 0.5f}, {0.5f, 0.5f}, {kTrackWidth, 0}, {64, 64});
    auto* knobImage = m.Image(knob, kCream, Disc());
    s.knob = knob->GetComponent<engine::RectTransform>();
    // The touch area is the whole row below the label: easy to hit, and a drag anywhere on it slides.
    SceneObject* areaHolder = m.Node(r.name + std::string("Touch"), row, {0.5f, 0}, {0.5f, 0.5f}, {0, 40},
                                     {kTrackWidth + 64, kTouch});
    // The holder is 64 wider than the track, one knob's width, so the half knob that hangs over
    // either end at 0% or 100% can still be grabbed. No click handler is added: OnUpdate watches
    // whether this button is pressed.
    engine::UIButton* area = m.TouchArea(r.name, areaHolder, knobImage);
    area->pressedTint = {0.85f, 0.85f, 0.85f, 1};
    s.button = area;
    panel->sliders.push_back(s);
  }

  struct SwitchRow {
    const char* name;
    const char* label;
    float y;
  } switchRows[] = {{"Fullscreen", "Fullscreen", -610}, {"ReducedMotion", "Reduced motion", -760},
                    {"ColourSafe", "Colour-blind safe", -910}};
  // The index becomes Switch::which, so the order of switchRows must match the arrays in Toggle
  // and Refresh. A new switch needs an entry in all three and a higher count here.
  for (int i = 0; i < 3; ++i) {
    const SwitchRow& r = switchRows[i];
    SceneObject* row = m.Node(std::string(r.name) + "Row", card, {0.5f, 1}, {0.5f, 0.5f}, {0, r.y}, {kTrackWidth, kTouch});
    SceneObject* label = m.Node("Label", row, {0, 0.5f}, {0, 0.5f}, {0, 0}, {kTrackWidth - kPillWidth - 20, 60});
    m.Text(label, r.label, 50, kCream, engine::UIText::HAlign::Left);
    SceneObject* pill = m.Node("Switch", row, {1, 0.5f}, {1, 0.5f}, {0, 0}, {kPillWidth, kPillHeight});
    Switch w;
    w.which = i;
    w.pill = m.Image(pill, kTrack, Rounded(0.5f));
    SceneObject* state = m.Node("State", pill, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kPillWidth, 50});
    w.state = m.Text(state, "Off", 34, kCream);
    SceneObject* knob = m.Node("Knob", pill, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 70});
    m.Image(knob, kCream, Disc());
    w.knob = knob->GetComponent<engine::RectTransform>();
    engine::UIButton* area = m.TouchArea(r.name, row, w.pill);
    // Captured by value because the handler runs long after the loop variable is gone.
    int which = i;
    area->onClick.Add([panel, which] { panel->Toggle(which); });
    w.area = area->Owner();
    panel->switches.push_back(w);
  }

  SceneObject* done = m.Node("DoneButton", card, {0.5f, 0}, {0.5f, 0.5f}, {0, 120}, {380, kTouch});
  auto* doneLook = m.Image(done, kCoral, Rounded(0.5f));
  SceneObject* doneText = m.Node("Text", done, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {380, 70});
  m.Text(doneText, "Done", 54, kNavy);
  m.TouchArea("SettingsDone", done, doneLook)->onClick.Add([] { Close(); });

  // Replaces the starting texts with the current values; no listener exists before the first Open.
  panel->Refresh();
  root->SetActive(false);
  return panel;
}

void SettingsPanel::OnCreate() { Instance = this; }

void SettingsPanel::OnDestroy() {
  if (listener_ >= 0) Settings::Changed().Remove(listener_);
  // Cleared only if it still points here, so destroying an old panel cannot unhook a newer one.
  if (Instance.get() == this) Instance = nullptr;
}

void SettingsPanel::Open() {
  if (!Instance || !Instance->root) return;
  Instance->root->SetActive(true);
  // Catches up with anything changed before the listener was added.
  Instance->Refresh();
  // The id stays at -1 until the first Open, so reopening never adds a second listener. The
  // callback goes through Instance and holds no panel pointer of its own.
  if (Instance->listener_ < 0) Instance->listener_ = Settings::Changed().Add([] {
    if (Instance) Instance->Refresh();
  });
}

void SettingsPanel::Close() {
  // The stored value matters here because OnUpdate returns early once the root is off, so its
  // release branch would not run for a slider still held.
  if (!Instance || !Instance->root) return;
  // A slider let go by closing still stores its value.
  Settings::Set(Settings::Get(), true);
  Instance->root->SetActive(false);
}

bool SettingsPanel::IsOpen() { return Instance && Instance->root && Instance->root->ActiveSelf(); }

void SettingsPanel::Toggle(int which) {
  SettingsValues v = Settings::Get();
  // Points into the local copy, so nothing changes until Set. The index is not checked and must be
  // 0 to 2; 1 flips reducedMotion. Redrawing is left to the Changed listener.
  bool* flag[] = {&v.fullscreen, &v.reducedMotion, &v.colourSafe};
  *flag[which] = !*flag[which];
  Settings::Set(v);
}

void SettingsPanel::OnUpdate() {
  if (!root || !root->ActiveSelf()) return;
  for (Slider& s : sliders) {
    // The touch count is tested because the position is read from touch 0 below.
    bool held = s.button && s.button->IsPressed() && engine::Input::TouchCount() > 0;
    if (held) {
      engine::Rect r = s.track->ScreenRect();
      float x = engine::Input::GetTouch(0).position.x;
      // With a track starting at x 100 and 380 wide, a touch at 290 gives 0.5; touches past the
      // ends clamp to 0 or 1, and a track without width gives 0 instead of dividing by zero.
      float f = r.w > 0 ? std::clamp((x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
      // Whole percent steps, so the number shown is the number kept.
      f = std::round(f * 100) / 100;
      // Read afresh so that only this slider's volume changes and the other settings are kept.
      SettingsValues v = Settings::Get();
      (s.music ? v.musicVolume : v.effectsVolume) = f;
      // False applies the value during the drag without storing it; the release below stores it.
      Settings::Set(v, false);
      s.dragging = true;
    } else if (s.dragging) {
      // Cleared so that the store happens once per drag, not on every idle frame.
      s.dragging = false;
      Settings::Set(Settings::Get(), true);
    }
  }
}

void SettingsPanel::Refresh() {
  SettingsValues v = Settings::Get();
  for (Slider& s : sliders) {
    float f = s.music ? v.musicVolume : v.effectsVolume;
    // Never narrower than the bar's height of 18, so its round ends keep their shape: 1% would be
    // 7.6 wide and is drawn at 18, while 50% is 380.
    s.fill->sizeDelta.x = std::max(18.0f, kTrackWidth * f);
    s.knob->anchoredPosition.x = kTrackWidth * f;
    s.value->text = Percent(f);
  }
  bool on[] = {v.fullscreen, v.reducedMotion, v.colourSafe};
  for (Switch& w : switches) {
    bool b = on[w.which];
    w.pill->color = b ? kCoral : kTrack;
    // The knob's centre moves 85 - 44 = 41 either way; with its radius of 35 it stops 9 short of
    // the pill's end, the same gap as above and below it.
    w.knob->anchoredPosition.x = (b ? 1 : -1) * (kPillWidth / 2 - 44);
    w.state->text = b ? "On" : "Off";
    w.state->color = b ? kNavy : kCream.WithAlpha(0.7f);
    // The word sits on the side the knob left.
    w.state->Owner()->GetComponent<engine::RectTransform>()->anchoredPosition.x = (b ? -1 : 1) * 30;
  }
}
