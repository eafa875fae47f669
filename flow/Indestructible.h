// Keeps its object alive across single-mode scene loads, and switches it off
// when the main menu loads (the event system excepted).
#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Scene.h"

class Indestructible : public engine::Component {
 public:
  /// The scene whose loading switches kept objects off.
  static constexpr const char* kMainMenuScene = "Main Menu";
  /// The one object that stays on.
  static constexpr const char* kEventSystemName = "EventSystem";

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  void SceneLoaded(engine::Scene* scene);
  engine::Event<engine::Scene*, engine::LoadSceneMode>::Id _subscription = 0;
};
