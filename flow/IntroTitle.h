// The game's lettered title in level 1: shown when level 1 is won, faded out
// by the first tap after that win on a first opening.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class Pointer;
namespace engine {
class Renderer;
}

/// In level 1's scene; the title's graphics live under LetteredTitle, inactive until the win.
class IntroTitle : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.3f;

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
  engine::Routine TitleFadeOut();
  static inline engine::Ref<IntroTitle> _instance;
  engine::Ref<engine::SceneObject> _letteredTitle;
  bool _initialized = false;
  engine::Ref<Pointer> _registeredOn;
};
