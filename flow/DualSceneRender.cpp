/*
 * Keeps a full-screen image on a child object in step with the public blend fields. Init and Stop
 * set the flag, and Apply copies flag, image and opacity to the child, at once and again each late
 * update.
 */
#include "flow/DualSceneRender.h"

#include "engine/Engine.h"

void DualSceneRender::OnCreate() {
  Instance = this;
  _dualRender = false;
}

void DualSceneRender::Init() {
  // The child is made once and reused by later calls.
  if (!_secondRender) {
    engine::SceneObject* obj = GetEngine().CreateObject("DualSceneImage", GetScene());
    obj->SetParent(Owner(), false);
    _secondRender = obj->AddComponent<engine::FullScreenImage>();
  }
  _dualRender = true;
  Apply();
}

void DualSceneRender::Stop() {
  _dualRender = false;
  Apply();
}

// Drawing comes after the late updates, so the image drawn is this frame's amount.
void DualSceneRender::OnLateUpdate() { Apply(); }

void DualSceneRender::Apply() {
  if (!_secondRender) return;
  _secondRender->SetEnabled(_dualRender);
  _secondRender->image = SecondImage;
  float a = Duality < 0 ? 0 : (Duality > 1 ? 1 : Duality);
  engine::Color tint = SecondImage.Valid() ? engine::Color{1, 1, 1, a} : engine::Color{0, 0, 0, a};
  _secondRender->tint = tint;
}
