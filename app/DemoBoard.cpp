#include "app/DemoBoard.h"

#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/Renderers.h"
#include "engine/Time.h"
#include "rope_view/PhysicsRope.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr float kPi = 3.14159265f;
const Color kBackground{0.08f, 0.10f, 0.18f, 1};
const Color kPeg{0.96f, 0.78f, 0.38f, 1};
const Color kFirstPeg{0.45f, 0.85f, 0.75f, 1};
const Color kRing{1, 1, 1, 0.85f};
const Color kWall{0.36f, 0.42f, 0.58f, 1};
const Color kRope{0.94f, 0.36f, 0.32f, 1};

struct Peg {
  Vec2 c;
  float r;
};

engine::SpriteRenderer* AddSprite(engine::Engine& e, engine::Scene& s, const char* name, Vec3 pos,
                                  engine::ShapeDesc shape, Vec2 size, Color color, int order) {
  engine::SceneObject* o = e.CreateObject(name, &s);
  o->SetPosition(pos);
  auto* r = o->AddComponent<engine::SpriteRenderer>();
  r->sprite = engine::Sprite::Shape(shape, size);
  r->color = color;
  r->sortingOrder = order;
  return r;
}

void AddPeg(engine::Engine& e, engine::Scene& s, const char* name, Peg p, Color color) {
  engine::ShapeDesc disc{engine::ShapeKind::Disc, 256};
  engine::ShapeDesc ring{engine::ShapeKind::Ring, 256, 0.12f};
  AddSprite(e, s, name, {p.c.x, p.c.y, 0}, disc, {2 * p.r, 2 * p.r}, color, 0);
  AddSprite(e, s, "Ring", {p.c.x, p.c.y, 0}, ring, {2 * p.r * 1.25f, 2 * p.r * 1.25f}, kRing, 1);
}

// Outer common tangent for a rope winding clockwise from a to b: the rope
// leaves a at from and reaches b at to.
void OuterTangent(Peg a, Peg b, Vec2& from, Vec2& to) {
  Vec2 d = b.c - a.c;
  float len = d.Length();
  Vec2 v = d / len;
  float c = (a.r - b.r) / len, h = std::sqrt(std::fmax(0.f, 1 - c * c));
  Vec2 n{v.x * c - h * v.y, v.y * c + h * v.x};
  from = a.c + n * a.r;
  to = b.c + n * b.r;
}

// Points on a clockwise arc of peg p from angle a0 down to a1.
void ClockwiseArc(Peg p, float a0, float a1, std::vector<Vec3>& out) {
  while (a1 > a0) a1 -= 2 * kPi;
  int steps = std::max(2, static_cast<int>((a0 - a1) / 0.15f));
  for (int i = 0; i <= steps; ++i) {
    float a = a0 + (a1 - a0) * i / steps;
    out.push_back({p.c.x + p.r * std::cos(a), p.c.y + p.r * std::sin(a), 0});
  }
}

float AngleOf(Peg p, Vec2 q) { return std::atan2(q.y - p.c.y, q.x - p.c.x); }

// Where a clockwise rope leaves p towards the free end f.
Vec2 LeavingPoint(Peg p, Vec2 f) {
  Vec2 d = f - p.c;
  float l = d.Length(), turn = std::acos(p.r / l), a = std::atan2(d.y, d.x) + turn;
  return p.c + Vec2{std::cos(a), std::sin(a)} * p.r;
}

// Swings the physics rope's end to and fro along the bottom, so the chain bends,
// grows and shrinks.
class SwingingRopeEnd : public engine::Component {
 public:
  Vec2 start, centre;
  float reach = 0.7f, speed = 0.9f;
  void OnStart() override {
    if (auto* rope = GetComponent<PhysicsRope>()) {
      rope->SetRopeStart(start);
      rope->SetRopeEnd(centre);
      rope->CreateRope();
    }
  }
  void OnUpdate() override {
    if (auto* rope = GetComponent<PhysicsRope>())
      rope->SetRopeEnd(centre + Vec2{reach * std::sin(speed * static_cast<float>(engine::Time::Now())), 0});
  }
};

void AddPhysicsRope(engine::Engine& e, engine::Scene& s) {
  engine::SceneObject* o = e.CreateObject("PhysicsRope", &s);
  auto* line = o->AddComponent<engine::LineRenderer>();
  line->widthMultiplier = 0.09f;
  line->numCornerVertices = 4;
  line->numCapVertices = 4;
  // Behind the pegs: a hanging cord in the backdrop, not part of the puzzle.
  line->color = {0.80f, 0.76f, 0.68f, 0.75f};
  line->sortingOrder = -1;
  o->AddComponent<PhysicsRope>();
  auto* swing = o->AddComponent<SwingingRopeEnd>();
  swing->start = {-2.7f, 5.4f};
  swing->centre = {2.0f, -5.4f};
}

}  // namespace

void BuildDemoBoard(engine::Engine& e, engine::Scene& s) {
  engine::SceneObject* camObj = e.CreateObject("Main Camera", &s);
  camObj->SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->orthographicSize = 5;
  cam->background = kBackground;

  Peg first{{-1.1f, 2.7f}, 0.55f}, second{{1.3f, 0.9f}, 0.5f}, third{{-0.7f, -1.3f}, 0.65f};
  Peg spare{{1.4f, 3.4f}, 0.4f};
  Vec2 end{-2.1f, 0.2f};

  engine::ShapeDesc wall{engine::ShapeKind::RoundedRectangle, 512, 0.15f, 0.35f};
  wall.heightPixels = 96;
  AddSprite(e, s, "Wall", {0.9f, -3.6f, 0}, wall, {2.6f, 0.48f}, kWall, 0);

  AddPeg(e, s, "First", first, kFirstPeg);
  AddPeg(e, s, "Second", second, kPeg);
  AddPeg(e, s, "Third", third, kPeg);
  AddPeg(e, s, "Spare", spare, kPeg);

  // The rope: a little of the first peg, across to the second, round it, on to
  // the third, round that, then a slack curve to the free end.
  std::vector<Vec3> rope;
  Vec2 a1, b1, b2, c1;
  OuterTangent(first, second, a1, b1);
  OuterTangent(second, third, b2, c1);
  ClockwiseArc(first, AngleOf(first, a1) + 1.2f, AngleOf(first, a1), rope);
  ClockwiseArc(second, AngleOf(second, b1), AngleOf(second, b2), rope);
  Vec2 leave = LeavingPoint(third, end);
  ClockwiseArc(third, AngleOf(third, c1), AngleOf(third, leave), rope);
  Vec2 mid = (leave + end) * 0.5f + Vec2{-0.35f, -0.25f};
  for (int i = 1; i <= 24; ++i) {
    float t = i / 24.0f, u = 1 - t;
    Vec2 p = leave * (u * u) + mid * (2 * u * t) + end * (t * t);
    rope.push_back({p.x, p.y, 0});
  }
  engine::SceneObject* ropeObj = e.CreateObject("Rope", &s);
  auto* line = ropeObj->AddComponent<engine::LineRenderer>();
  line->SetPositions(rope);
  line->widthMultiplier = 0.14f;
  line->numCornerVertices = 4;
  line->numCapVertices = 6;
  line->color = kRope;
  line->sortingOrder = 2;

  engine::ShapeDesc knob{engine::ShapeKind::Disc, 128};
  AddSprite(e, s, "Rope End", {end.x, end.y, 0}, knob, {0.34f, 0.34f}, kRope, 3);
  AddSprite(e, s, "Rope End Ring", {end.x, end.y, 0}, engine::ShapeDesc{engine::ShapeKind::Ring, 128, 0.2f},
            {0.6f, 0.6f}, kRing, 3);

  AddPhysicsRope(e, s);
}

void AddDemoScene(engine::SceneList& scenes) { scenes.AddNamed("Demo", BuildDemoBoard); }
