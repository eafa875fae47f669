#include "rope_view/FXController.h"

// The effects come with their own work; the board already calls these points.
void FXController::Intersect(engine::Vec2) {}
void FXController::Disintersect() {}
void FXController::CreateRopeCut(engine::Vec2, engine::Vec2, engine::Vec2) {}
