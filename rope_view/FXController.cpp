/*
 * Drives two rope-cut effects through one registered instance: a particle spray that is moved
 * along while it plays, and loose rope pieces copied from a template. OnCreate registers the
 * component and makes the spray; the effect calls reach it through Instance and do nothing when it
 * or their template or emitter is absent. A loose piece is laid out, shown, made dynamic, pushed
 * once and then left to a timed destroy.
 */
#include "rope_view/FXController.h"

#include <cmath>

#include "board/BoardHooks.h"
#include "engine/DestroyAfter.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/PhysicsComponents.h"
#include "rope_view/BezierControlPoint.h"
#include "rope_view/BezierRope.h"
#include "rope_view/ViewHooks.h"

void FXController::OnCreate() {
  if (Instance && Instance.get() != this) {
    GetEngine().Destroy(this);
    return;
  }
  Instance = this;
  // Set only past the duplicate check, so a second controller's OnDestroy leaves Instance alone.
  _registered = true;
  _ropeTemplate = BoardHooks::TemplateOf(BoardHooks::Get().ropeCurveTemplate);
  _particleTemplate = ViewHooks::Get().RopeCutParticle();
  if (_particleTemplate.Valid())
    if (engine::SceneObject* obj = GetEngine().Instantiate(_particleTemplate, GetScene()))
      _particle = obj->GetComponentInChildren<engine::ParticleSystem>(true);
  // Stops the new spray if it is already playing, so it waits for the first Intersect.
  Disintersect();
}

void FXController::OnDestroy() {
  if (_registered && Instance.get() == this) Instance = nullptr;
  if (_particle) GetEngine().Destroy(_particle->Owner());
}

engine::ParticleSystem* FXController::Particles() { return Instance ? Instance->_particle.get() : nullptr; }

void FXController::Intersect(engine::Vec2 p) {
  FXController* fx = Instance.get();
  if (!fx || !fx->_particle) return;
  fx->_particle->Owner()->SetPosition({p.x, p.y, 0});
  if (!fx->_particle->IsPlaying()) {
    fx->_particle->Play();
    fx->_intersecting = true;
  }
}

void FXController::Disintersect() {
  FXController* fx = Instance.get();
  if (!fx || !fx->_particle) return;
  if (fx->_intersecting || fx->_particle->IsPlaying()) {
    fx->_particle->Stop();
    fx->_intersecting = false;
  }
}

engine::Vec2 FXController::CutPush(engine::Vec2 d) {
  auto axis = [](float v) {
    if (v == 0 || !std::isfinite(v)) return 0.f;
    // Small moves still give a full push and big ones are capped: 0.3 counts as 1 and gives 400,
    // -5 counts as -2 and gives -800.
    float size = std::fmin(std::fmax(std::fabs(v), 1.f), 2.f);
    return (v > 0 ? 1.f : -1.f) * size * kPushForce;
  };
  return {axis(d.x), axis(d.y)};
}

void FXController::CreateRopeCut(engine::Vec2 pointerPointPos, engine::Vec2 currentRopePos, engine::Vec2 pointerDelta) {
  FXController* fx = Instance.get();
  if (!fx || !fx->_ropeTemplate.Valid()) return;
  engine::Engine& e = fx->GetEngine();
  engine::SceneObject* obj = e.Instantiate(fx->_ropeTemplate, fx->GetScene());
  BezierRope* rope = obj ? obj->GetComponentInChildren<BezierRope>(true) : nullptr;
  if (!rope) return;
  obj->SetName("RopeCutPiece");
  // The ends are placed before EnableRope, which samples the curve at once to show it.
  rope->InitRope({pointerPointPos.x, pointerPointPos.y, 0}, {currentRopePos.x, currentRopePos.y, 0});
  rope->EnableRope();
  rope->DetachToPhysics();
  // The body type change clears forces, so the push comes after it.
  if (BezierControlPoint* end = rope->ControlPoints[1])
    if (engine::Rigidbody2D* body = end->Body()) {
      // The transform was just written: put the body there before the push.
      body->Owner()->SetPosition({currentRopePos.x, currentRopePos.y, 0});
      body->AddForce(CutPush(pointerDelta));
    }
  obj->AddComponent<engine::DestroyAfter>()->seconds = kCutPieceSeconds;
}
