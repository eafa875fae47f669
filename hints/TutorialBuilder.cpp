#include "hints/TutorialBuilder.h"

#include "board/Circle.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "flow/PrefabManager.h"
#include "hints/TutorialArrow.h"
#include "hints/TutorialHand.h"

namespace {

// A warm cream, lighter than the rope, so the hand reads as a friendly hand, not a peg.
const engine::Color kHandTint{1.0f, 0.95f, 0.86f, 0};
const engine::Color kArrowTint{0.96f, 0.91f, 0.80f, 0.5f};
// The fingertip sits at the top centre of the hand picture, 4 % in.
constexpr float kFingertipFromCentre = kTutorialHandSize * (0.5f - 0.04f);
// The tutorial hand points at the rope end from below and a little right, never over it.
constexpr engine::Vec2 kBesideRopeEnd{0.08f, -0.28f};
// The arrow's arc, in the picture: centred 8 % below the middle, radius 36 % of the side.
constexpr float kArcCentreBelow = 0.08f, kArcRadius = 0.36f;
// Space between the first circle's rim and the arrow.
constexpr float kArrowGap = 0.35f;

engine::SceneObject* Child(engine::Engine& e, engine::Scene& scene, engine::SceneObject* parent, const std::string& name,
                           engine::Vec2 local) {
  engine::SceneObject* o = e.CreateObject(name, &scene);
  if (parent) o->SetParent(parent, false);
  o->SetLocalPosition({local.x, local.y, 0});
  return o;
}

// A hand picture whose fingertip is at its parent's origin shifted by `tip`.
engine::SpriteRenderer* HandPicture(engine::Engine& e, engine::Scene& scene, engine::SceneObject* parent, engine::Vec2 tip) {
  engine::SceneObject* o = Child(e, scene, parent, "HandSprite", {tip.x, tip.y - kFingertipFromCentre});
  auto* s = o->AddComponent<engine::SpriteRenderer>();
  engine::ShapeDesc disc;
  disc.kind = engine::ShapeKind::Disc;
  s->sprite = PrefabManager::GameSprite("hand.png", {kTutorialHandSize, kTutorialHandSize}, disc);
  s->color = kHandTint;
  s->sortingLayer = "UI";
  s->sortingOrder = 10;
  auto* size = o->AddComponent<TutorialHandSize>();
  size->Tip = tip;
  size->FingertipFromCentre = kFingertipFromCentre;
  return s;
}

Geometry::Circle* Find(const std::map<std::string, Geometry::Circle*>& circles, const std::string& name) {
  auto it = circles.find(name);
  return it == circles.end() ? nullptr : it->second;
}

}  // namespace

void BuildTutorials(engine::Engine& e, engine::Scene& scene, const LevelData& level,
                    const std::map<std::string, Geometry::Circle*>& circles) {
  Geometry::Circle* first = nullptr;
  float firstRadius = 0.5f;
  for (const CircleData& c : level.circles)
    if (c.first) {
      first = Find(circles, c.name);
      firstRadius = c.radius;
    }
  for (const TutorialData& t : level.tutorials) {
    if (t.component == "TutorialHand") {
      engine::SceneObject* root = Child(e, scene, nullptr, "TutorialHand", {});
      HandPicture(e, scene, root, kBesideRopeEnd);
      root->AddComponent<TutorialHand>()->_nextCircle = Find(circles, t.circle);
    } else if (t.component == "MovingTutorialHand" || t.component == "NextMovingTutorialHand") {
      engine::SceneObject* root = Child(e, scene, nullptr, t.component, {});
      engine::SceneObject* pivot = Child(e, scene, root, "Pivot", t.pivot);
      engine::SceneObject* hand = Child(e, scene, pivot, "Hand", t.position - t.pivot);
      engine::SpriteRenderer* picture = HandPicture(e, scene, hand, {0, 0});
      MovingTutorialHand* m = nullptr;
      if (t.component == "NextMovingTutorialHand") {
        auto* n = root->AddComponent<NextMovingTutorialHand>();
        n->_previousCircle = Find(circles, t.previous);
        m = n;
      } else {
        m = root->AddComponent<MovingTutorialHand>();
      }
      m->Pivot = pivot;
      m->HandSprite = picture;
      m->_circle = Find(circles, t.circle);
      m->_firstCircle = first;
    } else if (t.component == "TutorialArrow") {
      float side = (firstRadius + kArrowGap) / kArcRadius;
      engine::SceneObject* root = Child(e, scene, nullptr, "TutorialArrow", t.position);
      engine::SceneObject* pic = Child(e, scene, root, "ArrowSprite", {0, kArcCentreBelow * side});
      auto* s = pic->AddComponent<engine::SpriteRenderer>();
      engine::ShapeDesc ring;
      ring.kind = engine::ShapeKind::Ring;
      s->sprite = PrefabManager::GameSprite("arrow.png", {side, side}, ring);
      s->color = kArrowTint;
      s->sortingLayer = "UI";
      s->sortingOrder = 9;
      auto* arrow = root->AddComponent<TutorialArrow>();
      arrow->ArrowSprite = s;
      arrow->_firstCircle = first;
    } else if (t.component == "ArrowTutorialHand") {
      engine::SceneObject* root = Child(e, scene, nullptr, "ArrowTutorialHand", t.position);
      HandPicture(e, scene, root, {0, 0});
      root->AddComponent<ArrowTutorialHand>()->_firstCircle = first;
    }
  }
}
