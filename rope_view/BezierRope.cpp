#include "rope_view/BezierRope.h"

void BezierRope::InitRope(engine::Vec3, engine::Vec3) {}
void BezierRope::UpdateRope(engine::Vec3, engine::Vec3) {}
void BezierRope::UpdateAttachedRope(engine::Vec3, engine::Vec3) {}
void BezierRope::EnableRope() { IsActive = true; }
void BezierRope::DisableRope() { IsActive = false; }
