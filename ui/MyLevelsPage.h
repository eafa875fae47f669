// "My levels": the page of the level select after the shipped pages, listing
// the levels the player saved from the editor, each to play, to edit or to
// delete (after asking). The page is there only while there is something on it.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "levels/PlayerLevels.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;
class UIText;
}  // namespace engine

class MyLevelsPage : public engine::Component {
 public:
  static constexpr const char* kSceneName = "LevelSelect_Mine";
  /// The scene that plays a chosen level; its win and back button return to the menu.
  static constexpr const char* kPlaySceneName = "My Level";
  /// Rows on the page; more levels than this are counted under the last row.
  static constexpr int kRows = 5;

  /// The player has saved levels (in this run's data folder).
  static bool HasLevels();
  /// The level the page last asked to play.
  static LevelData& Chosen();

  void Play(int row);
  void Edit(int row);
  /// Asks first: the card's `MyDeleteYes` deletes, `MyDeleteNo` keeps.
  void AskDelete(int row);
  void ConfirmDelete(bool yes);
  /// Lists the saved levels again.
  void Refresh();

  engine::Ref<engine::SceneObject> panel, rows, confirm;
  engine::Ref<engine::UIText> confirmText;

  void OnStart() override { Refresh(); }

 private:
  std::vector<PlayerLevel> levels_;
  int asking_ = -1;
};

void BuildMyLevelsPage(engine::Engine& e, engine::Scene& scene);
void BuildMyLevelScene(engine::Engine& e, engine::Scene& scene);
