#include "flow/BoardTemplates.h"

#include "board/Pointer.h"
#include "board/Rope.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics2D.h"
#include "engine/PhysicsComponents.h"
#include "engine/Renderers.h"
#include "flow/PrefabManager.h"
#include "rope_view/BezierRopeTemplate.h"
#include "rope_view/FXController.h"
#include "rope_view/Indicator.h"
#include "rope_view/RopeCord.h"
#include "rope_view/RopeEnd.h"

namespace {
// Short cream fibres spraying from the crossing point and dropping away.
void BuildRopeCutParticle(engine::SceneObject& root) {
  auto* ps = root.AddComponent<engine::ParticleSystem>();
  engine::ParticleSettings& s = ps->settings;
  s.rate = 70;
  s.burst = 18;
  s.lifetimeMin = 0.3f;
  s.lifetimeMax = 0.6f;
  s.speedMin = 1.2f;
  s.speedMax = 3.2f;
  s.startSize = 0.2f;
  s.endSize = 0.04f;
  s.sizeJitterMin = 0.5f;
  s.startColor = {1, 0.96f, 0.86f, 1};
  s.endColor = {0.95f, 0.55f, 0.40f, 0};
  s.gravity = {0, -5};
  s.drag = 1.5f;
  s.maxParticles = 120;
  s.seed = 7;
  engine::ShapeDesc dot;
  dot.kind = engine::ShapeKind::Disc;
  dot.pixels = 32;
  ps->sprite = engine::Sprite::Shape(dot);
  ps->sortingLayer = "Rope";
  ps->sortingOrder = 8;
}
// Golden stars popping up all over the board and drifting upwards as they shrink.
void BuildSparkles(engine::SceneObject& root) {
  auto* ps = root.AddComponent<engine::ParticleSystem>();
  engine::ParticleSettings& s = ps->settings;
  s.burst = 28;
  s.rate = 22;
  s.duration = 2.5f;
  s.lifetimeMin = 0.7f;
  s.lifetimeMax = 1.5f;
  s.speedMin = 0.15f;
  s.speedMax = 0.6f;
  s.directionDeg = 90;
  s.spreadDeg = 140;
  s.box = {2.5f, 4.4f};
  s.startSize = 0.85f;
  s.endSize = 0.1f;
  s.sizeJitterMin = 0.4f;
  s.startColor = {1, 0.88f, 0.50f, 1};
  s.endColor = {1, 0.97f, 0.85f, 0};
  s.maxParticles = 160;
  s.seed = 11;
  engine::ShapeDesc dot;
  dot.kind = engine::ShapeKind::Disc;
  dot.pixels = 32;
  ps->sprite = PrefabManager::GameSprite("sparkle.png", {1, 1}, dot);
  ps->sortingLayer = "UI";
  ps->sortingOrder = 20;
  ps->playOnCreate = true;
}
}  // namespace

void RegisterBoardTemplates(engine::Engine& e) {
  auto& t = e.GetTemplates();
  t.Register("Pointer", [](engine::SceneObject& root) {
    root.AddComponent<Pointer>();
    AddRopeCord(root);
  });
  t.Register("Rope", [](engine::SceneObject& root) {
    root.AddComponent<Rope>();
    engine::SceneObject* end = root.GetEngine().CreateObject("RopeEnd", root.GetScene());
    end->SetParent(&root, false);
    // The layer is read when the collider is made, so it comes first.
    end->SetLayer(engine::LayerFromName("RopeEnd"));
    end->AddComponent<RopeEnd>();
    end->AddComponent<engine::CircleCollider2D>()->isTrigger = true;
  });
  t.Register("BezierRope", [](engine::SceneObject& root) { BuildBezierRopeTemplate(root); });
  t.Register("Sparkles", [](engine::SceneObject& root) { BuildSparkles(root); });
  t.Register("RopeCutParticle", [](engine::SceneObject& root) { BuildRopeCutParticle(root); });
  t.Register("Indicator", [](engine::SceneObject& root) {
    root.AddComponent<Indicator>();
    auto* ring = root.AddComponent<engine::SpriteRenderer>();
    engine::ShapeDesc d;
    d.kind = engine::ShapeKind::Ring;
    d.pixels = 64;
    d.ringThickness = 0.25f;
    ring->sprite = PrefabManager::GameSprite("aura.png", {0.45f, 0.45f}, d);
    ring->color = {1, 0.95f, 0.85f, 0.8f};
    ring->sortingLayer = "UI";
  });
}

engine::SceneObject* CreatePrefabManager(engine::Engine& e, engine::Scene* scene, std::vector<LevelHint> levelHints) {
  engine::Engine::BuildScope scope(e);
  engine::SceneObject* obj = e.CreateObject("PrefabManager", scene);
  auto* registry = obj->AddComponent<PrefabManager>();
  registry->LevelHints = std::move(levelHints);
  registry->PointerPrefab = {"Pointer"};
  registry->RopePrefab = {"Rope"};
  registry->BezierRope = {"BezierRope"};
  registry->Indicator = {"Indicator"};
  registry->RopeCutParticle = {"RopeCutParticle"};
  // The drawn pointing hand (fingertip at the top centre); a disc where the sprites are not found.
  engine::ShapeDesc hand;
  hand.kind = engine::ShapeKind::Disc;
  hand.pixels = 64;
  registry->PivotHand = PrefabManager::GameSprite("hand.png", {0.75f, 0.75f}, hand);
  // The rope-cut effects read the registry when they start, so they come after it.
  e.CreateObject("FXController", scene)->AddComponent<FXController>();
  return obj;
}
