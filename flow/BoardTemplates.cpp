#include "flow/BoardTemplates.h"

#include "board/Pointer.h"
#include "board/Rope.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics2D.h"
#include "engine/PhysicsComponents.h"
#include "engine/Renderers.h"
#include "flow/GameHooks.h"
#include "flow/PrefabManager.h"
#include "rope_view/BezierRopeTemplate.h"
#include "rope_view/FXController.h"
#include "rope_view/Indicator.h"
#include "rope_view/RopeCord.h"
#include "rope_view/RopeEnd.h"

namespace {
// Each effect in a few lines: emission, sizes, colours, then motion and limits.
// Short cream fibres spraying from the crossing point and dropping away.
const engine::ParticleSettings kRopeCut{
    .rate = 70, .burst = 18, .lifetimeMin = 0.3f, .lifetimeMax = 0.6f, .speedMin = 1.2f, .speedMax = 3.2f,
    .startSize = 0.2f, .endSize = 0.04f, .sizeJitterMin = 0.5f,
    .startColor = {1, 0.96f, 0.86f, 1}, .endColor = {0.95f, 0.55f, 0.40f, 0},
    .gravity = {0, -5}, .drag = 1.5f, .maxParticles = 120, .seed = 7};
// Golden stars popping up all over the board and drifting upwards as they shrink.
const engine::ParticleSettings kSparkles{
    .rate = 22, .burst = 28, .lifetimeMin = 0.7f, .lifetimeMax = 1.5f, .speedMin = 0.15f, .speedMax = 0.6f,
    .directionDeg = 90, .spreadDeg = 140, .box = {2.5f, 4.4f},
    .startSize = 0.85f, .endSize = 0.1f, .sizeJitterMin = 0.4f,
    .startColor = {1, 0.88f, 0.50f, 1}, .endColor = {1, 0.97f, 0.85f, 0},
    .maxParticles = 160, .duration = 2.5f, .seed = 11};

/// A particle system drawing small discs, or the game's sprite `file` where there is one.
void AddParticles(engine::SceneObject& root, const engine::ParticleSettings& settings, const char* file,
                  const char* layer, int order, bool playOnCreate) {
  auto* ps = root.AddComponent<engine::ParticleSystem>();
  ps->settings = settings;
  engine::ShapeDesc dot;
  dot.kind = engine::ShapeKind::Disc;
  dot.pixels = 32;
  ps->sprite = file ? PrefabManager::GameSprite(file, {1, 1}, dot) : engine::Sprite::Shape(dot);
  ps->sortingLayer = layer;
  ps->sortingOrder = order;
  ps->playOnCreate = playOnCreate;
}
}  // namespace

void RegisterBoardTemplates(engine::Engine& e) {
  InstallFlowHooks();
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
  t.Register("Sparkles", [](engine::SceneObject& root) { AddParticles(root, kSparkles, "sparkle.png", "UI", 20, true); });
  t.Register("RopeCutParticle",
             [](engine::SceneObject& root) { AddParticles(root, kRopeCut, nullptr, "Rope", 8, false); });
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
  InstallFlowHooks();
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
