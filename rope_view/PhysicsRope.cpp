#include "rope_view/PhysicsRope.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/PhysicsComponents.h"
#include "engine/Renderers.h"

namespace {
using engine::Vec2;

constexpr float kPartMass = 0.5f;
constexpr float kPartGravityScale = 0.3f;

float Distance(Vec2 a, Vec2 b) { return (b - a).Length(); }

// Unit vector from a towards b; `fallback` when they coincide.
Vec2 Towards(Vec2 a, Vec2 b, Vec2 fallback) {
  Vec2 d = b - a;
  float len = d.Length();
  return len > 1e-6f ? d / len : fallback;
}

Vec2 Bezier(const Vec2* p, int order, float t) {
  // Bernstein weights of orders 2 to 4.
  float u = 1 - t;
  Vec2 out;
  if (order == 2) {
    out = p[0] * (u * u) + p[1] * (2 * t * u) + p[2] * (t * t);
  } else if (order == 3) {
    out = p[0] * (u * u * u) + p[1] * (3 * t * u * u) + p[2] * (3 * t * t * u) + p[3] * (t * t * t);
  } else {
    out = p[0] * (u * u * u * u) + p[1] * (4 * t * u * u * u) + p[2] * (6 * t * t * u * u) + p[3] * (4 * t * t * t * u) +
          p[4] * (t * t * t * t);
  }
  return out;
}
}  // namespace

void PhysicsRope::OnCreate() { _lineRenderer = GetComponent<engine::LineRenderer>(); }

void PhysicsRope::OnDestroy() {
  // The parts are children and go with the object; only the lists are left.
  _ropeParts.clear();
  _ropeActive = false;
}

void PhysicsRope::SetRopeStart(Vec2 p) {
  _ropeStart = p;
  if (_ropeActive && !_ropeParts.empty() && _ropeParts.front())
    _ropeParts.front()->SetPosition({p.x, p.y, 0});
}

void PhysicsRope::SetRopeEnd(Vec2 p) {
  _ropeEnd = p;
  if (_ropeActive) AdjustChain();
}

Vec2 PhysicsRope::PartPosition(size_t i) const {
  engine::SceneObject* o = i < _ropeParts.size() ? _ropeParts[i].get() : nullptr;
  return o ? o->Position().xy() : Vec2{};
}

engine::SceneObject* PhysicsRope::EndAnchorConnection() const {
  engine::SceneObject* end = _endAnchor.get();
  auto* spring = end ? end->GetComponent<engine::SpringJoint2D>() : nullptr;
  engine::Rigidbody2D* body = spring ? spring->connectedBody.get() : nullptr;
  return body ? body->Owner() : nullptr;
}

void PhysicsRope::CreateRope() {
  if (_ropeActive) return;
  engine::Engine& e = GetEngine();
  // Bodies take their settings when they are made: the scope holds that back until they are set.
  engine::Engine::BuildScope scope(e);
  engine::SceneObject* start = e.CreateObject("PhysicsRopeStart", GetScene());
  start->SetParent(Owner(), false);
  start->SetPosition({_ropeStart.x, _ropeStart.y, 0});
  auto* sb = start->AddComponent<engine::Rigidbody2D>();
  sb->bodyType = engine::BodyType::Kinematic;
  sb->gravityScale = 0;
  _ropeParts.clear();
  _ropeParts.emplace_back(start);

  engine::SceneObject* end = e.CreateObject("PhysicsRopeEnd", GetScene());
  end->SetParent(Owner(), false);
  end->SetPosition({_ropeEnd.x, _ropeEnd.y, 0});
  auto* eb = end->AddComponent<engine::Rigidbody2D>();
  eb->bodyType = engine::BodyType::Kinematic;
  eb->gravityScale = 0;
  auto* spring = end->AddComponent<engine::SpringJoint2D>();
  spring->SetSpring(kEndSpringDistance, 1, kSpringFrequency);
  _endAnchor = end;
  _ropeActive = true;
}

void PhysicsRope::DestroyRope() {
  engine::Engine& e = GetEngine();
  for (auto& part : _ropeParts)
    if (part) e.Destroy(part.get());
  if (_endAnchor) e.Destroy(_endAnchor.get());
  _ropeParts.clear();
  _endAnchor = nullptr;
  _lineRendererPositions.clear();
  if (_lineRenderer) _lineRenderer->positions.clear();
  _ropeActive = false;
}

engine::SceneObject* PhysicsRope::MakePart(const std::string& name, Vec2 at, engine::SceneObject* previous) {
  engine::SceneObject* part = nullptr;
  engine::SpringJoint2D* spring = nullptr;
  {
    engine::Engine::BuildScope scope(GetEngine());
    part = GetEngine().CreateObject(name, GetScene());
    part->SetParent(Owner(), false);
    part->SetPosition({at.x, at.y, 0});
    auto* body = part->AddComponent<engine::Rigidbody2D>();
    body->bodyType = engine::BodyType::Dynamic;
    body->mass = kPartMass;
    body->gravityScale = kPartGravityScale;
    body->angularDrag = 0;
    part->AddComponent<engine::CircleCollider2D>();
    spring = part->AddComponent<engine::SpringJoint2D>();
    spring->SetSpring(ROPE_PHYSICS_ACCURACY, 1, kSpringFrequency);
  }
  spring->Connect(previous ? previous->GetComponent<engine::Rigidbody2D>() : nullptr);
  return part;
}

void PhysicsRope::AddRopePart() {
  Vec2 last = PartPosition(_ropeParts.size() - 1);
  Vec2 dir = Towards(last, _ropeEnd, Towards(_ropeStart, _ropeEnd, {1, 0}));
  engine::SceneObject* part =
      MakePart("RopePart_" + std::to_string(_ropeParts.size()), last + dir * ROPE_PHYSICS_ACCURACY, _ropeParts.back().get());
  if (auto* spring = _endAnchor ? _endAnchor->GetComponent<engine::SpringJoint2D>() : nullptr)
    spring->Connect(part->GetComponent<engine::Rigidbody2D>());
  _ropeParts.emplace_back(part);
}

void PhysicsRope::InsertPart(size_t index) {
  Vec2 a = PartPosition(index), b = PartPosition(index + 1);
  // With the end sitting on the next part there is no direction towards it:
  // lean towards the next part instead of making a body at NaN.
  Vec2 dir = Towards(b, _ropeEnd, Towards(a, b, {1, 0}));
  engine::SceneObject* part = MakePart("RopePart_" + std::to_string(_ropeParts.size()) + "_inserted",
                                       a + dir * ROPE_PHYSICS_ACCURACY, _ropeParts[index].get());
  if (auto* spring = _ropeParts[index + 1] ? _ropeParts[index + 1]->GetComponent<engine::SpringJoint2D>() : nullptr)
    spring->Connect(part->GetComponent<engine::Rigidbody2D>());
  _ropeParts.insert(_ropeParts.begin() + static_cast<long>(index) + 1, engine::Ref<engine::SceneObject>(part));
}

void PhysicsRope::RemoveRopePart() {
  if (_ropeParts.size() < 2) return;  // the start anchor stays
  engine::Ref<engine::SceneObject> last = _ropeParts.back();
  _ropeParts.pop_back();
  if (auto* spring = _endAnchor ? _endAnchor->GetComponent<engine::SpringJoint2D>() : nullptr)
    spring->Connect(_ropeParts.back() ? _ropeParts.back()->GetComponent<engine::Rigidbody2D>() : nullptr);
  if (last) GetEngine().Destroy(last.get());
}

void PhysicsRope::AdjustChain() {
  if (!_ropeActive || _ropeParts.empty()) return;
  // 1. Each pair from (1, 2) on is looked at once; a part inserted into a pair
  //    is stepped over, so the loop ends however the parts lie.
  for (size_t i = 1; i + 1 < _ropeParts.size(); ++i) {
    if (Distance(PartPosition(i), PartPosition(i + 1)) > kInsertDistance) {
      InsertPart(i);
      ++i;
    }
  }
  // 2. At most one part appended towards a far end.
  if (Distance(_ropeEnd, PartPosition(_ropeParts.size() - 1)) > kInsertDistance) AddRopePart();
  // 3. At most one part removed when the chain is far too long for the span.
  float span = Distance(_ropeStart, _ropeEnd);
  if (span - ROPE_PHYSICS_ACCURACY * static_cast<float>(_ropeParts.size()) < kRemoveSlack) RemoveRopePart();
}

void PhysicsRope::OnFixedUpdate() {
  if (_ropeActive) AdjustChain();
}

bool PhysicsRope::IsLine(Vec2 p1, Vec2 p2, Vec2 p3) {
  Vec2 u = p2 - p1, v = p2 - p3;
  float lu = u.Length(), lv = v.Length();
  // A repeated point bends nothing.
  if (lu < 1e-6f || lv < 1e-6f) return true;
  float c = std::fmax(-1.f, std::fmin(1.f, (u.x * v.x + u.y * v.y) / (lu * lv)));
  float d = 180 - std::acos(c) * engine::kRad2Deg;
  return d <= 5 || d >= 175;
}

void PhysicsRope::AddPoint(Vec2 p) {
  // A curve ends on the point the next step starts from: keep it once, so the
  // polyline never has a segment of zero length.
  if (!_lineRendererPositions.empty() && Distance(_lineRendererPositions.back(), p) < kSamePoint) return;
  _lineRendererPositions.push_back(p);
}

void PhysicsRope::BezierifyRope() {
  _lineRendererPositions.clear();
  std::vector<Vec2> p;
  for (size_t i = 0; i < _ropeParts.size(); ++i) p.push_back(PartPosition(i));
  int n = static_cast<int>(p.size());
  int a = 0;
  auto curve = [&](int order) {
    for (int k = 0; k <= BEZIER_POINT_COUNT; ++k)
      AddPoint(Bezier(&p[a], order, static_cast<float>(k) / BEZIER_POINT_COUNT));
  };
  while (a < n - 4) {
    if (IsLine(p[a], p[a + 1], p[a + 2])) {
      AddPoint(p[a]);
      a += 1;
    } else if (IsLine(p[a + 1], p[a + 2], p[a + 3])) {
      curve(2);
      a += 2;
    } else if (IsLine(p[a + 2], p[a + 3], p[a + 4])) {
      curve(3);
      a += 3;
    } else {
      curve(4);
      a += 4;
    }
  }
  if (n > 0) AddPoint(p[n - 1]);
  if (_endAnchor) AddPoint(_endAnchor->Position().xy());
}

void PhysicsRope::OnUpdate() {
  if (!_ropeActive) return;
  if (_endAnchor) _endAnchor->SetPosition({_ropeEnd.x, _ropeEnd.y, 0});
  BezierifyRope();
  if (_lineRenderer) {
    _lineRenderer->positions.clear();
    for (Vec2 q : _lineRendererPositions) _lineRenderer->positions.push_back({q.x, q.y, 0});
  }
}
