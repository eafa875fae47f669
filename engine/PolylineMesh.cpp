#include "engine/PolylineMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;
// Points closer than this to the previous one are repeats.
constexpr float kSamePoint = 1e-6f;
// Joints turning less than this (sine of the angle) are drawn straight.
constexpr float kStraight = 1e-5f;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }  // the "left" normal
Vec2 Normalized(Vec2 v) { return v / v.Length(); }
Vec2 Rotated(Vec2 v, float rad) {
  float c = std::cos(rad), s = std::sin(rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Builder {
  Color color;
  std::vector<Vertex2D>& verts;
  std::vector<int>& indices;
  int Add(Vec2 p, float u, float v) {
    verts.push_back({p, color, {u, v}});
    return static_cast<int>(verts.size()) - 1;
  }
  void Tri(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
  void Quad(int l0, int r0, int l1, int r1) {
    Tri(l0, r0, r1);
    Tri(l0, r1, l1);
  }
  // Half disc of `count` vertices from `l` round to `r`, turning `start` by `sign` * pi.
  void Cap(Vec2 p, Vec2 start, float h, float sign, int count, float u, int l, int r) {
    int prev = -1;
    for (int k = 1; k <= count; ++k) {
      float a = kPi * k / (count + 1);
      int c = Add(p + Rotated(start, sign * a) * h, u, 0.5f - 0.5f * std::cos(a));
      if (prev >= 0) Tri(l, prev, c);
      prev = c;
    }
    if (prev >= 0) Tri(l, prev, r);
  }
};

}  // namespace

void BuildPolylineMesh(const std::vector<Vec2>& points, float width, int cornerVertices, int capVertices, Color color,
                       std::vector<Vertex2D>& verts, std::vector<int>& indices) {
  verts.clear();
  indices.clear();
  if (!(width > 0) || !std::isfinite(width)) return;
  cornerVertices = std::max(0, cornerVertices);
  capVertices = std::max(0, capVertices);
  const float h = width * 0.5f;

  // Kept points and the distance along the line to each; reused between calls.
  static thread_local std::vector<Vec2> pts;
  static thread_local std::vector<float> dist;
  pts.clear();
  dist.clear();
  for (Vec2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!pts.empty() && (p - pts.back()).Length() <= kSamePoint) continue;
    dist.push_back(pts.empty() ? 0.f : dist.back() + (p - pts.back()).Length());
    pts.push_back(p);
  }
  Builder b{color, verts, indices};
  const int n = static_cast<int>(pts.size());
  if (n == 0) return;
  if (n == 1) {
    int ring = 2 * capVertices + 2;
    if (ring < 3) return;
    for (int k = 0; k < ring; ++k) {
      float a = 2 * kPi * k / ring;
      b.Add(pts[0] + Vec2(std::cos(a), std::sin(a)) * h, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
    }
    for (int k = 1; k + 1 < ring; ++k) b.Tri(0, k, k + 1);
    return;
  }
  const float total = dist.back();

  // Start: the left/right pair and a cap turning from the left normal through the back.
  Vec2 n0 = Perp(Normalized(pts[1] - pts[0]));
  int prevL = b.Add(pts[0] + n0 * h, 0, 0), prevR = b.Add(pts[0] - n0 * h, 0, 1);
  b.Cap(pts[0], n0, h, +1, capVertices, 0, prevL, prevR);

  for (int i = 1; i + 1 < n; ++i) {
    Vec2 p = pts[i];
    Vec2 inDir = Normalized(p - pts[i - 1]), outDir = Normalized(pts[i + 1] - p);
    Vec2 nIn = Perp(inDir), nOut = Perp(outDir);
    float cr = Cross(inDir, outDir), dt = Dot(inDir, outDir);
    float u = dist[i] / total;
    if (std::fabs(cr) < kStraight && dt > 0) {
      int l = b.Add(p + nIn * h, u, 0), r = b.Add(p - nIn * h, u, 1);
      b.Quad(prevL, prevR, l, r);
      prevL = l, prevR = r;
      continue;
    }
    // Inner side: the miter point, pulled towards p so that it never reaches past
    // half of either segment (short segments at sharp bends would fold over).
    float side = cr >= 0 ? 1.f : -1.f;  // +1: turning left, the inner side is the left
    float limit = 0.5f * std::min(dist[i] - dist[i - 1], dist[i + 1] - dist[i]);
    float scale = 1 + dt > 1e-6f ? h / (1 + dt) : std::numeric_limits<float>::infinity();
    if (std::fabs(cr) > 0) scale = std::min(scale, limit / std::fabs(cr));
    if (!std::isfinite(scale)) scale = 0;  // exact reversal: nIn + nOut is zero anyway
    Vec2 inner = p + (nIn + nOut) * (side * scale);
    // Outer side: an arc about p from the incoming to the outgoing normal.
    float theta = std::atan2(std::fabs(cr), dt);
    Vec2 oIn = nIn * -side, oOut = nOut * -side;
    float innerV = side > 0 ? 0.f : 1.f, outerV = 1 - innerV;
    int in = b.Add(inner, u, innerV);
    int first = b.Add(p + oIn * h, u, outerV);
    if (side > 0) b.Quad(prevL, prevR, in, first);
    else b.Quad(prevL, prevR, first, in);
    int prev = first;
    for (int k = 1; k <= cornerVertices; ++k) {
      int a = b.Add(p + Rotated(oIn, side * theta * k / (cornerVertices + 1)) * h, u, outerV);
      b.Tri(in, prev, a);
      prev = a;
    }
    int last = b.Add(p + oOut * h, u, outerV);
    b.Tri(in, prev, last);
    prevL = side > 0 ? in : last;
    prevR = side > 0 ? last : in;
  }

  // End: the pair, the last segment and a cap turning from the left normal through the front.
  Vec2 pe = pts[n - 1];
  Vec2 ne = Perp(Normalized(pe - pts[n - 2]));
  int l = b.Add(pe + ne * h, 1, 0), r = b.Add(pe - ne * h, 1, 1);
  b.Quad(prevL, prevR, l, r);
  b.Cap(pe, ne, h, -1, capVertices, 1, l, r);
}

}  // namespace engine
