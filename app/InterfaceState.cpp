#include "app/InterfaceState.h"

#include "engine/Engine.h"
#include "engine/ui/WidgetQuery.h"
#include "flow/ShortestDecimal.h"
#include "ui/UISceneManager.h"

void AddInterfaceState(const engine::Engine& engine, nlohmann::ordered_json& doc) {
  using Json = nlohmann::ordered_json;
  Json widgets = Json::array();
  for (const engine::WidgetInfo& w : engine::ActiveWidgets(engine)) {
    Json item;
    item["name"] = w.name;
    item["text"] = w.hasText ? Json(w.text) : Json(nullptr);
    item["rect"] = Json::array({ShortestDecimal(w.rect.x), ShortestDecimal(w.rect.y), ShortestDecimal(w.rect.w),
                                ShortestDecimal(w.rect.h)});
    item["alpha"] = ShortestDecimal(w.alpha);
    item["touchable"] = w.touchable;
    widgets.push_back(std::move(item));
  }
  doc["ui"] = std::move(widgets);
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
