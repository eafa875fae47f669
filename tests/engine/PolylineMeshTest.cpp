#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/PolylineMesh.h"

using engine::BuildPolylineMesh;
using engine::PolylineStyle;
using engine::Color;
using engine::Vec2;
using engine::Vertex2D;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const Color kWhite{1, 1, 1, 1};

struct Mesh {
  std::vector<Vertex2D> verts;
  std::vector<int> indices;
  int Triangles() const { return static_cast<int>(indices.size()) / 3; }
};

Mesh Build(const std::vector<Vec2>& pts, float width, int corners, int caps) {
  Mesh m;
  BuildPolylineMesh(pts, width, corners, caps, kWhite, m.verts, m.indices);
  return m;
}

float DistToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.f, 1.f) : 0.f;
  return (p - (a + ab * t)).Length();
}

float DistToPolyline(Vec2 p, const std::vector<Vec2>& pts) {
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 b = i + 1 < pts.size() ? pts[i + 1] : pts[i];
    best = std::min(best, DistToSegment(p, pts[i], b));
  }
  return best;
}

// Every index points at a vertex, every coordinate is finite, the count is whole triangles.
void ExpectWellFormed(const Mesh& m) {
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (int i : m.indices) {
    ASSERT_GE(i, 0);
    ASSERT_LT(i, static_cast<int>(m.verts.size()));
  }
  for (const Vertex2D& v : m.verts) {
    ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y));
    EXPECT_EQ(v.color, kWhite);
  }
}

// How many triangles contain p (p is chosen off every edge).
int Coverage(const Mesh& m, Vec2 p) {
  int n = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    Vec2 a = m.verts[m.indices[t]].pos, b = m.verts[m.indices[t + 1]].pos, c = m.verts[m.indices[t + 2]].pos;
    auto side = [&](Vec2 u, Vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
    float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    if ((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0)) ++n;
  }
  return n;
}

std::vector<Vec2> Arc(int count, float radius, float degrees) {
  std::vector<Vec2> pts;
  for (int i = 0; i < count; ++i) {
    float a = degrees * 0.017453292f * i / (count - 1);
    pts.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return pts;
}

}  // namespace

TEST(PolylineMesh, CountsFollowCornersAndCaps) {
  struct Case {
    const char* name;
    std::vector<Vec2> pts;
    int corners, caps, verts, tris;
  };
  const std::vector<Case> cases = {
      {"straight", {{0, 0}, {10, 0}}, 3, 4, 4 + 8, 8 + 2},
      {"one bend", {{0, 0}, {10, 0}, {10, 10}}, 3, 2, 4 + 4 + 6, 4 + 4 + 4},
      {"bevel, square ends", {{0, 0}, {10, 0}, {10, 10}}, 0, 0, 4 + 3, 4 + 1},
      {"collinear joint", {{0, 0}, {5, 0}, {10, 0}}, 3, 0, 4 + 2, 4},
      {"two bends", {{0, 0}, {10, 0}, {10, 10}, {20, 10}}, 2, 1, 4 + 2 + 2 * 5, 2 + 6 + 2 * 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m = Build(c.pts, 2, c.corners, c.caps);
    ExpectWellFormed(m);
    EXPECT_EQ(static_cast<int>(m.verts.size()), c.verts);
    EXPECT_EQ(m.Triangles(), c.tris);
  }
}

TEST(PolylineMesh, VerticesStayWithinHalfWidth) {
  const std::vector<std::vector<Vec2>> lines = {
      {{0, 0}, {10, 0}, {10, 10}},
      Arc(21, 5, 300),
      {{0, 0}, {1, 0}, {0.2f, 0.3f}, {1.2f, 0.5f}, {0, 1}},  // sharp bends, short segments
      {{0, 0}, {5, 0}, {0, 0}},                                // turns straight back
      {{0, 0}, {5, 0}, {0, 0.01f}},
  };
  const float width = 1.5f;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    Mesh m = Build(lines[i], width, 5, 5);
    ExpectWellFormed(m);
    for (const Vertex2D& v : m.verts) EXPECT_LE(DistToPolyline(v.pos, lines[i]), width / 2 + 1e-4f);
  }
}

TEST(PolylineMesh, CoversTheBandOnceAndNothingElse) {
  // With many round vertices the mesh is the set of points within width/2 of the
  // line, drawn once (a translucent rope must not show darker overlaps).
  const std::vector<std::vector<Vec2>> lines = {
      {{0, 0}, {10, 0}},
      {{0, 0}, {10, 0}, {10, 10}},
      {{0, 0}, {6, 0}, {9, 5}, {3, 9}},
      Arc(21, 6, 200),
  };
  const float width = 2, h = width / 2, tol = 0.03f;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    Mesh m = Build(lines[i], width, 16, 16);
    for (float y = -8.0123f; y < 12; y += 0.173f) {
      for (float x = -8.0371f; x < 12; x += 0.171f) {
        float d = DistToPolyline({x, y}, lines[i]);
        int cover = Coverage(m, {x, y});
        if (d < h - tol) {
          EXPECT_EQ(cover, 1) << x << "," << y;
        } else if (d > h + tol) {
          EXPECT_EQ(cover, 0) << x << "," << y;
        }
      }
    }
  }
}

TEST(PolylineMesh, DegenerateInputs) {
  struct Case {
    const char* name;
    std::vector<Vec2> pts;
    float width;
    int verts, tris;
  };
  // Corner 3, cap 4 throughout: a clean two-point line has 12 vertices, 10 triangles.
  const std::vector<Case> cases = {
      {"no points", {}, 1, 0, 0},
      {"one point gives a disc", {{3, 4}}, 1, 10, 8},
      {"repeats of one point", {{3, 4}, {3, 4}, {3, 4}}, 1, 10, 8},
      {"repeated points", {{0, 0}, {0, 0}, {5, 0}, {5, 0}}, 1, 12, 10},
      {"NaN skipped", {{0, 0}, {kNaN, 1}, {5, kNaN}, {5, 0}}, 1, 12, 10},
      {"only NaN", {{kNaN, kNaN}, {kNaN, 0}}, 1, 0, 0},
      {"zero width", {{0, 0}, {5, 0}}, 0, 0, 0},
      {"NaN width", {{0, 0}, {5, 0}}, kNaN, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m = Build(c.pts, c.width, 3, 4);
    ExpectWellFormed(m);
    EXPECT_EQ(static_cast<int>(m.verts.size()), c.verts);
    EXPECT_EQ(m.Triangles(), c.tris);
  }
  // A point with square-cut ends has nothing to draw.
  EXPECT_TRUE(Build({{1, 1}}, 1, 3, 0).verts.empty());
}

TEST(PolylineMesh, SinglePointDiscHasTheLineRadius) {
  Mesh m = Build({{3, 4}}, 2, 0, 6);
  ExpectWellFormed(m);
  for (const Vertex2D& v : m.verts) EXPECT_NEAR((v.pos - Vec2(3, 4)).Length(), 1.f, 1e-5f);
}

TEST(PolylineMesh, ReusesTheOutputVectors) {
  std::vector<Vertex2D> verts;
  std::vector<int> indices;
  BuildPolylineMesh(Arc(21, 5, 180), 1, 4, 4, kWhite, verts, indices);
  size_t vCap = verts.capacity(), iCap = indices.capacity();
  BuildPolylineMesh({{0, 0}, {1, 0}}, 1, 4, 4, kWhite, verts, indices);
  EXPECT_EQ(verts.size(), 12u);  // cleared, not appended to
  EXPECT_EQ(verts.capacity(), vCap);
  EXPECT_EQ(indices.capacity(), iCap);
}

TEST(PolylineMesh, TextureCoordinatesRunAlongTheLine) {
  Mesh m = Build({{0, 0}, {10, 0}}, 2, 0, 0);
  ASSERT_EQ(m.verts.size(), 4u);
  for (const Vertex2D& v : m.verts) {
    EXPECT_NEAR(v.uv.x, v.pos.x / 10, 1e-5f);
    EXPECT_EQ(v.uv.y, v.pos.y > 0 ? 0.f : 1.f);  // left of the direction is v = 0
  }
}

namespace {

// The alpha the mesh gives at p: the barycentric blend of the covering triangle's
// vertex alphas (0 where nothing covers p), and how many triangles cover it.
float AlphaAt(const Mesh& m, Vec2 p, int& cover) {
  cover = 0;
  float alpha = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vertex2D &a = m.verts[m.indices[t]], &b = m.verts[m.indices[t + 1]], &c = m.verts[m.indices[t + 2]];
    auto cross = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    float area = cross(a.pos, b.pos, c.pos);
    if (std::fabs(area) < 1e-9f) continue;
    float wa = cross(b.pos, c.pos, p) / area, wb = cross(c.pos, a.pos, p) / area, wc = 1 - wa - wb;
    if (wa > 0 && wb > 0 && wc > 0) {
      ++cover;
      alpha = wa * a.color.a + wb * b.color.a + wc * c.color.a;
    }
  }
  return alpha;
}

float DistToLoop(Vec2 p, const std::vector<Vec2>& pts) {
  std::vector<Vec2> closed = pts;
  closed.push_back(pts.front());
  return DistToPolyline(p, closed);
}

}  // namespace

TEST(PolylineMesh, SoftEdgeFadesOverTheFeatherAcrossTheNominalBorder) {
  // Open and closed lines, with fixed and with tolerance-chosen round vertices:
  // every point is covered once up to the outer edge of the feather and not at all
  // beyond, and the alpha falls linearly from 1 to 0 across the feather, centred on
  // the nominal border (so the line still looks `width` wide).
  struct Case {
    const char* name;
    std::vector<Vec2> pts;
    bool loop;
    float tolerance;
  };
  std::vector<Vec2> dense = Arc(41, 6, 250);
  const std::vector<Case> cases = {
      {"straight", {{0, 0}, {10, 0}}, false, 0},
      {"right angle", {{0, 0}, {10, 0}, {10, 10}}, false, 0},
      {"zigzag, tolerant", {{0, 0}, {6, 0}, {9, 5}, {3, 9}}, false, 0.05f},
      {"dense arc, tolerant", dense, false, 0.05f},
      {"square loop", {{0, 0}, {8, 0}, {8, 8}, {0, 8}}, true, 0},
      {"loop given closed", {{0, 0}, {8, 0}, {4, 7}, {0, 0}}, true, 0.05f},
  };
  const float width = 3, feather = 1, h = width / 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PolylineStyle style;
    style.cornerVertices = 16;
    style.capVertices = 16;
    style.feather = feather;
    style.tolerance = c.tolerance;
    style.loop = c.loop;
    Mesh m;
    BuildPolylineMesh(c.pts, width, style, kWhite, m.verts, m.indices);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (const Vertex2D& v : m.verts) EXPECT_TRUE(v.color.a == 0 || v.color.a == 1);
    const float tol = 0.06f + c.tolerance;
    for (float y = -8.0123f; y < 12; y += 0.231f) {
      for (float x = -8.0371f; x < 12; x += 0.229f) {
        float d = c.loop ? DistToLoop({x, y}, c.pts) : DistToPolyline({x, y}, c.pts);
        int cover = 0;
        float alpha = AlphaAt(m, {x, y}, cover);
        if (d < h + feather / 2 - tol) {
          ASSERT_EQ(cover, 1) << x << "," << y << " at " << d;
          float want = std::clamp((h + feather / 2 - d) / feather, 0.f, 1.f);
          ASSERT_NEAR(alpha, want, 2 * tol) << x << "," << y << " at " << d;
        } else if (d > h + feather / 2 + tol) {
          ASSERT_EQ(cover, 0) << x << "," << y << " at " << d;
        }
      }
    }
  }
}

TEST(PolylineMesh, ToleranceSparesVerticesOnGentleCurves) {
  // A dense gentle arc needs no round vertices: a sharp join at each point is
  // within the tolerance, so it costs two vertices a point.
  std::vector<Vec2> arc = Arc(61, 200, 60);
  PolylineStyle fixed;
  fixed.cornerVertices = 10;
  PolylineStyle tolerant = fixed;
  tolerant.tolerance = 0.2f;
  Mesh a, b;
  BuildPolylineMesh(arc, 18, fixed, kWhite, a.verts, a.indices);
  BuildPolylineMesh(arc, 18, tolerant, kWhite, b.verts, b.indices);
  EXPECT_EQ(static_cast<int>(b.verts.size()), 2 * 61);
  EXPECT_GT(a.verts.size(), 5 * b.verts.size());
  // A sharp bend still gets its round outer side.
  BuildPolylineMesh({{0, 0}, {100, 0}, {100, 100}}, 18, tolerant, kWhite, b.verts, b.indices);
  EXPECT_GT(static_cast<int>(b.verts.size()), 4 + 3);
}
