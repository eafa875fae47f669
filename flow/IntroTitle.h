// The game's lettered title in level 1: shown when level 1 is won, faded out
// by the first tap after that win on a first opening. It fades in while the
// camera glides up after the win: it is placed for where the camera ends, and
// drawn at once it would sit on the top bar's level text and rope meter.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "flow/FlowRun.h"

class Pointer;
namespace engine {
class Renderer;
}

/// In level 1's scene; the title's graphics live under LetteredTitle, inactive until the win.
class IntroTitle : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.3f;
  /// After a win: no title for this long, then it fades in over kFadeInSeconds.
  static constexpr float kFadeInDelay = 0.5f;
  static constexpr float kFadeInSeconds = 0.5f;

  /// Starts the fade-out on the loaded title; nothing when there is none.
  static void FadeOutTitle();
  static IntroTitle* Current() { return _instance.get(); }

  void SetLetteredTitle(engine::SceneObject* title) { _letteredTitle = title; }
  engine::SceneObject* LetteredTitle() const { return _letteredTitle.get(); }
  /// Registers the win callback on the running pointer once per pointer.
  void Init();

  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Routine TitleFadeIn();
  engine::Routine TitleFadeOut();
  struct Graphic {
    engine::Ref<engine::Renderer> r;
    engine::Color full;
  };
  /// The title's graphics with their full colours (taken once, before any fade).
  std::vector<Graphic>& Graphics();
  void SetAlpha(float k);
  static inline engine::KeptRef<&FlowRun::introTitle> _instance;
  engine::Ref<engine::SceneObject> _letteredTitle;
  std::vector<Graphic> _graphics;
  bool _graphicsTaken = false;
  engine::RoutineHandle _fadeIn;
  bool _initialized = false;
  engine::Ref<Pointer> _registeredOn;
};
