// Builds the rope-curve template: the curve component with its polyline, two
// end control points and the spring-hung handle.
#pragma once

namespace engine {
class SceneObject;
}

void BuildBezierRopeTemplate(engine::SceneObject& root);
