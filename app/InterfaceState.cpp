#include "app/InterfaceState.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/WidgetQuery.h"
#include "engine/ui/Widgets.h"
#include "engine/ShortestDecimal.h"
#include "flow/BaseSceneController.h"
#include "hints/HintManager.h"
#include "hints/LevelHintLoader.h"
#include "ui/ReminderCard.h"
#include "ui/UISceneManager.h"

namespace {

/// The number label of a level button of the level select, null for any other
/// widget: a level button is "Level" and its number, with the number on its
/// child "LevelText", its won mark on its child "WonMark" and its best stars
/// on "LevelStars".
engine::SceneObject* LevelButtonLabel(const engine::WidgetInfo& w) {
  if (!w.object || w.name.size() <= 5 || w.name.compare(0, 5, "Level") != 0) return nullptr;
  for (size_t i = 5; i < w.name.size(); ++i)
    if (w.name[i] < '0' || w.name[i] > '9') return nullptr;
  return w.object->FindChild("LevelText");
}

/// The stars a level button shows: its lit stars under the number (0 while the row is hidden).
int LevelButtonStars(const engine::SceneObject& button) {
  engine::SceneObject* row = button.FindChild("LevelStars");
  if (!row || !row->ActiveSelf()) return 0;
  int lit = 0;
  for (int k = 1; k <= 3; ++k)
    if (engine::SceneObject* star = row->FindChild("LevelStar" + std::to_string(k)); star && star->ActiveSelf()) ++lit;
  return lit;
}

}  // namespace

nlohmann::ordered_json InterfaceWidgetsJson(const engine::Engine& engine) {
  using Json = nlohmann::ordered_json;
  Json widgets = Json::array();
  for (const engine::WidgetInfo& w : engine::ActiveWidgets(engine)) {
    Json item;
    item["name"] = w.name;
    item["text"] = w.hasText ? Json(w.text) : Json(nullptr);
    engine::SceneObject* levelLabel = LevelButtonLabel(w);
    if (levelLabel)
      if (auto* label = levelLabel->GetComponent<engine::UIText>()) item["text"] = label->text;
    item["rect"] = Json::array({ShortestDecimal(w.rect.x), ShortestDecimal(w.rect.y), ShortestDecimal(w.rect.w),
                                ShortestDecimal(w.rect.h)});
    item["alpha"] = ShortestDecimal(w.alpha);
    item["touchable"] = w.touchable;
    if (levelLabel) {
      engine::SceneObject* mark = w.object->FindChild("WonMark");
      item["won"] = mark && mark->ActiveSelf();
      item["stars"] = LevelButtonStars(*w.object);
    }
    if (w.name == "ReminderCard" && ReminderCard::Instance) {
      // What the card stands for: the reminder as it was sent, the others that
      // came due with it, and what a tap on it does.
      const ReminderCard& card = *ReminderCard::Instance;
      const Notification* n = card.Shown();
      item["reminder"] = n ? Json(n->text) : Json(nullptr);
      item["others"] = card.Others();
      item["action"] = ReminderActionName(card.Action());
      item["level"] = card.Level();
    }
    widgets.push_back(std::move(item));
  }
  return widgets;
}

nlohmann::ordered_json HintsStateJson() {
  int shown = 0, total = 0;
  if (LevelHintLoader* loader = LevelHintLoader::Instance.get()) {
    shown = loader->ShownHintCount();
    total = loader->HintLineCount();
  }
  return nlohmann::ordered_json{{"shown", shown},
          {"total", total},
          {"usedThisLevel", static_cast<int>(HintManager::HintsUsedThisLevel)},
          {"timeUntilFirstHint", ShortestDecimal(HintManager::TimeUntilFirstHint)},
          {"tutorialActive", static_cast<bool>(BaseSceneController::IsHintTutorialActive)}};
}

void AddInterfaceState(const engine::Engine& engine, nlohmann::ordered_json& doc) {
  using Json = nlohmann::ordered_json;
  doc["ui"] = InterfaceWidgetsJson(engine);
  UISceneManager* ui = UISceneManager::Instance.get();
  Json panels = Json::array();
  if (ui) {
    if (ui->IsNoAdsShown()) panels.push_back("NoAds");
    if (ui->IsNoHintsShown()) panels.push_back("NoHints");
    if (ui->IsAsyncShown()) panels.push_back("AsyncWait");
  }
  doc["openPanels"] = std::move(panels);
  doc["menuOpen"] = ui && ui->IsMenuOpen();
  doc["selectedLevel"] = ui ? ui->SelectedLevel() : 0;
  doc["levelLoading"] = ui && ui->IsLevelLoading();
  doc["paused"] = engine.Paused();
}
