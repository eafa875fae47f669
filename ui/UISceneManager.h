// The in-game interface's controller. For now it only carries the level flow's
// calls: the level-change fade really loads the next level; the buttons,
// texts and panels it drives come with the interface.
#pragma once
#include "engine/Object.h"
#include "engine/Routine.h"
#include "flow/MultiSceneController.h"

/// The controller of the interface scene (scene 1).
class UISceneManager : public MultiSceneController {
 public:
  /// The level-change fade: to black, a pause, then back.
  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kPauseSeconds = 0.2f;

  static inline engine::Ref<UISceneManager> Instance;

  static void SetLevelText(int levelIndex);
  /// Fades out, runs routine (if valid) to its end, loads the next level (with
  /// kokorec the level the player selected) after the fade and pause, fades back.
  static void StartLevelTransition(engine::Routine routine, bool kokorec);
  /// The hint count text; comes with the interface.
  static void SetHintCount(int count) {}
  static void GoHintRestartButton() {}
  static void ResetGameFinished() {}
  static void GameFinished() {}
  static void AvtivateHintTutorialHand() {}
  static void DisableHintTutorialHand() {}
  static void BringNoAdsPurchase() {}
  static void CloseNoAdsPurchase() {}
  static void BringNoHints() {}
  static void CloseNoHints() {}
  static void BringAsyncWait() {}
  static void CloseAsync() {}

  /// The level number the level text shows.
  int SelectedLevel() const { return _selectedLevel; }

  void OnCreate() override;
  // The interface's own frame behaviour replaces the scene controller's.
  void OnStart() override {}
  void OnUpdate() override {}

 private:
  engine::Routine LevelTransition(engine::RoutineHandle inner, bool kokorec);
  int _selectedLevel = 0;
};
