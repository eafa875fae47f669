// The search: depth first over wrap orders in board order, each state of the
// rope visited once. A state is everything that decides what can follow: the
// wrapped set, the current peg with its winding and where the rope arrived on
// it, the first piece (it fixes the rope's arc on the first peg), which of the
// lines still to come the rope laid so far blocks, and which laid pieces cross
// pegs still to wrap. Two orders that reach the same state have the same
// futures, so a state's answer is worked out once. Before a state is
// expanded, conditions every winning rest of the rope must meet prune it: each
// peg still to wrap keeps a way in and out past the pieces already laid over
// its rim, some winding of it lies on a way from the current peg to the first,
// the pegs can still be given successors of their own, and no one peg cuts the
// rest apart.
//
// The rules are the game's: a line the rope would take is blocked by a wall,
// by a solid peg, by a laid rope piece, by the arc of rope wrapped on a peg
// (widened by 10 degrees at each end) and, leaving the current peg, by a laid
// piece that crosses the arc the rope lies on there. A peg is never wrapped
// straight from one of the pegs it lists as siblings.
#include "solver/Solver.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace solver {

namespace {

using V = engine::Vec2;
/// Random players that estimate the difficulty of a board too large to weigh whole.
constexpr float kTwoPi = 6.2831855f;
constexpr float kTenDegrees = 0.17453292f;
constexpr float kRad2Deg = 57.295776f;
constexpr float kNoLength = std::numeric_limits<float>::infinity();

float Dist(V a, V b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Wraps t into [0, length).
float Repeat(float t, float length) {
  float r = t - std::floor(t / length) * length;
  return r < 0 ? 0 : (r > length ? length : r);
}

/// x lies strictly between the ends of segment a-b (the way a blocked line is shortened).
bool StrictlyInside(V x, V a, V b) {
  float len = Dist(a, b);
  return Dist(x, a) < len && Dist(x, b) < len;
}

/// Segment against segment, touching at an end counts; false when parallel.
bool SegmentsMeet(V a, V b, V c, V d, V& at) {
  float rx = b.x - a.x, ry = b.y - a.y;
  float sx = d.x - c.x, sy = d.y - c.y;
  float det = rx * sy - ry * sx;
  if (det == 0) return false;
  float u = ((a.y - c.y) * rx - (a.x - c.x) * ry) / det;
  if (u > 1 || u < 0) return false;
  float t = ((a.y - c.y) * sx - (a.x - c.x) * sy) / det;
  if (t < 0 || t > 1) return false;
  at = {a.x + t * rx, a.y + t * ry};
  return true;
}

/// The infinite line through p1, p2 against a circle: two points (equal when tangent).
bool LineCircle(V center, float radius, V p1, V p2, V& r0, V& r1) {
  float dx = p2.x - p1.x, dy = p2.y - p1.y;
  float fx = p1.x - center.x, fy = p1.y - center.y;
  float a = dx * dx + dy * dy;
  float b = 2.f * (dx * fx + dy * fy);
  float k = fx * fx + fy * fy - radius * radius;
  float det = b * b - 4.f * a * k;
  if (static_cast<double>(a) <= 0.0001 || det < 0) return false;
  float root = std::sqrt(det);
  float t1 = (-b + root) / (2.f * a), t2 = (-b - root) / (2.f * a);
  r0 = {p1.x + t1 * dx, p1.y + t1 * dy};
  r1 = {p1.x + t2 * dx, p1.y + t2 * dy};
  return true;
}

/// The segment's bounding box, for cheap rejections before any intersection.
struct Box {
  float x0, y0, x1, y1;
  static Box Of(V a, V b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
  bool Meets(const Box& o) const { return !(o.x0 > x1 || o.x1 < x0 || o.y0 > y1 || o.y1 < y0); }
  bool NearCircle(V c, float r) const {
    float reach = r * 1.01f + 0.01f;
    return !(c.x + reach < x0 || c.x - reach > x1 || c.y + reach < y0 || c.y - reach > y1);
  }
};

/// The segment certainly stays clear of the circle's rim (with slack for rounding).
bool FarFromCircle(V a, V b, V center, float radius) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float fx = center.x - a.x, fy = center.y - a.y;
  float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? (fx * dx + fy * dy) / len2 : 0.f;
  t = t < 0 ? 0.f : (t > 1 ? 1.f : t);
  float ex = fx - t * dx, ey = fy - t * dy;
  float reach = radius * 1.01f + 0.01f;
  return ex * ex + ey * ey > reach * reach;
}

/// The arc of rope on a peg: from where it arrives to where it leaves, in its winding.
struct Arc {
  V center;
  float startAngle, endAngle;
  bool clockwise;
  /// p's direction lies on the arc widened by 10 degrees at each end.
  bool Holds(V p) const {
    float k = clockwise ? -kTenDegrees : kTenDegrees;
    float base = kTwoPi - startAngle + k;
    float e = Repeat(base + endAngle + k, kTwoPi);
    float q = Repeat(base + std::atan2(p.y - center.y, p.x - center.x), kTwoPi);
    return clockwise ? q > e : q < e;
  }
};

/// Clockwise sweep from a to b about o, degrees in [0, 360).
float ArcAngle(V o, V a, V b) {
  float ax = a.x - o.x, ay = a.y - o.y, bx = b.x - o.x, by = b.y - o.y;
  float root = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
  float theta = 0;
  if (!(root < 1e-15f)) {
    float cosine = std::fmax(-1.f, std::fmin(1.f, (ax * bx + ay * by) / root));
    theta = std::acos(cosine) * kRad2Deg;
  }
  float z = ax * by - ay * bx;
  return z > 0 ? 360.f - theta : theta;
}

/// Sweep from b to a in the winding, degrees.
float SignedArcAngle(V o, bool clockwise, V a, V b) {
  float arc = ArcAngle(o, a, b);
  return clockwise ? 360.f - arc : arc;
}

/// 128 bits of hash: two independent 64-bit mixes (a state's key).
struct Key {
  uint64_t a = 0x9E3779B97F4A7C15ull, b = 0xC2B2AE3D27D4EB4Full;
  void Add(uint64_t v) {
    a = Mix(a ^ (v + 0x9E3779B97F4A7C15ull));
    b = Mix(b + v * 0xFF51AFD7ED558CCDull + 0x165667B19E3779F9ull);
  }
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  bool operator==(const Key& o) const { return a == o.a && b == o.b; }
};
struct KeyHash {
  size_t operator()(const Key& k) const { return static_cast<size_t>(k.a ^ (k.b << 1)); }
};

/// What a state's future holds.
struct Value {
  bool win = false;
  float minLength = kNoLength;  // least rope still to lay
  long long count = 0;          // winning completions, capped
  double chance = 0;            // a random player's chance to win from here
  int bestPeg = -1;             // the next step of the shortest completion
  bool bestClockwise = false;
};

class Search {
 public:
  Search(const Board& board, const Limits& limits) : _board(board), _limits(limits) {
    _workLimit = limits.workBudget;
    _n = static_cast<int>(board.pegs.size());
    _first = FirstPeg(board);
    _lists.assign(static_cast<size_t>(_n) * _n, 0);
    for (int i = 0; i < _n; ++i)
      for (int s : board.pegs[i].siblings)
        if (s >= 0 && s < _n) _lists[static_cast<size_t>(i) * _n + s] = 1;
    for (const Wall& w : board.walls) {
      // Top, bottom, left, right.
      const V ul = w.corners[0], ur = w.corners[1], ll = w.corners[2], lr = w.corners[3];
      const V sides[4][2] = {{ul, ur}, {ll, lr}, {ul, ll}, {ur, lr}};
      for (const auto& s : sides) _wallSides.push_back({s[0], s[1], Box::Of(s[0], s[1])});
    }
    _edges.resize(static_cast<size_t>(_n) * _n * 4);
    _blocked.assign(_edges.size(), 0);
    _dead.assign(_edges.size(), 0);
    _crossing.assign(static_cast<size_t>(_n), {});
    _used.assign(static_cast<size_t>(_n), 0);
  }

  int First() const { return _first; }
  int Size() const { return _n; }

  /// Lays out the state for a fresh search with the first peg in winding wF.
  void Reset(bool firstClockwise) {
    _firstClockwise = firstClockwise;
    _path.clear();
    _laid.clear();
    std::fill(_blocked.begin(), _blocked.end(), 0);
    for (auto& c : _crossing) c.clear();
    std::fill(_used.begin(), _used.end(), 0);
    _free = 0;
    for (int i = 0; i < _n; ++i)
      if (i != _first) ++_free;
    _path.push_back({_first, firstClockwise, -1});
    WorkAllEdges();
  }

  // ------------------------------------------------------------ edges

  struct Edge {
    uint8_t state = 0;  // 0 not worked out, 1 no such line, 2 blocked for good, 3 open
    V k1, k2;           // the line tested: tangent point on a to tangent point on b
    V p1;               // the laid piece leaves from here (p1 -> k2)
    float length = 0;
    float angle1 = 0, angle2 = 0;  // directions of k1 from a's centre and of k2 from b's, degrees
    Box box{};
    std::vector<int> blocks;      // open edges this piece blocks (worked out on first lay)
    std::vector<int> crosses;     // pegs whose rim this piece crosses
    bool listsKnown = false;
  };

  static int EdgeId(int n, int a, bool wa, int b, bool wb) { return ((a * n + b) * 2 + (wa ? 1 : 0)) * 2 + (wb ? 1 : 0); }
  int Id(int a, bool wa, int b, bool wb) const { return EdgeId(_n, a, wa, b, wb); }

  Edge& At(int id) {
    Edge& e = _edges[static_cast<size_t>(id)];
    if (e.state == 0) Work(id, e);
    return e;
  }

  /// The common tangent a rope leaving a in winding wa takes to arrive on b in winding wb.
  void Work(int id, Edge& e) {
    bool wb = id & 1, wa = (id >> 1) & 1;
    int ab = id >> 2, a = ab / _n, b = ab % _n;
    e.state = 1;
    if (a == b) return;
    const Peg& A = _board.pegs[a];
    const Peg& B = _board.pegs[b];
    float x1 = A.center.x, y1 = A.center.y, r1 = A.radius;
    float x2 = B.center.x, y2 = B.center.y, r2 = B.radius;
    float d2 = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
    if (d2 <= (r1 - r2) * (r1 - r2)) return;  // one inside the other: no tangent
    float d = std::sqrt(d2);
    float vx = (x2 - x1) / d, vy = (y2 - y1) / d;
    int s1 = wa == wb ? 1 : -1;  // outer keeps the winding, inner reverses it
    int s2 = wa ? 1 : -1;
    float c = (r1 - s1 * r2) / d;
    if (c * c > 1) return;  // overlapping pegs have no inner tangent
    float h = std::sqrt(std::fmax(0.f, 1 - c * c));
    float nx = vx * c - s2 * h * vy, ny = vy * c + s2 * h * vx;
    e.k1 = {x1 + r1 * nx, y1 + r1 * ny};
    e.k2 = {x2 + s1 * r2 * nx, y2 + s1 * r2 * ny};
    // The laid piece leaves a where the tangent from its far end touches a.
    float l = Dist(A.center, e.k2), r = r1;
    float co = std::fabs(r / l), si = std::fabs(std::sqrt(l * l - r * r) / l);
    float dx = A.center.x - e.k2.x, dy = A.center.y - e.k2.y;
    if (wa)
      e.p1 = {A.center.x + (r * si * dy - r * co * dx) / l, A.center.y + (-r * co * dy - r * si * dx) / l};
    else
      e.p1 = {A.center.x + (-r * co * dx - r * si * dy) / l, A.center.y + (r * si * dx - r * co * dy) / l};
    if (std::isnan(e.p1.x) || std::isnan(e.p1.y)) return;
    e.length = Dist(e.p1, e.k2);
    e.angle1 = Degrees(A.center, e.k1);
    e.angle2 = Degrees(B.center, e.k2);
    e.box = Box::Of(e.k1, e.k2);
    e.state = StaticallyBlocked(a, b, wa != wb, e) ? 2 : 3;
  }

  /// Walls and solid pegs: what blocks a line whatever the rope does.
  bool StaticallyBlocked(int a, int b, bool crossing, const Edge& e) const {
    if (crossing && _board.closedCrossings.size() == static_cast<size_t>(_n) * static_cast<size_t>(_n) && _board.closedCrossings[static_cast<size_t>(a * _n + b)]) return true;
    for (const auto& s : _wallSides) {
      if (!s.box.Meets(e.box)) continue;
      V x;
      if (SegmentsMeet(e.k1, e.k2, s.a, s.b, x) && StrictlyInside(x, e.k1, e.k2)) return true;
    }
    for (int x = 0; x < _n; ++x) {
      const Peg& p = _board.pegs[x];
      if (!p.solid || x == a || x == b || !e.box.NearCircle(p.center, p.radius)) continue;
      if (FarFromCircle(e.k1, e.k2, p.center, p.radius)) continue;
      V r0, r1;
      if (LineCircle(p.center, p.radius, e.k1, e.k2, r0, r1) &&
          (StrictlyInside(r0, e.k1, e.k2) || StrictlyInside(r1, e.k1, e.k2)))
        return true;
    }
    return false;
  }

  /// The open lines (every pair, both windings) and, per peg, those passing over its rim.
  void WorkAllEdges() { WorkEdges(std::numeric_limits<long long>::max()); }

  /// Works out lines in id order until the work reaches `workEnd`; true once
  /// every line is known (a solve in slices prepares the board over several).
  bool WorkEdges(long long workEnd) {
    if (_allWorked) return true;
    if (_nearPeg.empty()) _nearPeg.assign(static_cast<size_t>(_n), {});
    const int count = static_cast<int>(_edges.size());
    while (_edgesWorked < count) {
      if (_work >= workEnd) return false;
      int id = _edgesWorked++;
      _work += _n + 1;
      Edge& e = At(id);
      if (e.state != 3) continue;
      _open.push_back(id);
      int ab = id >> 2, a = ab / _n, b = ab % _n;
      for (int x = 0; x < _n; ++x) {
        if (x == a || x == b) continue;
        const Peg& p = _board.pegs[x];
        if (e.box.NearCircle(p.center, p.radius) && !FarFromCircle(e.k1, e.k2, p.center, p.radius))
          _nearPeg[static_cast<size_t>(x)].push_back(id);
      }
    }
    _allWorked = true;
    _lineOpen.assign(_edges.size(), 0);
    for (int id : _open) {
      int ab = id >> 2, a = ab / _n, b = ab % _n;
      _lineOpen[static_cast<size_t>(id)] = !_lists[static_cast<size_t>(b) * _n + a];
    }
    return true;
  }

  /// What a laid piece does to the lines still open, worked out once per piece.
  void WorkLists(int id, Edge& e) {
    if (e.listsKnown) return;
    e.listsKnown = true;
    WorkAllEdges();
    _work += static_cast<long long>(_open.size()) + _n;
    Box pb = Box::Of(e.p1, e.k2);
    for (int f : _open) {
      Edge& o = _edges[static_cast<size_t>(f)];
      if (f == id || !o.box.Meets(pb)) continue;
      V x;
      if (SegmentsMeet(o.k1, o.k2, e.p1, e.k2, x) && StrictlyInside(x, o.k1, o.k2)) e.blocks.push_back(f);
    }
    for (int x = 0; x < _n; ++x) {
      const Peg& p = _board.pegs[x];
      if (pb.NearCircle(p.center, p.radius) && !FarFromCircle(e.p1, e.k2, p.center, p.radius)) e.crosses.push_back(x);
    }
  }

  // ------------------------------------------------------------ the rope laid so far

  struct Wrapped {
    int peg;
    bool clockwise;
    int in;  // the edge the rope arrived along; -1 for the first peg
  };

  const Wrapped& Current() const { return _path.back(); }

  Arc ArcOf(int peg, V from, V to, bool clockwise) const {
    V c = _board.pegs[peg].center;
    return {c, std::atan2(from.y - c.y, from.x - c.x), std::atan2(to.y - c.y, to.x - c.x), clockwise};
  }

  /// Does the arc block line k1-k2 (the one crossing of the line that the game weighs)?
  static bool ArcBlocks(const Arc& arc, float radius, V k1, V k2) {
    V r0, r1;
    if (!LineCircle(arc.center, radius, k1, k2, r0, r1)) return false;
    float d0 = Dist(r0, k1), d1 = Dist(r1, k1);
    V farther = d0 > d1 ? r0 : r1, nearer = d0 > d1 ? r1 : r0;
    V y = arc.Holds(nearer) ? nearer : farther;
    return arc.Holds(y) && StrictlyInside(y, k1, k2);
  }

  /// The arc on the first peg while the rope is open: the game starts it where a
  /// rope from the current peg would arrive in the other winding.
  bool FirstArc(int current, bool wc, Arc& arc) {
    if (_path.size() < 2) return false;
    const Edge& out = At(_path[1].in);
    V start = out.p1;
    Edge& mirror = At(Id(current, wc, _first, !_firstClockwise));
    if (mirror.state >= 2) start = mirror.k2;
    arc = ArcOf(_first, start, out.p1, _firstClockwise);
    return true;
  }

  /// Is the move along edge id (from the current peg to `to`) free of the rope
  /// laid so far? Laid pieces and the fixed arcs have marked the lines they
  /// block already (Lay); what is left moves with the current peg: the arc on
  /// the first peg and the arc the rope would lie on at the current one.
  bool RopeAllows(int id, int to) {
    ++_work;
    if (_blocked[static_cast<size_t>(id)]) return false;
    const Edge& e = At(id);
    const Wrapped& cur = Current();
    if (to != _first && cur.peg != _first) {
      const Peg& p = _board.pegs[_first];
      Arc arc;
      if (e.box.NearCircle(p.center, p.radius) && !FarFromCircle(e.k1, e.k2, p.center, p.radius) &&
          FirstArc(cur.peg, cur.clockwise, arc) && ArcBlocks(arc, p.radius, e.k1, e.k2))
        return false;
    }
    // Laid pieces crossing the arc the rope lies on at the current peg, from
    // where it arrived to where this line would leave.
    if (cur.in >= 0) {
      const Peg& p = _board.pegs[cur.peg];
      V attach = _edges[static_cast<size_t>(cur.in)].k2;
      bool angleKnown = false;
      float angle = 0;
      for (int l : _crossing[static_cast<size_t>(cur.peg)]) {
        if (l == cur.in) continue;
        const Edge& q = _edges[static_cast<size_t>(l)];
        V r0, r1;
        if (!CrossingsOnSegment(p.center, p.radius, q.p1, q.k2, r0, r1)) continue;
        if (!angleKnown) angle = SignedArcAngle(p.center, cur.clockwise, e.k1, attach), angleKnown = true;
        if (angle > SignedArcAngle(p.center, cur.clockwise, r0, attach)) return false;
        if (angle > SignedArcAngle(p.center, cur.clockwise, r1, attach)) return false;
      }
    }
    return true;
  }

  /// Where segment a-b crosses the rim (both ends outside: both crossings or none;
  /// one end inside: the crossing on the segment, twice).
  static bool CrossingsOnSegment(V center, float radius, V a, V b, V& r0, V& r1) {
    if (!LineCircle(center, radius, a, b, r0, r1)) return false;
    bool in1 = Dist(a, center) < radius, in2 = Dist(b, center) < radius;
    if (in1 && in2) return false;
    Box box = Box::Of(a, b);
    auto inBox = [&](V p) { return p.x >= box.x0 && p.x <= box.x1 && p.y >= box.y0 && p.y <= box.y1; };
    if (!inBox(r0) && !inBox(r1)) return false;
    if (in1 || in2) {
      float len = Dist(a, b);
      auto on = [&](V p) { return std::fabs(len - (Dist(p, a) + Dist(p, b))) < std::fmax(0.000001f * len, 1e-30f); };
      if (on(r0)) r1 = r0;
      else if (on(r1)) r0 = r1;
      else return false;
    }
    return true;
  }

  /// Is the move from the current peg to peg `to` in winding wb open?
  bool Legal(int to, bool wb, int& id) {
    const Wrapped& cur = Current();
    if (_lists[static_cast<size_t>(to) * _n + cur.peg]) return false;
    id = Id(cur.peg, cur.clockwise, to, wb);
    const Edge& e = At(id);
    if (e.state != 3) return false;
    return RopeAllows(id, to);
  }

  void Lay(int id, int to, bool wb) {
    Edge& e = At(id);
    _laid.push_back(id);
    WorkLists(id, e);
    _work += static_cast<long long>(e.blocks.size());
    for (int f : e.blocks) ++_blocked[static_cast<size_t>(f)];
    for (int x : e.crosses) _crossing[static_cast<size_t>(x)].push_back(id);
    // The arc on the peg being left is now fixed.
    const Wrapped& cur = Current();
    if (cur.in >= 0) ArcMarks(cur, id, +1);
    _path.push_back({to, wb, id});
    _used[static_cast<size_t>(to)] = 1;
    --_free;
  }

  void Unlay() {
    Wrapped top = _path.back();
    _path.pop_back();
    _used[static_cast<size_t>(top.peg)] = 0;
    ++_free;
    int id = _laid.back();
    _laid.pop_back();
    Edge& e = _edges[static_cast<size_t>(id)];
    for (int f : e.blocks) --_blocked[static_cast<size_t>(f)];
    for (int x : e.crosses) _crossing[static_cast<size_t>(x)].pop_back();
    const Wrapped& cur = Current();
    if (cur.in >= 0) ArcMarks(cur, id, -1);
  }

  /// Marks (or unmarks) the open lines that the arc on a peg being left blocks;
  /// the arc depends only on the lines in and out, so each pair is weighed once.
  void ArcMarks(const Wrapped& w, int out, int delta) {
    uint64_t pair = static_cast<uint64_t>(w.in) * _edges.size() + static_cast<uint64_t>(out);
    auto it = _arcBlocks.find(pair);
    if (it == _arcBlocks.end()) {
      const Peg& p = _board.pegs[w.peg];
      Arc arc = ArcOf(w.peg, _edges[static_cast<size_t>(w.in)].k2, _edges[static_cast<size_t>(out)].p1, w.clockwise);
      std::vector<int> lines;
      _work += static_cast<long long>(_nearPeg[static_cast<size_t>(w.peg)].size());
      for (int f : _nearPeg[static_cast<size_t>(w.peg)]) {
        const Edge& o = _edges[static_cast<size_t>(f)];
        if (ArcBlocks(arc, p.radius, o.k1, o.k2)) lines.push_back(f);
      }
      it = _arcBlocks.emplace(pair, std::move(lines)).first;
    }
    for (int f : it->second) _blocked[static_cast<size_t>(f)] += static_cast<uint16_t>(delta);
  }

  // ------------------------------------------------------------ state keys and pruning

  /// Open for good so far: not blocked by walls, solid pegs or the rope laid.
  bool StillOpen(int a, bool wa, int b, bool wb) const { return StillOpen(Id(a, wa, b, wb)); }
  bool StillOpen(int id) const { return _lineOpen[static_cast<size_t>(id)] && !_blocked[static_cast<size_t>(id)]; }

  /// False when some peg still to wrap (or the close) can no longer be reached
  /// or left whatever comes next, or when the pegs still to wrap can no longer
  /// be chained from the current peg to the first; builds the state's key on
  /// the way. Only lines blocked for good count, so this never cuts a win.
  bool Viable(Key& key) {
    bool viable = Weigh(key);
    UnmarkDead();
    return viable;
  }

  bool Weigh(Key& key) {
    const Wrapped& cur = Current();
    key.Add(static_cast<uint64_t>(cur.peg) * 2 + (cur.clockwise ? 1 : 0));
    key.Add(static_cast<uint64_t>(cur.in + 1));
    key.Add(static_cast<uint64_t>(_path.size() > 1 ? _path[1].in + 1 : 0));
    int freePegs[64];
    int m = 0;
    for (int u = 0; u < _n; ++u)
      if (u != _first && !_used[static_cast<size_t>(u)] && u != cur.peg) freePegs[m++] = u;
    _work += 4ll * m * (m + 1);
    // Lines no way through a free peg can use (pieces laid over its rim).
    for (int i = 0; i < m; ++i)
      if (!_crossing[static_cast<size_t>(freePegs[i])].empty() && !MarkDead(freePegs[i], freePegs, m)) return false;
    // Free peg i reaches free peg j (some windings), is reached from the current
    // peg, reaches the first peg. The key takes the open lines; the checks
    // leave out the dead ones too.
    uint64_t reaches[64] = {};
    uint64_t fromCurrent = 0, toFirst = 0;
    // The same per winding, up to 32 free pegs: node 2 i + w is free peg i wound w.
    const bool windings = m <= 32;
    uint64_t next[64] = {};
    uint64_t nodesFromCurrent = 0, nodesToFirst = 0;
    for (int i = 0; i < m; ++i) {
      int u = freePegs[i];
      key.Add(1000003ull + static_cast<uint64_t>(u));
      bool ok = false;
      for (bool wu : {false, true}) {
        int idIn = Id(cur.peg, cur.clockwise, u, wu), idOut = Id(u, wu, _first, _firstClockwise);
        bool openIn = StillOpen(idIn), openOut = StillOpen(idOut);
        bool in = openIn && Usable(idIn), out = openOut && Usable(idOut);
        if (in) fromCurrent |= 1ull << i;
        if (out) toFirst |= 1ull << i;
        const int node = 2 * i + (wu ? 1 : 0);
        if (windings) nodesFromCurrent |= static_cast<uint64_t>(in) << node, nodesToFirst |= static_cast<uint64_t>(out) << node;
        uint64_t bits = (openIn ? 1 : 0) | (openOut ? 2 : 0);
        for (int j = 0; j < m; ++j) {
          if (j == i) continue;
          int v = freePegs[j];
          for (bool wv : {false, true}) {
            int idVin = Id(v, wv, u, wu), idVout = Id(u, wu, v, wv);
            bool openVin = StillOpen(idVin), openVout = StillOpen(idVout);
            bool vin = openVin && Usable(idVin), vout = openVout && Usable(idVout);
            in |= vin;
            out |= vout;
            if (vout) reaches[i] |= 1ull << j;
            if (vout && windings) next[node] |= 1ull << (2 * j + (wv ? 1 : 0));
            bits = bits * 4 + (openVin ? 1 : 0) + (openVout ? 2 : 0);
            if ((bits >> 58) != 0) key.Add(bits), bits = 1;
          }
        }
        key.Add(bits);
        ok |= in && out;
      }
      if (!ok) return false;
      for (int l : _crossing[static_cast<size_t>(u)]) key.Add(7000001ull + static_cast<uint64_t>(l));
    }
    if (windings && m > 0 && !OnSomeWayHome(m, next, nodesFromCurrent, nodesToFirst, reaches, fromCurrent, toFirst)) return false;
    if (m > 1) {
      // Only one free peg can come straight after the current one without a
      // free peg before it, and only one can close without a free peg after it.
      uint64_t reachedByFree = 0;
      for (int i = 0; i < m; ++i) reachedByFree |= reaches[i];
      int onlyLast = 0, onlyNext = 0;
      for (int i = 0; i < m; ++i) {
        if (!reaches[i] && ++onlyLast > 1) return false;
        if (!(reachedByFree >> i & 1) && ++onlyNext > 1) return false;
      }
    }
    if (m > 0) {
      // Every free peg must be reachable from the current one, and reach the first.
      uint64_t all = m == 64 ? ~0ull : (1ull << m) - 1;
      uint64_t seen = fromCurrent, frontier = fromCurrent;
      while (frontier) {
        int i = __builtin_ctzll(frontier);
        frontier &= frontier - 1;
        uint64_t next = reaches[i] & ~seen;
        seen |= next;
        frontier |= next;
      }
      if (seen != all) return false;
      uint64_t back = toFirst;
      bool grew = true;
      while (grew) {
        grew = false;
        for (int i = 0; i < m; ++i)
          if (!(back >> i & 1) && (reaches[i] & back)) back |= 1ull << i, grew = true;
      }
      if (back != all) return false;
      if (!EachHasASuccessor(m, reaches, fromCurrent, toFirst) || !NoPegCutsTheRest(m, reaches, fromCurrent, toFirst))
        return false;
    }
    for (int l : _crossing[static_cast<size_t>(cur.peg)])
      if (l != cur.in) key.Add(9000011ull + static_cast<uint64_t>(l));
    return true;
  }

  /// Keeps only the pegs' windings that lie on some way from the current peg to
  /// the first (reached from the current one and reaching the first, along
  /// usable lines) and rebuilds the pegs' relations from them; false when some
  /// free peg has no such winding left.
  static bool OnSomeWayHome(int m, const uint64_t* next, uint64_t fromCurrent, uint64_t toFirst, uint64_t* reaches,
                            uint64_t& pegsFromCurrent, uint64_t& pegsToFirst) {
    uint64_t ahead = fromCurrent, frontier = fromCurrent;
    while (frontier) {
      int k = __builtin_ctzll(frontier);
      frontier &= frontier - 1;
      uint64_t more = next[k] & ~ahead;
      ahead |= more;
      frontier |= more;
    }
    uint64_t home = toFirst & ahead;
    for (bool grew = true; grew;) {
      grew = false;
      for (uint64_t rest = ahead & ~home; rest; rest &= rest - 1) {
        int k = __builtin_ctzll(rest);
        if (next[k] & home) home |= 1ull << k, grew = true;
      }
    }
    pegsFromCurrent = pegsToFirst = 0;
    for (int i = 0; i < m; ++i) {
      uint64_t mine = (home >> (2 * i)) & 3;
      if (!mine) return false;
      reaches[i] = 0;
      for (int w = 0; w < 2; ++w) {
        if (!(mine >> w & 1)) continue;
        int k = 2 * i + w;
        uint64_t to = next[k] & home;
        for (; to; to &= to - 1) reaches[i] |= 1ull << (__builtin_ctzll(to) / 2);
        pegsFromCurrent |= (fromCurrent >> k & 1) << i;
        pegsToFirst |= (toFirst >> k & 1) << i;
      }
    }
    return true;
  }

  /// A winning order gives the current peg and every free peg a successor of
  /// its own (a free peg or, last, the first): without such an assignment (a
  /// perfect matching over the usable lines) no order wins. Nodes 0..m-1 are
  /// the free pegs; m is the current peg on the left, the first on the right.
  static bool EachHasASuccessor(int m, const uint64_t* reaches, uint64_t fromCurrent, uint64_t toFirst) {
    uint64_t succ[65];
    for (int i = 0; i < m; ++i) succ[i] = reaches[i] | ((toFirst >> i & 1) << m);
    succ[m] = fromCurrent;
    int owner[65];
    for (int r = 0; r <= m; ++r) owner[r] = -1;
    for (int u = 0; u <= m; ++u) {
      uint64_t seen = 0;
      if (!Augment(u, succ, owner, seen)) return false;
    }
    return true;
  }

  static bool Augment(int u, const uint64_t* succ, int* owner, uint64_t& seen) {
    uint64_t avail = succ[u] & ~seen;
    while (avail) {
      int r = __builtin_ctzll(avail);
      avail &= avail - 1;
      seen |= 1ull << r;
      if (owner[r] < 0 || Augment(owner[r], succ, owner, seen)) {
        owner[r] = u;
        return true;
      }
    }
    return false;
  }

  /// The rest of the rope runs from the current peg through every free peg to
  /// the first, so without any one free peg every other peg still joins the
  /// current or the first (lines taken either way). Nodes: free pegs 0..m-1,
  /// the current peg m, the first m + 1.
  static bool NoPegCutsTheRest(int m, const uint64_t* reaches, uint64_t fromCurrent, uint64_t toFirst) {
    uint64_t adj[66] = {};
    for (int i = 0; i < m; ++i) {
      adj[i] |= reaches[i];
      for (uint64_t r = reaches[i]; r; r &= r - 1) adj[__builtin_ctzll(r)] |= 1ull << i;
      if (fromCurrent >> i & 1) adj[i] |= 1ull << m, adj[m] |= 1ull << i;
      if (toFirst >> i & 1) adj[i] |= 1ull << (m + 1), adj[m + 1] |= 1ull << i;
    }
    const uint64_t all = m + 2 == 64 ? ~0ull : (1ull << (m + 2)) - 1;
    for (int v = 0; v < m; ++v) {
      const uint64_t gone = 1ull << v;
      auto part = [&](int start) {
        uint64_t seen = 1ull << start, frontier = seen;
        while (frontier) {
          int i = __builtin_ctzll(frontier);
          frontier &= frontier - 1;
          uint64_t next = adj[i] & ~seen & ~gone;
          seen |= next;
          frontier |= next;
        }
        return seen;
      };
      uint64_t joined = part(m);
      if (!(joined >> (m + 1) & 1)) joined |= part(m + 1);
      if ((joined | gone) != all) return false;
    }
    return true;
  }

  // ------------------------------------------------------------ ways through a free peg

  struct Rim {
    V at;       // where a laid piece crosses a free peg's rim
    float angle;
  };
  struct In {
    int id, from;
    float limit = kNoLength;  // sweep to the nearest laid piece, well within kCloseCall of the game's measure
    float exactLimit = -1;    // the same by the game's measure, once asked
    bool passes = false;
  };
  struct Out {
    int id, to;
    bool passes = false;
  };

  /// Pieces already laid over a free peg's rim stop the rope there for good:
  /// once the peg is wrapped, the rope may not leave it past one of them
  /// (RopeAllows). A way in is dead when no way out passes with it, a way out
  /// when no way in does; dead lines are marked for this state's checks only
  /// (UnmarkDead). False when no way through is left at all.
  bool MarkDead(int u, const int* freePegs, int m) {
    const Wrapped& cur = Current();
    const Peg& p = _board.pegs[u];
    _rims.clear();
    for (int l : _crossing[static_cast<size_t>(u)]) {
      const Edge& q = _edges[static_cast<size_t>(l)];
      V r0, r1;
      if (CrossingsOnSegment(p.center, p.radius, q.p1, q.k2, r0, r1)) {
        _rims.push_back({r0, Degrees(p.center, r0)});
        _rims.push_back({r1, Degrees(p.center, r1)});
      }
    }
    if (_rims.empty()) return true;
    bool any = false;
    for (bool wu : {false, true}) {
      _ins.clear();
      _outs.clear();
      auto addIn = [&](int a, bool wa) {
        if (StillOpen(a, wa, u, wu)) _ins.push_back({Id(a, wa, u, wu), a});
      };
      auto addOut = [&](int b, bool wb) {
        if (StillOpen(u, wu, b, wb)) _outs.push_back({Id(u, wu, b, wb), b});
      };
      addIn(cur.peg, cur.clockwise);
      addOut(_first, _firstClockwise);
      for (int j = 0; j < m; ++j) {
        int v = freePegs[j];
        if (v == u) continue;
        for (bool wv : {false, true}) addIn(v, wv), addOut(v, wv);
      }
      for (In& in : _ins) {
        // The sweep in the winding from where the rope arrives to the nearest
        // laid piece: from plain directions, within a small error of the
        // game's measure, which is taken where a piece lies so near the
        // arrival that the two could disagree about a full turn.
        const Edge& e = _edges[static_cast<size_t>(in.id)];
        for (const Rim& r : _rims) {
          float sweep = Sweep(e.angle2, r.angle, wu);
          if (NearWrap(sweep)) sweep = SignedArcAngle(p.center, wu, r.at, e.k2);
          in.limit = std::fmin(in.limit, sweep);
        }
      }
      _work += static_cast<long long>(_ins.size()) * static_cast<long long>(_rims.size());
      // Each way in looks for a way out that passes with it, then each way out
      // not yet passed looks for a way in.
      for (In& in : _ins) {
        for (Out& o : _outs)
          if (Passes(u, wu, in, o)) {
            in.passes = o.passes = true;
            break;
          }
        if (in.passes) any = true;
        else MarkDeadLine(in.id);
      }
      for (Out& o : _outs) {
        for (In& in : _ins)
          if (in.passes && Passes(u, wu, in, o)) {
            o.passes = true;
            break;
          }
        if (!o.passes) MarkDeadLine(o.id);
      }
    }
    return any;
  }

  /// The rope arriving along `in` may leave peg u along `out` past no laid piece.
  bool Passes(int u, bool wu, In& in, const Out& out) {
    if (out.to == in.from) return false;  // in and out through the same peg
    ++_work;
    const Edge& ei = _edges[static_cast<size_t>(in.id)];
    const Edge& eo = _edges[static_cast<size_t>(out.id)];
    float sweep = Sweep(ei.angle2, eo.angle1, wu);
    if (!NearWrap(sweep) && std::fabs(sweep - in.limit) > kCloseCall) return sweep < in.limit;
    const Peg& p = _board.pegs[u];
    float exact = SignedArcAngle(p.center, wu, eo.k1, ei.k2);
    if (std::fabs(exact - in.limit) > kCloseCall) return exact < in.limit;
    if (in.exactLimit < 0) {
      in.exactLimit = kNoLength;
      for (const Rim& r : _rims) in.exactLimit = std::fmin(in.exactLimit, SignedArcAngle(p.center, wu, r.at, ei.k2));
    }
    return !(exact > in.exactLimit);
  }

  /// Plain directions agree with the game's measure of a sweep (an arc
  /// cosine, off by up to about 0.05 degrees near a half or a full turn) to
  /// well within this, in degrees; closer comparisons, and sweeps this near a
  /// full turn, are settled by the game's measure.
  static constexpr float kCloseCall = 0.5f;
  static bool NearWrap(float sweep) { return sweep < kCloseCall || sweep > 360.f - kCloseCall; }
  /// Direction of p from o, degrees.
  static float Degrees(V o, V p) { return std::atan2(p.y - o.y, p.x - o.x) * kRad2Deg; }
  /// SignedArcAngle(o, clockwise, to, from) from the two directions: the sweep in
  /// the winding from `from` to `to`, degrees in [0, 360).
  static float Sweep(float from, float to, bool clockwise) {
    float d = clockwise ? from - to : to - from;  // in (-360, 360)
    return d < 0 ? d + 360.f : d;
  }

  bool Usable(int id) const { return !_dead[static_cast<size_t>(id)]; }
  void MarkDeadLine(int id) {
    if (!_dead[static_cast<size_t>(id)]) _dead[static_cast<size_t>(id)] = 1, _deadList.push_back(id);
  }
  void UnmarkDead() {
    for (int id : _deadList) _dead[static_cast<size_t>(id)] = 0;
    _deadList.clear();
  }

  // ------------------------------------------------------------ the searches

  bool Stop(long long nodes, long long budget) {
    if (_stopped) return true;
    if ((budget > 0 && nodes >= budget) || (_workLimit > 0 && _work >= _workLimit) ||
        (_limits.cancel && _limits.cancel->load(std::memory_order_relaxed)))
      _stopped = true;
    return _stopped;
  }

  // The search for the first winning order: depth first in board order (the
  // outer tangent before the inner one), on an explicit stack so that a solve
  // in slices can stop between two states and go on where it stopped.

  enum class Outcome { Won, Failed, Paused, Stopped };

  /// Starts the search with the first peg in winding `firstClockwise`.
  void BeginFirst(bool firstClockwise) {
    Reset(firstClockwise);
    _failed.clear();
    _frames.clear();
    _rootEntered = false;
  }

  /// Goes on with the search until it is decided, stopped by a budget, or the
  /// slice ends (states expanded reach `nodeEnd` or the work `workEnd`).
  Outcome ContinueFirst(long long nodeEnd, long long workEnd) {
    if (!_rootEntered) {
      if (Stop(_nodes, _limits.nodeBudget)) return Outcome::Stopped;
      _rootEntered = true;
      Entered e = Enter();
      if (e != Entered::Open) return e == Entered::Won ? Outcome::Won : Outcome::Failed;
    }
    while (!_frames.empty()) {
      if (_nodes >= nodeEnd || _work >= workEnd) return Outcome::Paused;
      Frame& f = _frames.back();
      const Wrapped cur = Current();
      bool laid = false;
      // The next open move: each free peg in board order, the current winding first.
      while (!laid && f.to < _n) {
        int to = f.to;
        if (f.tried == 2 || to == _first || to == cur.peg || _used[static_cast<size_t>(to)]) {
          ++f.to;
          f.tried = 0;
          continue;
        }
        bool wb = f.tried++ == 0 ? cur.clockwise : !cur.clockwise;
        int id;
        if (!Legal(to, wb, id)) continue;
        Lay(id, to, wb);
        laid = true;
      }
      if (!laid) {
        // Every move from here failed: so does the state, whatever led to it.
        if (f.memo) _failed.insert(f.key);
        _frames.pop_back();
        if (_frames.empty()) return Outcome::Failed;
        Unlay();
        continue;
      }
      if (Stop(_nodes, _limits.nodeBudget)) return Outcome::Stopped;
      Entered e = Enter();
      if (e == Entered::Won) return Outcome::Won;
      if (e == Entered::Failed) Unlay();
    }
    return Outcome::Failed;
  }

  enum class Entered { Won, Failed, Open };

  /// Counts the state just reached and settles it when it can: the close once
  /// every peg is wrapped, a dead end or a state already failed; else opens it.
  Entered Enter() {
    if ((++_nodes & 1023) == 0 && _limits.progress) _limits.progress->store(_nodes, std::memory_order_relaxed);
    const Wrapped cur = Current();
    if (_free == 0) {
      if (_lists[static_cast<size_t>(_first) * _n + cur.peg]) return Entered::Failed;
      int id = Id(cur.peg, cur.clockwise, _first, _firstClockwise);
      const Edge& e = At(id);
      if (e.state != 3 || !RopeAllows(id, _first)) return Entered::Failed;
      _closing = id;
      return Entered::Won;
    }
    Frame f;
    f.memo = _free <= kMemoFree;
    if (f.memo) {
      if (!Viable(f.key)) return Entered::Failed;
      if (_failed.count(f.key)) return Entered::Failed;
    }
    _frames.push_back(f);
    return Entered::Open;
  }

  /// A state on the search's stack and how far its moves have been tried.
  struct Frame {
    Key key;
    bool memo = false;  // remembered when it fails
    int to = 0;         // the free peg being tried
    int tried = 0;      // its windings tried so far: the current one, then the other
  };
  std::vector<Frame> _frames;
  bool _rootEntered = false;

  /// Every completion from here: shortest rope, count, a random player's chance.
  Value Analyse() {
    Value v;
    if (Stop(_analysisNodes, _limits.analysisBudget)) return v;
    ++_analysisNodes;
    const Wrapped cur = Current();
    if (_free == 0) {
      if (_lists[static_cast<size_t>(_first) * _n + cur.peg]) return v;
      int id = Id(cur.peg, cur.clockwise, _first, _firstClockwise);
      const Edge& e = At(id);
      if (e.state != 3 || !RopeAllows(id, _first)) return v;
      v.win = true;
      v.minLength = e.length;
      v.count = 1;
      v.chance = 1;
      return v;
    }
    Key key;
    bool memo = _free <= kMemoFree;
    if (memo) {
      if (!Viable(key)) return v;
      auto it = _values.find(key);
      if (it != _values.end()) return it->second;
    }
    int moves = 0;
    double chance = 0;
    for (int to = 0; to < _n; ++to) {
      if (to == _first || to == cur.peg || _used[static_cast<size_t>(to)]) continue;
      for (bool wb : {cur.clockwise, !cur.clockwise}) {
        int id;
        if (!Legal(to, wb, id)) continue;
        ++moves;
        float len = _edges[static_cast<size_t>(id)].length;
        Lay(id, to, wb);
        Value c = Analyse();
        Unlay();
        if (_stopped) return v;
        if (!c.win) continue;
        v.win = true;
        v.count = std::min(_limits.solutionCap, v.count + c.count);
        chance += c.chance;
        if (len + c.minLength < v.minLength) {
          v.minLength = len + c.minLength;
          v.bestPeg = to;
          v.bestClockwise = wb;
        }
      }
    }
    v.chance = moves > 0 ? chance / moves : 0;
    if (memo) _values.emplace(key, v);
    return v;
  }

  /// Follows the shortest completion's steps from the root of a finished analysis.
  std::vector<Step> ShortestFrom() {
    std::vector<Step> steps{{_first, _firstClockwise}};
    size_t laid = 0;
    while (_free > 0) {
      const Wrapped cur = Current();
      Key key;
      if (_free > kMemoFree || !Viable(key)) break;
      auto it = _values.find(key);
      if (it == _values.end() || it->second.bestPeg < 0) break;
      int id;
      if (!Legal(it->second.bestPeg, it->second.bestClockwise, id)) break;
      Lay(id, it->second.bestPeg, it->second.bestClockwise);
      ++laid;
      steps.push_back({it->second.bestPeg, it->second.bestClockwise});
      (void)cur;
    }
    bool complete = _free == 0;
    while (laid-- > 0) Unlay();
    if (!complete) steps.clear();
    return steps;
  }

  /// Random players from the root: each picks uniformly among the open moves
  /// (a fixed seed, so every machine agrees). Wins counted; the shortest won
  /// rope kept in best/bestSteps.
  long long Playouts(long long count, uint64_t seed, float& best, std::vector<Step>& bestSteps, long long& tries) {
    long long wins = 0;
    tries = 0;
    uint64_t x = seed | 1;
    auto next = [&x]() {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      return x;
    };
    std::vector<std::pair<int, bool>> moves;
    for (long long k = 0; k < count; ++k) {
      if (_limits.cancel && _limits.cancel->load(std::memory_order_relaxed)) break;
      if (_workLimit > 0 && _work >= _workLimit) break;
      ++tries;
      size_t laid = 0;
      float length = 0;
      while (_free > 0) {
        moves.clear();
        const Wrapped cur = Current();
        for (int to = 0; to < _n; ++to) {
          if (to == _first || to == cur.peg || _used[static_cast<size_t>(to)]) continue;
          for (bool wb : {cur.clockwise, !cur.clockwise}) {
            int id;
            if (Legal(to, wb, id)) moves.push_back({to, wb});
          }
        }
        if (moves.empty()) break;
        auto [to, wb] = moves[static_cast<size_t>(next() % moves.size())];
        int id = Id(cur.peg, cur.clockwise, to, wb);
        length += At(id).length;
        Lay(id, to, wb);
        ++laid;
      }
      if (_free == 0) {
        const Wrapped cur = Current();
        int id = Id(cur.peg, cur.clockwise, _first, _firstClockwise);
        if (!_lists[static_cast<size_t>(_first) * _n + cur.peg] && At(id).state == 3 && RopeAllows(id, _first)) {
          ++wins;
          length += At(id).length;
          if (length < best) {
            best = length;
            bestSteps = Steps();
          }
        }
      }
      while (laid-- > 0) Unlay();
    }
    return wins;
  }

  std::vector<Step> Steps() const {
    std::vector<Step> s;
    for (const Wrapped& w : _path) s.push_back({w.peg, w.clockwise});
    return s;
  }

  /// States with at most this many pegs still to wrap are remembered; above it a
  /// state's key would cost more than it saves.
  static constexpr int kMemoFree = 40;

  long long _nodes = 0, _analysisNodes = 0;
  long long _work = 0;  // line tests made, against Limits::workBudget
  long long _workLimit = 0;  // Limits::workBudget; the second pass may lower it
  bool _stopped = false;
  int _closing = -1;
  std::unordered_map<Key, Value, KeyHash> _values;
  struct FailedSet {
    std::unordered_map<Key, char, KeyHash> m;
    size_t count(const Key& k) const { return m.count(k); }
    void insert(const Key& k) { m.emplace(k, 1); }
    void clear() { m.clear(); }
  } _failed;

 private:
  struct Side {
    V a, b;
    Box box;
  };
  const Board& _board;
  Limits _limits;
  int _n = 0, _first = -1;
  bool _firstClockwise = true;
  std::vector<uint8_t> _lists;  // [x * n + y]: peg x lists peg y as a sibling
  std::vector<Side> _wallSides;
  std::vector<Edge> _edges;
  std::vector<uint16_t> _blocked;  // laid pieces and fixed arcs blocking each line
  std::vector<std::vector<int>> _crossing;  // laid pieces crossing each peg's rim
  std::vector<std::vector<int>> _nearPeg;   // open lines passing over each peg's rim
  std::unordered_map<uint64_t, std::vector<int>> _arcBlocks;  // (line in, line out) -> lines the arc blocks
  std::vector<int> _open;
  std::vector<uint8_t> _lineOpen;  // [line]: open for good unless the rope blocks it (walls, solid pegs, siblings)
  bool _allWorked = false;
  int _edgesWorked = 0;
  std::vector<Rim> _rims;
  std::vector<In> _ins;
  std::vector<Out> _outs;
  std::vector<uint8_t> _dead;  // lines this state's checks found unusable
  std::vector<int> _deadList;
  std::vector<Wrapped> _path;
  std::vector<int> _laid;
  std::vector<uint8_t> _used;
  int _free = 0;
};

}  // namespace

int FirstPeg(const Board& board) {
  int first = -1;
  for (size_t i = 0; i < board.pegs.size(); ++i)
    if (board.pegs[i].first) first = static_cast<int>(i);
  return first;
}

const char* VerdictName(Verdict v) {
  switch (v) {
    case Verdict::Won: return "won";
    case Verdict::None: return "none";
    default: return "stopped";
  }
}

std::vector<Piece> PiecesOf(const Board& board, const std::vector<Step>& steps) {
  std::vector<Piece> out;
  if (steps.empty()) return out;
  Limits none;
  Search s(board, none);
  int n = s.Size();
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& a = steps[i];
    const Step& b = steps[(i + 1) % steps.size()];
    if (a.peg < 0 || a.peg >= n || b.peg < 0 || b.peg >= n) return {};
    const auto& e = s.At(s.Id(a.peg, a.clockwise, b.peg, b.clockwise));
    if (e.state < 2) return {};
    out.push_back({e.p1, e.k2});
  }
  return out;
}

bool Wins(const Board& board, const std::vector<Step>& steps) {
  Limits none;
  Search s(board, none);
  const int n = s.Size();
  if (s.First() < 0 || steps.size() != static_cast<size_t>(n) || steps[0].peg != s.First()) return false;
  s.Reset(steps[0].clockwise);
  std::vector<char> seen(static_cast<size_t>(n), 0);
  seen[static_cast<size_t>(s.First())] = 1;
  for (size_t i = 1; i < steps.size(); ++i) {
    int to = steps[i].peg, id;
    if (to < 0 || to >= n || seen[static_cast<size_t>(to)]) return false;
    seen[static_cast<size_t>(to)] = 1;
    if (!s.Legal(to, steps[i].clockwise, id)) return false;
    s.Lay(id, to, steps[i].clockwise);
  }
  // Every peg wrapped: the close onto the first peg, as the search weighs it.
  return s.Enter() == Search::Entered::Won;
}

bool LineOpen(const Board& board, int a, bool wa, int b, bool wb) {
  Limits none;
  Search s(board, none);
  if (a < 0 || b < 0 || a >= s.Size() || b >= s.Size() || a == b) return false;
  return s.At(s.Id(a, wa, b, wb)).state == 3;
}

namespace {

/// The second pass: every winning order of both windings (a work budget of its own).
void Analyse(Search& s, const Board& board, const Limits& limits, Result& r) {
  s._stopped = false;
  s._work = 0;
  if (limits.analysisWorkBudget > 0 && (s._workLimit <= 0 || limits.analysisWorkBudget < s._workLimit)) s._workLimit = limits.analysisWorkBudget;
  double chance = 0;
  float best = kNoLength;
  bool complete = true;
  for (bool firstClockwise : {true, false}) {
    s._values.clear();
    s.Reset(firstClockwise);
    Value v = s.Analyse();
    if (s._stopped) {
      complete = false;
      break;
    }
    chance += v.chance / 2;
    r.solutions = std::min(limits.solutionCap, r.solutions + v.count);
    if (v.win && v.minLength < best) {
      s.Reset(firstClockwise);
      std::vector<Step> steps = s.ShortestFrom();
      if (!steps.empty()) {
        best = v.minLength;
        r.parSolution = steps;
      }
    }
  }
  r.analysisNodes = s._analysisNodes;
  r.analysed = complete;
  if (!complete) {
    // Too many states to weigh them all: random players estimate the chance,
    // and the shortest rope any of them (or the first order) won is the par.
    r.solutions = std::max(r.solutions, 1LL);  // at least the one found; a lower bound
    r.parSolution.clear();
    best = kNoLength;
    s._work = 0;
    long long wins = 0, tries = 0;
    for (bool firstClockwise : {true, false}) {
      s.Reset(firstClockwise);
      long long made = 0;
      wins += s.Playouts(limits.playouts / 2, firstClockwise ? 0x9E3779B97F4A7C15ull : 0xD1B54A32D192ED03ull, best, r.parSolution, made);
      tries += made;
    }
    chance = tries > 0 ? static_cast<double>(wins) / static_cast<double>(tries) : 0;
    // No random player won: at least as hard as one win in all those tries.
    if (wins == 0) chance = 1.0 / static_cast<double>(2 * std::max(tries, 1LL));
    float first = 0;
    for (const Piece& p : r.pieces) first += (p.arrive - p.leave).Length();
    if (r.parSolution.empty() || first < best) r.parSolution = r.solution;
  }
  r.solutionsCapped = r.solutions >= limits.solutionCap;
  if (r.parSolution.empty()) r.parSolution = r.solution;
  float par = 0;
  for (const Piece& p : PiecesOf(board, r.parSolution)) par += (p.arrive - p.leave).Length();
  r.par = par;
  r.difficulty = chance > 0 ? static_cast<float>(-std::log2(chance)) : 0;
}

}  // namespace

struct Solving::State {
  enum class Phase { Prepare, Clockwise, Reversed, Done };
  State(Board b, const Limits& l) : board(std::move(b)), limits(l), search(board, limits) {}
  Board board;
  Limits limits;
  Search search;
  Phase phase = Phase::Prepare;
  Result result;
};

Solving::Solving(Board board, const Limits& limits) : _s(std::make_unique<State>(std::move(board), limits)) {
  if (_s->search.First() < 0) {
    _s->result.verdict = Verdict::None;
    _s->phase = State::Phase::Done;
  }
}

Solving::~Solving() = default;

bool Solving::Done() const { return _s->phase == State::Phase::Done; }
long long Solving::Nodes() const { return _s->search._nodes; }
const Result& Solving::Answer() const { return _s->result; }

bool Solving::Run(long long nodes, long long work) {
  State& st = *_s;
  Search& s = st.search;
  const long long nodeEnd = nodes < std::numeric_limits<long long>::max() - s._nodes ? s._nodes + nodes : std::numeric_limits<long long>::max();
  const long long workEnd = work < std::numeric_limits<long long>::max() - s._work ? s._work + work : std::numeric_limits<long long>::max();
  Result& r = st.result;
  auto finish = [&](Verdict v, bool clockwise) {
    r.verdict = v;
    r.nodes = s._nodes;
    if (st.limits.progress) st.limits.progress->store(r.nodes, std::memory_order_relaxed);
    if (v == Verdict::Won) {
      r.solution = s.Steps();
      r.needsReverse = !clockwise;
      r.pieces = PiecesOf(st.board, r.solution);
      if (st.limits.analysisBudget > 0) Analyse(s, st.board, st.limits, r);
    } else {
      r.analysed = v == Verdict::None;
    }
    st.phase = State::Phase::Done;
  };
  while (st.phase != State::Phase::Done) {
    if (st.phase == State::Phase::Prepare) {
      // The board's lines, worked out within the slices (work, never states).
      constexpr long long kChunk = 1 << 20;
      bool ready;
      while (!(ready = s.WorkEdges(std::min(workEnd, s._work + kChunk)))) {
        if (s.Stop(s._nodes, st.limits.nodeBudget)) break;
        if (s._work >= workEnd) return false;
      }
      if (!ready) {
        finish(Verdict::Stopped, true);
        break;
      }
      st.phase = State::Phase::Clockwise;
      s.BeginFirst(true);
      continue;
    }
    const bool clockwise = st.phase == State::Phase::Clockwise;
    switch (s.ContinueFirst(nodeEnd, workEnd)) {
      case Search::Outcome::Paused:
        if (st.limits.progress) st.limits.progress->store(s._nodes, std::memory_order_relaxed);
        return false;
      case Search::Outcome::Won:
        finish(Verdict::Won, clockwise);
        break;
      case Search::Outcome::Stopped:
        finish(Verdict::Stopped, clockwise);
        break;
      case Search::Outcome::Failed:
        // The first winning order: the first peg clockwise, then reversed.
        if (clockwise) {
          st.phase = State::Phase::Reversed;
          s.BeginFirst(false);
        } else {
          finish(Verdict::None, false);
        }
        break;
    }
  }
  return true;
}

Result Solve(const Board& board, const Limits& limits) {
  Solving solving(board, limits);
  solving.Run(std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max());
  return solving.Answer();
}

}  // namespace solver
