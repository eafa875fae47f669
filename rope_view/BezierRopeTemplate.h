// Builds the rope-curve template: the curve component with its polyline, two
// end control points and the spring-hung handle.
#pragma once

namespace engine {
class SceneObject;
}

/// Fills root with a BezierRope and its LineRenderer, the children "ControlPoint0"
/// and "ControlPoint1" (kinematic bodies) and "Handle" (a light dynamic body on two
/// springs, one to each end).
void BuildBezierRopeTemplate(engine::SceneObject& root);
