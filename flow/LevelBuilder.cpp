#include "flow/LevelBuilder.h"

#include <cmath>
#include <map>
#include <set>

#include "board/Circle.h"
#include "board/CirclesParent.h"
#include "board/Wall.h"
#include "board/WallsParent.h"
#include "engine/Camera.h"
#include "flow/CameraScaler.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PhysicsComponents.h"
#include "engine/Renderers.h"
#include "flow/FlowHooks.h"
#include "flow/MultiSceneController.h"
#include "flow/PegLook.h"
#include "flow/PrefabManager.h"
#include "rope_view/CircleAura.h"

namespace {

const engine::Color kBackground{0.09f, 0.10f, 0.16f, 1};
// Clear until a wrap lights it; the peg's look gives it a shade of the peg's colour.
const engine::Color kHighlight{1, 1, 1, 0};
const engine::Color kWall{0.30f, 0.34f, 0.46f, 1};
const engine::Color kAura{1, 0.95f, 0.80f, 0.9f};

engine::Sprite Shape(engine::ShapeKind kind, engine::Vec2 size = {1, 1}, float ring = 0.15f) {
  engine::ShapeDesc d;
  d.kind = kind;
  d.ringThickness = ring;
  return engine::Sprite::Shape(d, size);
}

// Parents with false as the second argument, then hands the object back unplaced; callers set its
// position or scale afterwards.
engine::SceneObject* Child(engine::Engine& e, engine::Scene& scene, engine::SceneObject* parent, const std::string& name) {
  engine::SceneObject* o = e.CreateObject(name, &scene);
  o->SetParent(parent, false);
  return o;
}

void BuildCircle(engine::Engine& e, engine::Scene& scene, engine::SceneObject* parent, const CircleData& data,
                 bool hasSiblings, std::map<std::string, Geometry::Circle*>& byName,
                 std::vector<Geometry::Circle*>& order) {
  engine::SceneObject* obj = Child(e, scene, parent, data.name);
  obj->SetPosition({data.x, data.y, 0});
  // Collider radius 0.5 at scale 2R: the circle reads its radius as scale x collider radius.
  obj->SetLocalScale({2 * data.radius, 2 * data.radius, 1});
  auto* sprite = obj->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = Shape(engine::ShapeKind::Disc);
  sprite->sortingLayer = "Circles";
  PegLook* look = PegLook::Dress(e, scene, obj, sprite, data.first, data.solid, hasSiblings);
  obj->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;

  engine::SceneObject* aura = Child(e, scene, obj, "Aura");
  auto* auraSprite = aura->AddComponent<engine::SpriteRenderer>();
  // The glow's brightest ring sits at 80 % of the image's radius: on the rim at scale 1.
  engine::ShapeDesc auraRing;
  auraRing.kind = engine::ShapeKind::Ring;
  auraRing.ringThickness = 0.12f;
  auraSprite->sprite = PrefabManager::GameSprite("aura.png", {1.25f, 1.25f}, auraRing);
  auraSprite->color = kAura;
  auraSprite->sortingLayer = "Circles";
  auraSprite->sortingOrder = 2;
  aura->AddComponent<CircleAura>();

  // The highlight overlay must stay the last sprite of the circle: a band just
  // inside the rim in a deeper shade of the peg (the look paints it), so the rope
  // stays the only cream line round a wrapped peg.
  engine::SceneObject* overlay = Child(e, scene, obj, "Highlight");
  overlay->SetLocalScale({0.98f, 0.98f, 1});
  auto* ring = overlay->AddComponent<engine::SpriteRenderer>();
  ring->sprite = Shape(engine::ShapeKind::Ring, {1, 1}, 0.16f);
  ring->color = kHighlight;
  ring->sortingLayer = "Circles";
  ring->sortingOrder = 1;
  look->rim = ring;
  look->Paint();

  auto* circle = obj->AddComponent<Geometry::Circle>();
  circle->IsFirstCircle = data.first;
  circle->IsSolid = data.solid;
  if (byName.count(data.name)) engine::Log::Warning("Two circles are named '" + data.name + "'");
  byName[data.name] = circle;
  order.push_back(circle);
}

// Derives a rotated rectangle from the corners: their average is the centre, the top edge gives
// width and angle, the left edge gives height. Corners (-1,1), (3,1), (-1,-1), (3,-1) give centre
// (1,0), size 4 x 2 and angle 0.
void BuildWall(engine::Engine& e, engine::Scene& scene, engine::SceneObject* parent, const WallData& data, int index) {
  const auto& c = data.corners;  // upper left, upper right, lower left, lower right
  engine::Vec2 center = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
  engine::Vec2 top = c[1] - c[0];
  engine::Vec2 side = c[0] - c[2];
  float angle = std::atan2(top.y, top.x) * engine::kRad2Deg;

  engine::SceneObject* obj = Child(e, scene, parent, data.name.empty() ? "Wall" + std::to_string(index) : data.name);
  obj->SetPosition({center.x, center.y, 0});
  obj->SetRotation(engine::Quat::Euler(0, 0, angle));
  auto* sprite = obj->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = Shape(engine::ShapeKind::Rectangle, {top.Length(), side.Length()});
  sprite->color = kWall;
  sprite->sortingLayer = "Walls";

  auto* wall = obj->AddComponent<Wall>();
  // Slots and names run in the same order as data.corners; changing one means changing all three.
  engine::SceneObject** slots[4] = {&wall->UpperLeftTransform, &wall->UpperRightTransform,
                                    &wall->LowerLeftTransform, &wall->LowerRightTransform};
  const char* names[4] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject* marker = Child(e, scene, obj, names[i]);
    // Markers take the corner coordinates as authored, not offsets from the wall's centre.
    marker->SetPosition({c[i].x, c[i].y, 0});
    *slots[i] = marker;
  }
}

}  // namespace

engine::Color LevelBackgroundColour() { return kBackground; }

void BuildLevelScene(engine::Engine& e, engine::Scene& scene, const LevelData& level) {
  engine::SetSortingLayers({"Background", "Default", "Walls", "Circles", "Rope", "UI"});
  engine::Engine::BuildScope scope(e);

  engine::SceneObject* camObj = e.CreateObject("Camera", &scene);
  camObj->SetPosition({level.cameraX, level.cameraY, -10});
  auto* cam = camObj->AddComponent<engine::Camera>();
  camObj->AddComponent<CameraScaler>();  // fitted to the screen when made
  cam->orthographicSize = level.cameraHalfHeight;
  cam->background = kBackground;

  engine::SceneObject* controllerObj = e.CreateObject("SceneController", &scene);
  auto* controller = controllerObj->AddComponent<MultiSceneController>();
  controller->IsNotLevel = false;
  controller->SceneCamera = cam;
  controller->LevelAchievements = level.achievements;
  controller->Par = level.par;

  engine::SceneObject* circlesObj = e.CreateObject("Circles", &scene);
  circlesObj->AddComponent<CirclesParent>();
  std::map<std::string, Geometry::Circle*> byName;
  std::vector<Geometry::Circle*> order;
  // A sibling pair is marked on both pegs, whichever of them names the other.
  std::set<std::string> inPairs;
  for (const auto& c : level.circles)
    for (const auto& s : c.siblings) {
      inPairs.insert(c.name);
      inPairs.insert(s);
    }
  for (const auto& c : level.circles) BuildCircle(e, scene, circlesObj, c, inPairs.count(c.name) > 0, byName, order);
  for (size_t i = 0; i < level.circles.size(); ++i)
    for (const auto& s : level.circles[i].siblings) {
      auto it = byName.find(s);
      if (it == byName.end())
        engine::Log::Warning("Circle '" + level.circles[i].name + "' names an unknown sibling '" + s + "'");
      else
        order[i]->Siblings.push_back(it->second);
    }

  FlowHooks::Call(FlowHooks::Get().buildTutorials, e, scene, level, byName);

  engine::SceneObject* wallsObj = e.CreateObject("Walls", &scene);
  wallsObj->AddComponent<WallsParent>();
  for (size_t i = 0; i < level.walls.size(); ++i) BuildWall(e, scene, wallsObj, level.walls[i], static_cast<int>(i));

  // Its hint lines are made in this scene and go with it.
  FlowHooks::Call(FlowHooks::Get().addHintLines, e, scene);
}
