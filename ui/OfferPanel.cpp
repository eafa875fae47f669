/*
 * Wires the buttons of the two offer panels and routes their presses. The shared OnCreate connects
 * them to virtual methods, so each panel supplies its own close and can add to the option
 * handling. A panel's own OnCreate has to call the shared one, or its buttons do nothing.
 */
#include "ui/OfferPanel.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "flow/BaseSceneController.h"
#include "flow/ModalPanels.h"
#include "services/AdManager.h"

void OfferPanel::OnCreate() {
  engine::Ref<OfferPanel> self(this);
  if (MaybeLaterButtonGameObject)
    if (auto* b = MaybeLaterButtonGameObject->GetComponent<engine::UIButton>())
      b->onClick.Add([self] {
        if (self) self->MaybeLaterButton();
      });
  for (size_t i = 0; i < PurchaseOptionButtonsGameObjects.size(); ++i) {
    engine::SceneObject* o = PurchaseOptionButtonsGameObjects[i].get();
    auto* b = o ? o->GetComponent<engine::UIButton>() : nullptr;
    // A slot without a button is skipped but keeps its number: with slot 0 empty, the next button
    // still reports option 1.
    if (!b) continue;
    int option = static_cast<int>(i);
    b->onClick.Add([self, option] {
      if (self) self->PurchaseOption(option);
    });
  }
}

void OfferPanel::MaybeLaterButton() {
  FadeOut();
  CloseThroughLevelController();
}

void OfferPanel::PurchaseOption(int option) { engine::Log::Debug("Option : " + std::to_string(option)); }

void NoAdsCanvasController::OnCreate() {
  _instance = this;
  OfferPanel::OnCreate();
}

// Only fades the panel; unlike the maybe-later button it does not call ModalPanels.
void NoAdsCanvasController::CloseNoAds() {
  if (_instance) _instance->FadeOut();
}

void NoAdsCanvasController::CloseThroughLevelController() { ModalPanels::CloseNoAds(); }

void NoHintsCanvasController::OnCreate() {
  _instance = this;
  OfferPanel::OnCreate();
}

void NoHintsCanvasController::CloseNoHints() {
  if (_instance) _instance->FadeOut();
}

void NoHintsCanvasController::PurchaseOption(int option) {
  OfferPanel::PurchaseOption(option);
  if (option == 0) AdManager::ShowRewarded();
}

void NoHintsCanvasController::CloseThroughLevelController() { ModalPanels::CloseNoHints(); }
