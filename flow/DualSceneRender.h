// Blends a second image into the frame, for transitions that show two scenes at
// once. Off until Init(); while on, the second image covers the screen with the
// blend amount Duality as its opacity (0: only the scene, 1: only the image).
#pragma once
#include "engine/Component.h"
#include "engine/FullScreenImage.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "engine/Renderers.h"
#include "flow/FlowRun.h"

/// On a camera. The image lives on a child object, so it goes with the camera.
class DualSceneRender : public engine::Component {
 public:
  static inline engine::KeptRef<&FlowRun::dualSceneRender> Instance;

  /// The second image; plain black when none is set.
  engine::Sprite SecondImage;
  /// Blend amount, 0..1.
  float Duality = 0.5f;

  /// Switches the blend on with the current image and amount.
  void Init();
  void Stop();
  bool IsBlending() const { return _dualRender; }

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  void Apply();
  engine::Ref<engine::FullScreenImage> _secondRender;
  bool _dualRender = false;
};
