// Cost of the geometry queries the board step calls many times per frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "geometry/CircleShape.h"
#include "geometry/Geometry.h"

using Geometry::Line;
using Geometry::Point;
using G = Geometry::Geometry;

namespace {

/// A peg with a fixed centre whose wrapped arc is the upper half.
class BenchCircle : public Geometry::CircleShape {
 public:
  Point Center{0.5f, -0.25f};
  float Radius = 1.2f;
  Line Outer{Point(0.5f, 0.95f), Point(100, 0.95f)};
  Line Inner{Point(0.5f, -1.45f), Point(100, -1.45f)};
  const Point& ShapeCenter() const override { return Center; }
  float ShapeRadius() const override { return Radius; }
  bool ShapeIsClockwise() const override { return true; }
  const Line& ShapeOuterTangentToInfinity() const override { return Outer; }
  const Line& ShapeInnerTangentToInfinity() const override { return Inner; }
  bool IntersectionIsInBounds(const Point& p) override { return p.Y >= Center.Y; }
};

// A power of two, so that cycling through the inputs is a mask, not a division.
constexpr size_t kCount = 64;

/// A ring of segments around the board, some crossing the peg and each other, some not.
std::vector<Line> Segments() {
  std::vector<Line> lines;
  for (size_t i = 0; i < kCount; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / kCount;
    float r = 0.5f + 2.5f * static_cast<float>(i % 7) / 7.f;
    lines.emplace_back(Point(r * std::cos(a), r * std::sin(a)), Point(-2.f * std::sin(a * 3), 2.f * std::cos(a)));
  }
  return lines;
}

void BM_SegmentIntersection(benchmark::State& state) {
  std::vector<Line> lines = Segments();
  size_t i = 0;
  for (auto _ : state) {
    Point hit = G::Intersection(lines[i & (kCount - 1)], lines[(i * 7 + 3) & (kCount - 1)]);
    benchmark::DoNotOptimize(hit);
    ++i;
  }
}
BENCHMARK(BM_SegmentIntersection);

void BM_LineSegmentCircleIntersections(benchmark::State& state) {
  std::vector<Line> lines = Segments();
  BenchCircle c;
  size_t i = 0;
  for (auto _ : state) {
    std::array<Point, 2> r = G::LineSegmentCircleIntersections(c, c.Center, c.Radius, lines[i & (kCount - 1)]);
    benchmark::DoNotOptimize(r);
    ++i;
  }
}
BENCHMARK(BM_LineSegmentCircleIntersections);

void BM_FarthestIntersection(benchmark::State& state) {
  std::vector<Line> lines = Segments();
  BenchCircle c;
  size_t i = 0;
  for (auto _ : state) {
    const Line& l = lines[i & (kCount - 1)];
    Point p = G::FarthestIntersection(c, c.Center, c.Radius, *l.P1, *l.P2);
    benchmark::DoNotOptimize(p);
    ++i;
  }
}
BENCHMARK(BM_FarthestIntersection);

void BM_SetLineToInfinity(benchmark::State& state) {
  std::vector<Line> lines = Segments();
  Line ray;
  size_t i = 0;
  for (auto _ : state) {
    const Line& tangent = lines[i & (kCount - 1)];
    G::SetLineToInfinity(ray, tangent, *tangent.P2);
    benchmark::DoNotOptimize(ray.P2->X);
    ++i;
  }
}
BENCHMARK(BM_SetLineToInfinity);

void BM_ArcAngle(benchmark::State& state) {
  std::vector<Line> lines = Segments();
  BenchCircle c;
  size_t i = 0;
  for (auto _ : state) {
    const Line& l = lines[i & (kCount - 1)];
    float arc = G::SignedArcAngle(c, *l.P1, *l.P2);
    benchmark::DoNotOptimize(arc);
    ++i;
  }
}
BENCHMARK(BM_ArcAngle);

}  // namespace
