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
// A soft edge never reaches further out than this many feathers at a sharp inner corner.
constexpr float kMaxFeatherReach = 4;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }  // the "left" normal
Vec2 Normalized(Vec2 v) { return v / v.Length(); }
Vec2 Rotated(Vec2 v, float rad) {
  float c = std::cos(rad), s = std::sin(rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
Vec2 ClampLength(Vec2 v, float max) {
  float l = v.Length();
  return l > max ? v * (max / l) : v;
}

// A vertex on the border of the solid part and which way (and how far per unit
// of feather) its soft edge reaches out.
struct Rim {
  int index;
  Vec2 out;
};

struct Pair {
  int l, r;
};

struct Builder {
  Color color;
  float h;  // half width of the solid part
  float tolerance;
  std::vector<Vertex2D>& verts;
  std::vector<int>& indices;
  // Border vertices of the left and right sides in line order; filled only with a feather.
  std::vector<Rim>* left;
  std::vector<Rim>* right;

  int Add(Vec2 p, float u, float v) {
    verts.push_back({p, color, {u, v}});
    return static_cast<int>(verts.size()) - 1;
  }
  void Tri(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
  void Quad(Pair a, Pair b) {
    Tri(a.l, a.r, b.r);
    Tri(a.l, b.r, b.l);
  }
  void Left(int i, Vec2 out) {
    if (left) left->push_back({i, out});
  }
  void Right(int i, Vec2 out) {
    if (right) right->push_back({i, out});
  }
  // Vertices an arc of `theta` radians needs between its two ends.
  int ArcVertices(float theta, int most) const {
    if (tolerance <= 0 || most <= 0) return most;
    float step = 2 * std::acos(std::max(-1.f, 1 - tolerance / h));
    if (!(step > 0)) return most;
    return std::clamp(static_cast<int>(std::ceil(theta / step)) - 1, 0, most);
  }
  // Half disc from `l` round to `r`, turning `start` by `sign` * pi; its inner vertices in `out`.
  void Cap(Vec2 p, Vec2 start, float sign, int count, float u, int l, int r, std::vector<Rim>* out) {
    int prev = -1;
    for (int k = 1; k <= count; ++k) {
      float a = kPi * k / (count + 1);
      Vec2 dir = Rotated(start, sign * a);
      int c = Add(p + dir * h, u, 0.5f - 0.5f * std::cos(a));
      if (out) out->push_back({c, dir});
      if (prev >= 0) Tri(l, prev, c);
      prev = c;
    }
    if (prev >= 0) Tri(l, prev, r);
  }

  // The bend at p between the segment from a and the one to c: vertices, the
  // triangles of the bend itself, the pair the incoming segment ends on (entry)
  // and the pair the outgoing one starts from (exit).
  void Bend(Vec2 a, Vec2 p, Vec2 c, float u, int cornerVertices, Pair& entry, Pair& exit) {
    Vec2 inDir = Normalized(p - a), outDir = Normalized(c - p);
    Vec2 nIn = Perp(inDir), nOut = Perp(outDir);
    float cr = Cross(inDir, outDir), dt = Dot(inDir, outDir);
    if (std::fabs(cr) < kStraight && dt > 0) {
      entry = exit = {Add(p + nIn * h, u, 0), Add(p - nIn * h, u, 1)};
      Left(entry.l, nIn);
      Right(entry.r, nIn * -1.f);
      return;
    }
    float theta = std::atan2(std::fabs(cr), dt);
    float limit = 0.5f * std::min((p - a).Length(), (c - p).Length());
    if (tolerance > 0 && dt > 0) {
      // A gentle bend: both sides meet at their miter point when that stays
      // within the tolerance of a round join and within half of either segment.
      float half = theta * 0.5f;
      if (h * (1 / std::cos(half) - 1) <= tolerance && h * std::tan(half) <= limit) {
        Vec2 m = (nIn + nOut) / (1 + dt);
        entry = exit = {Add(p + m * h, u, 0), Add(p - m * h, u, 1)};
        Left(entry.l, m);
        Right(entry.r, m * -1.f);
        return;
      }
    }
    // Inner side: the miter point, pulled towards p so that it never reaches past
    // half of either segment (short segments at sharp bends would fold over).
    float side = cr >= 0 ? 1.f : -1.f;  // +1: turning left, the inner side is the left
    float scale = 1 + dt > 1e-6f ? h / (1 + dt) : std::numeric_limits<float>::infinity();
    if (std::fabs(cr) > 0) scale = std::min(scale, limit / std::fabs(cr));
    if (!std::isfinite(scale)) scale = 0;  // exact reversal: nIn + nOut is zero anyway
    Vec2 inner = p + (nIn + nOut) * (side * scale);
    Vec2 innerOut = 1 + dt > 1e-6f ? ClampLength((nIn + nOut) * (side / (1 + dt)), kMaxFeatherReach) : Vec2{};
    // Outer side: an arc about p from the incoming to the outgoing normal.
    Vec2 oIn = nIn * -side, oOut = nOut * -side;
    float innerV = side > 0 ? 0.f : 1.f, outerV = 1 - innerV;
    std::vector<Rim>* innerRim = side > 0 ? left : right;
    std::vector<Rim>* outerRim = side > 0 ? right : left;
    int in = Add(inner, u, innerV);
    if (innerRim) innerRim->push_back({in, innerOut});
    int first = Add(p + oIn * h, u, outerV);
    if (outerRim) outerRim->push_back({first, oIn});
    entry = side > 0 ? Pair{in, first} : Pair{first, in};
    int prev = first;
    int count = ArcVertices(theta, cornerVertices);
    for (int k = 1; k <= count; ++k) {
      Vec2 dir = Rotated(oIn, side * theta * k / (count + 1));
      int v = Add(p + dir * h, u, outerV);
      if (outerRim) outerRim->push_back({v, dir});
      Tri(in, prev, v);
      prev = v;
    }
    int last = Add(p + oOut * h, u, outerV);
    if (outerRim) outerRim->push_back({last, oOut});
    Tri(in, prev, last);
    exit = side > 0 ? Pair{in, last} : Pair{last, in};
  }
};

// The soft edge along a closed ring of border vertices: each gets a transparent
// twin `feather` further out, and each border edge a quad out to the twins.
void Fringe(const std::vector<Rim>& ring, float feather, std::vector<Vertex2D>& verts, std::vector<int>& indices) {
  const size_t n = ring.size();
  if (n < 2) return;
  const int base = static_cast<int>(verts.size());
  for (const Rim& r : ring) {
    Vertex2D v = verts[r.index];
    v.pos = v.pos + r.out * feather;
    v.color.a = 0;
    verts.push_back(v);
  }
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    int a = ring[i].index, b = ring[j].index, oa = base + static_cast<int>(i), ob = base + static_cast<int>(j);
    indices.insert(indices.end(), {a, b, ob, a, ob, oa});
  }
}

}  // namespace

void BuildPolylineMesh(const std::vector<Vec2>& points, float width, int cornerVertices, int capVertices, Color color,
                       std::vector<Vertex2D>& verts, std::vector<int>& indices) {
  PolylineStyle style;
  style.cornerVertices = cornerVertices;
  style.capVertices = capVertices;
  BuildPolylineMesh(points, width, style, color, verts, indices);
}

void BuildPolylineMesh(const std::vector<Vec2>& points, float width, const PolylineStyle& style, Color color,
                       std::vector<Vertex2D>& verts, std::vector<int>& indices) {
  verts.clear();
  indices.clear();
  if (!(width > 0) || !std::isfinite(width)) return;
  const int cornerVertices = std::max(0, style.cornerVertices);
  const int capVertices = std::max(0, style.capVertices);
  const float feather = std::isfinite(style.feather) ? std::max(0.f, style.feather) : 0.f;
  // The solid part is narrower by half a feather on each side, so the soft edge
  // is centred on the nominal border; very thin lines keep a solid core.
  const float h = std::max(width * 0.5f - feather * 0.5f, width * 0.25f);

  // Kept points and the distance along the line to each; reused between calls.
  static thread_local std::vector<Vec2> pts;
  static thread_local std::vector<float> dist;
  static thread_local std::vector<Rim> left, right, startCap, endCap;
  pts.clear();
  dist.clear();
  left.clear();
  right.clear();
  startCap.clear();
  endCap.clear();
  for (Vec2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!pts.empty() && (p - pts.back()).Length() <= kSamePoint) continue;
    dist.push_back(pts.empty() ? 0.f : dist.back() + (p - pts.back()).Length());
    pts.push_back(p);
  }
  bool loop = style.loop;
  if (loop && pts.size() > 1 && (pts.back() - pts.front()).Length() <= kSamePoint) {
    pts.pop_back();
    dist.pop_back();
  }
  const int n = static_cast<int>(pts.size());
  if (loop && n < 3) loop = false;
  const bool soft = feather > 0;
  Builder b{color, h, std::max(0.f, style.tolerance), verts, indices, soft ? &left : nullptr, soft ? &right : nullptr};
  if (n == 0) return;
  if (n == 1) {
    int ring = 2 * capVertices + 2;
    if (ring < 3) return;
    for (int k = 0; k < ring; ++k) {
      float a = 2 * kPi * k / ring;
      Vec2 dir{std::cos(a), std::sin(a)};
      int i = b.Add(pts[0] + dir * h, 0.5f + 0.5f * dir.x, 0.5f + 0.5f * dir.y);
      b.Left(i, dir);
    }
    for (int k = 1; k + 1 < ring; ++k) b.Tri(0, k, k + 1);
    if (soft) Fringe(left, feather, verts, indices);
    return;
  }

  if (loop) {
    const float total = dist.back() + (pts[0] - pts[n - 1]).Length();
    Pair entry0{}, prev{};
    b.Bend(pts[n - 1], pts[0], pts[1], 0, cornerVertices, entry0, prev);
    for (int i = 1; i < n; ++i) {
      Pair entry{}, exit{};
      b.Bend(pts[i - 1], pts[i], pts[(i + 1) % n], dist[i] / total, cornerVertices, entry, exit);
      b.Quad(prev, entry);
      prev = exit;
    }
    b.Quad(prev, entry0);
    if (soft) {
      Fringe(left, feather, verts, indices);
      Fringe(right, feather, verts, indices);
    }
    return;
  }

  const float total = dist.back();
  const int caps = b.ArcVertices(kPi, capVertices);
  // Start: the left/right pair and a cap turning from the left normal through the back.
  Vec2 n0 = Perp(Normalized(pts[1] - pts[0]));
  Pair prev{b.Add(pts[0] + n0 * h, 0, 0), b.Add(pts[0] - n0 * h, 0, 1)};
  b.Left(prev.l, n0);
  b.Right(prev.r, n0 * -1.f);
  b.Cap(pts[0], n0, +1, caps, 0, prev.l, prev.r, soft ? &startCap : nullptr);

  for (int i = 1; i + 1 < n; ++i) {
    Pair entry{}, exit{};
    b.Bend(pts[i - 1], pts[i], pts[i + 1], dist[i] / total, cornerVertices, entry, exit);
    b.Quad(prev, entry);
    prev = exit;
  }

  // End: the pair, the last segment and a cap turning from the left normal through the front.
  Vec2 pe = pts[n - 1];
  Vec2 ne = Perp(Normalized(pe - pts[n - 2]));
  Pair end{b.Add(pe + ne * h, 1, 0), b.Add(pe - ne * h, 1, 1)};
  b.Left(end.l, ne);
  b.Right(end.r, ne * -1.f);
  b.Quad(prev, end);
  b.Cap(pe, ne, -1, caps, 1, end.l, end.r, soft ? &endCap : nullptr);

  if (soft) {
    // One ring round the whole outline: left side forward, the end cap, the
    // right side backward, the start cap backward.
    static thread_local std::vector<Rim> ring;
    ring.assign(left.begin(), left.end());
    ring.insert(ring.end(), endCap.begin(), endCap.end());
    ring.insert(ring.end(), right.rbegin(), right.rend());
    ring.insert(ring.end(), startCap.rbegin(), startCap.rend());
    Fringe(ring, feather, verts, indices);
  }
}

}  // namespace engine
