#include "rope_view/BezierRopeTemplate.h"

#include "engine/SceneObject.h"
#include "rope_view/BezierRope.h"

void BuildBezierRopeTemplate(engine::SceneObject& root) { root.AddComponent<BezierRope>(); }
