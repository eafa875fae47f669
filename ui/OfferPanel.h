// The no-ads and no-hints panels: a row of option buttons and a maybe-later
// button that closes the panel.
#pragma once
#include <string>
#include <vector>

#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "ui/ModalPanel.h"
#include "ui/UiRun.h"

namespace engine {
class SceneObject;
}

class OfferPanel : public ModalPanel {
 public:
  /// The maybe-later button; has a UIButton.
  engine::Ref<engine::SceneObject> MaybeLaterButtonGameObject;
  /// The option buttons in order; each has a UIButton.
  std::vector<engine::Ref<engine::SceneObject>> PurchaseOptionButtonsGameObjects;

  /// Fades the panel out and has the level controller close it.
  void MaybeLaterButton();
  /// Writes "Option : " and the option's number to the debug log.
  virtual void PurchaseOption(int option);

  void OnCreate() override;

 protected:
  /// The level controller's close of this panel.
  virtual void CloseThroughLevelController() = 0;
};

/// The panel that offers to remove the adverts; its options only log.
class NoAdsCanvasController : public OfferPanel {
 public:
  static inline engine::KeptRef<&UiRun::noAds> _instance;
  /// Fades out the panel created last (the Escape key).
  static void CloseNoAds();
  void OnCreate() override;

 protected:
  void CloseThroughLevelController() override;
};

/// The panel that offers more hints; option 0 asks for a rewarded advert.
class NoHintsCanvasController : public OfferPanel {
 public:
  static inline engine::KeptRef<&UiRun::noHints> _instance;
  /// Fades out the panel created last (the Escape key).
  static void CloseNoHints();
  void PurchaseOption(int option) override;
  void OnCreate() override;

 protected:
  void CloseThroughLevelController() override;
};
