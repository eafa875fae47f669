#include "rope_view/BezierRopeTemplate.h"

#include <string>

#include "engine/Engine.h"
#include "engine/PhysicsComponents.h"
#include "engine/Renderers.h"
#include "rope_view/BezierControlPoint.h"
#include "rope_view/BezierHandle.h"
#include "rope_view/BezierRope.h"

namespace {
// Cream reads well on the dark board and apart from the golden pegs.
constexpr engine::Color kRopeColor{0.96f, 0.91f, 0.80f, 1};
// The ends are heavy next to the handle, so a cut piece falls as one.
constexpr float kEndMass = 1;
constexpr float kHandleMass = 0.05f;
// Enough gravity for a slight sag of slack rope without pulling taut pieces out of line.
constexpr float kHandleGravityScale = 0.4f;
// The springs only damp along their own line; drag calms the sideways swing.
constexpr float kHandleDrag = 2;

engine::SceneObject* Child(engine::SceneObject& root, const std::string& name) {
  engine::SceneObject* o = root.GetEngine().CreateObject(name, root.GetScene());
  o->SetParent(&root, false);
  return o;
}

BezierControlPoint* AddEnd(engine::SceneObject& root, const std::string& name) {
  engine::SceneObject* o = Child(root, name);
  auto* body = o->AddComponent<engine::Rigidbody2D>();
  body->bodyType = engine::BodyType::Kinematic;
  body->mass = kEndMass;
  body->fixedRotation = true;
  return o->AddComponent<BezierControlPoint>();
}
}  // namespace

void BuildBezierRopeTemplate(engine::SceneObject& root) {
  // Objects made inside one scope start together, so every field below is in
  // place before the components' OnCreate runs.
  engine::Engine::BuildScope scope(root.GetEngine());
  auto* line = root.AddComponent<engine::LineRenderer>();
  line->color = kRopeColor;
  auto* rope = root.AddComponent<BezierRope>();

  rope->ControlPoints[0] = AddEnd(root, "ControlPoint0");
  rope->ControlPoints[1] = AddEnd(root, "ControlPoint1");

  engine::SceneObject* handleObj = Child(root, "Handle");
  auto* body = handleObj->AddComponent<engine::Rigidbody2D>();
  body->bodyType = engine::BodyType::Dynamic;
  body->mass = kHandleMass;
  body->gravityScale = kHandleGravityScale;
  body->linearDrag = kHandleDrag;
  body->fixedRotation = true;
  for (BezierControlPoint* end : rope->ControlPoints) {
    auto* spring = handleObj->AddComponent<engine::SpringJoint2D>();
    spring->connectedBody = end->Body();
    spring->distance = 0.5f;
  }
  rope->Handle = handleObj->AddComponent<BezierHandle>();
}
