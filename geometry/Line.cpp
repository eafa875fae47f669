/*
 * Builds lines on newly allocated points and rewrites them in place. The SetLine overloads all end
 * in the one taking four floats, which writes through the existing points, so anyone holding an
 * end sees the change. The parameters arrive by value, which lets a line be set from its own ends.
 */
#include "geometry/Line.h"

#include <cmath>

namespace Geometry {

Line::Line() : P1(std::make_shared<Point>(0.f, 0.f)), P2(std::make_shared<Point>(0.f, 0.f)) {}

Line::Line(const Point& p1, const Point& p2)
    : P1(std::make_shared<Point>(Point::Copy(p1))), P2(std::make_shared<Point>(Point::Copy(p2))) {}

Line::Line(const Line& l) : Line(*l.P1, *l.P2) {}

float Line::Angle() const { return std::atan2(P2->Y - P1->Y, P2->X - P1->X); }

float Line::Length() const {
  float dx = P1->X - P2->X, dy = P1->Y - P2->Y;
  return std::sqrt(dx * dx + dy * dy);
}

float Line::Slope() const { return Angle() * engine::kRad2Deg; }

// From (0, 0) to (2, 4), y = 1 gives x = 0.5.
float Line::GetX(float y) const { return P1->X + (P2->X - P1->X) * (y - P1->Y) / (P2->Y - P1->Y); }

float Line::GetY(float x) const { return P1->Y + (P2->Y - P1->Y) * (x - P1->X) / (P2->X - P1->X); }

void Line::SetLine(float x1, float y1, float x2, float y2) {
  P1->SetPoint(x1, y1);
  P2->SetPoint(x2, y2);
}

// Read both sources before writing: callers may pass this line's own points, swapped.
void Line::SetLine(const Point& p1, const Point& p2) { SetLine(p1.X, p1.Y, p2.X, p2.Y); }

void Line::SetLine(const Line& l) { SetLine(*l.P1, *l.P2); }

}  // namespace Geometry
