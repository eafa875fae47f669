// The waiting panel: a loading icon that spins while the panel is shown.
#pragma once
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "ui/ModalPanel.h"
#include "ui/UiRun.h"

namespace engine {
class SceneObject;
}

class AsyncWaitCanvasController : public ModalPanel {
 public:
  /// Degrees per second of the loading icon.
  static constexpr float kSpinDegreesPerSecond = 160;

  static inline engine::KeptRef<&UiRun::asyncWait> _instance;
  /// The icon that spins; has a RectTransform.
  engine::Ref<engine::SceneObject> LoadingIconGameObject;

  /// Fades out the panel created last.
  static void CloseAsyncWait();
  /// The icon spins: from the end of the fade-in to the end of the fade-out.
  bool IsLoading() const { return _isLoading; }

  void OnCreate() override;
  void OnUpdate() override;

 protected:
  void OnShown() override { _isLoading = true; }
  void OnHidden() override;

 private:
  bool _isLoading = false;
};
