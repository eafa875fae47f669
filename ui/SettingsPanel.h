// The settings panel, opened from the in-game menu: sliders for the effect and
// music volumes and switches for fullscreen, reduced motion and the
// colour-blind-safe palette. Every change applies at once (flow/Settings); a
// slider stores its value when the finger lifts, a switch at its tap.
//
// Touch areas (names input scripts press): Settings (in the menu row),
// EffectsVolume, MusicVolume (a tap sets the value under it), Fullscreen,
// ReducedMotion, ColourSafe, SettingsDone, and the dimmed backdrop closes it too.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "ui/UiRun.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;
class UIButton;
class UIImage;
class UIText;
class RectTransform;
}  // namespace engine

class SettingsPanel : public engine::Component {
 public:
  static inline engine::KeptRef<&UiRun::settings> Instance;

  /// Builds the panel (closed) on a canvas of its own in the scene.
  static SettingsPanel* Build(engine::Engine& e, engine::Scene& scene);

  /// Each does nothing when there is no panel.
  static void Open();
  static void Close();
  static bool IsOpen();

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

  /// Shows the stored values on the sliders and switches.
  void Refresh();

  struct Slider {
    /// The touch area over the row: held, it drags the slider.
    engine::UIButton* button = nullptr;
    engine::RectTransform* track = nullptr;
    engine::RectTransform* fill = nullptr;
    engine::RectTransform* knob = nullptr;
    engine::UIText* value = nullptr;
    bool music = false;
    bool dragging = false;
  };
  struct Switch {
    engine::SceneObject* area = nullptr;
    engine::UIImage* pill = nullptr;
    engine::RectTransform* knob = nullptr;
    engine::UIText* state = nullptr;
    int which = 0;  // 0 fullscreen, 1 reduced motion, 2 colour-safe
  };

  engine::SceneObject* root = nullptr;
  std::vector<Slider> sliders;
  std::vector<Switch> switches;

 private:
  void Toggle(int which);
  int listener_ = -1;
};
