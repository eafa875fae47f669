/*
 * Holds the level being edited as whole-number lattice data, converts it to and from the game's
 * LevelData, and applies edits with undo and redo. World points from the caller are rounded to
 * quarter units, and sizes are clamped, before they are stored. Every edit goes through Change,
 * which compares whole levels and records a snapshot only when something differs. Between
 * BeginGesture and EndGesture those snapshots are held back, so a drag becomes one undo step. Pegs
 * and walls are known by their index, so a deletion renumbers the ones after it.
 */
#include "levels/EditorBoard.h"

#include <algorithm>
#include <cmath>

using namespace EditorLimits;
using engine::Vec2;

namespace {

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// World length to lattice steps of a quarter unit: 1.3 * 4 = 5.2 rounds to 5, which stands for
// 1.25. The first clamp comes before the cast because converting an infinite or huge float to int
// is undefined; NaN would pass through a clamp unpredictably, so it is answered first with 0.
int Quarter(float world) {
  if (std::isnan(world)) return 0;
  float q = std::round(std::max(-1000.0f, std::min(1000.0f, world)) * 4);
  return Clamp(static_cast<int>(q), -kMaxCoord, kMaxCoord);
}

/// The bar's corners: upper left, upper right, lower left, lower right, the
/// "upper" side lying to the left of the direction first end -> second end.
std::array<Vec2, 4> WallCorners(const EditorWall& w) {
  Vec2 a = EditorLevel::World(w.x1, w.y1), b = EditorLevel::World(w.x2, w.y2);
  float dx = b.x - a.x, dy = b.y - a.y;
  float len = std::sqrt(dx * dx + dy * dy);
  float half = kWallThickness[Clamp(w.thickness, 0, 3)] / 2;
  // The direction turned a quarter to the left, scaled to half the thickness. A wall running
  // towards +x has dx / len = 1 and dy = 0, giving (0, half), straight up. A wall of no length
  // takes that same offset instead of dividing by zero.
  Vec2 n = len > 0 ? Vec2{-dy / len * half, dx / len * half} : Vec2{0, half};
  return {Vec2{a.x + n.x, a.y + n.y}, Vec2{b.x + n.x, b.y + n.y}, Vec2{a.x - n.x, a.y - n.y},
          Vec2{b.x - n.x, b.y - n.y}};
}

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Projects p onto the line and clamps the result to the segment. For a = (0,0), b = (4,0), p =
// (6,0), t is 24 / 16 = 1.5, clamped to 1, so the distance is measured to b and is 2. If both ends
// coincide, t is 0 and this is the distance to a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float l2 = dx * dx + dy * dy;
  float t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
  t = std::max(0.0f, std::min(1.0f, t));
  return Distance(p, {a.x + t * dx, a.y + t * dy});
}

}  // namespace

// Letters by index: 0 is A, 25 is Z, 26 is AA, 51 is AZ, 52 is BA. The names are distinct for
// indices 0 to 701, up to ZZ. Siblings are exported by these names, so they must match those given
// to the circles.
std::string EditorPegName(int index) {
  if (index < 0) return "";
  std::string name;
  if (index >= 26) name += static_cast<char>('A' + (index / 26 - 1) % 26);
  name += static_cast<char>('A' + index % 26);
  return name;
}

// Drops control bytes but keeps those from 0x80 up, which carry UTF-8 text. Control bytes go
// before the trimming, so spaces behind a leading tab are trimmed too. A name with nothing left
// becomes "My level".
std::string CleanLevelName(const std::string& raw) {
  std::string name;
  for (unsigned char c : raw)
    if (c >= 0x20 && c != 0x7f) name += static_cast<char>(c);
  // Trim spaces at either end.
  size_t b = name.find_first_not_of(' '), e = name.find_last_not_of(' ');
  name = b == std::string::npos ? std::string() : name.substr(b, e - b + 1);
  if (name.size() > kMaxNameBytes) {
    // name[cut] is the first byte to be dropped. If it continues a character, the cut moves back
    // to that character's lead byte, so the whole character goes.
    size_t cut = kMaxNameBytes;
    // Never cut inside a UTF-8 character: back up over its continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name.empty() ? "My level" : name;
}

LevelData EditorLevel::ToLevelData() const {
  LevelData d;
  d.name = CleanLevelName(name);
  d.cameraHalfHeight = static_cast<float>(halfHeight) * 0.25f;
  for (size_t i = 0; i < pegs.size(); ++i) {
    CircleData c;
    c.name = EditorPegName(static_cast<int>(i));
    Vec2 p = World(pegs[i].x, pegs[i].y);
    c.x = p.x;
    c.y = p.y;
    c.radius = RadiusOf(pegs[i]);
    // A first of -1 matches no peg, so the level then has no first circle.
    c.first = static_cast<int>(i) == first;
    c.solid = pegs[i].solid;
    d.circles.push_back(c);
  }
  // Each pair is written once, in the list of peg a. The import accepts a link from either side,
  // so the pair survives the round trip.
  for (auto [a, b] : siblings)
    if (a >= 0 && b >= 0 && a < static_cast<int>(pegs.size()) && b < static_cast<int>(pegs.size()))
      d.circles[a].siblings.push_back(EditorPegName(b));
  for (size_t i = 0; i < walls.size(); ++i) {
    WallData w;
    w.name = "W" + std::to_string(i + 1);
    w.corners = WallCorners(walls[i]);
    d.walls.push_back(w);
  }
  return d;
}

// Builds the result in a local level and moves it to out only at the end; on failure out is
// untouched and error says why. Positions and sizes are rounded to the editor's steps, so an
// imported level may differ slightly from its source.
bool EditorLevelFromLevelData(const LevelData& level, EditorLevel& out, std::string& error) {
  if (level.circles.size() > static_cast<size_t>(kMaxPegs)) {
    error = "has " + std::to_string(level.circles.size()) + " pegs; the editor takes at most " + std::to_string(kMaxPegs);
    return false;
  }
  if (level.walls.size() > static_cast<size_t>(kMaxWalls)) {
    error = "has " + std::to_string(level.walls.size()) + " walls; the editor takes at most " + std::to_string(kMaxWalls);
    return false;
  }
  // Allows half a lattice step (0.125) past the edge, which Quarter then brings back onto it.
  // Written as a negated <= so that NaN, which fails every comparison, counts as far.
  auto far = [](float v) { return !(std::fabs(v) <= kMaxCoord * 0.25f + 0.125f); };
  EditorLevel e;
  e.name = CleanLevelName(level.name);
  // Quarter units again; a height that is not finite becomes 20, that is 5 world units.
  e.halfHeight = Clamp(static_cast<int>(std::lround(std::isfinite(level.cameraHalfHeight) ? level.cameraHalfHeight * 4 : 20)),
                       kMinHalfHeight, kMaxHalfHeight);
  for (size_t i = 0; i < level.circles.size(); ++i) {
    const CircleData& c = level.circles[i];
    // The editor's view is centred on the origin: the board moves with the camera.
    float x = c.x - level.cameraX, y = c.y - level.cameraY;
    if (far(x) || far(y)) {
      error = "circles[" + std::to_string(i) + "] lies beyond the editor's board";
      return false;
    }
    EditorPeg p;
    p.x = Quarter(x);
    p.y = Quarter(y);
    // Radii are stored in twentieths of a unit: 0.5 becomes 10.
    p.radius = Clamp(static_cast<int>(std::lround(std::isfinite(c.radius) ? c.radius * 20 : kDefaultRadius)), kMinRadius, kMaxRadius);
    p.solid = c.solid;
    // If several circles are flagged, the earliest one wins.
    if (c.first && e.first < 0) e.first = static_cast<int>(i);
    e.pegs.push_back(p);
  }
  for (size_t i = 0; i < level.circles.size(); ++i)
    for (const std::string& s : level.circles[i].siblings)
      for (size_t j = 0; j < level.circles.size(); ++j)
        if (j != i && level.circles[j].name == s) {
          // The smaller index goes first, so A listing B and B listing A both give {0, 1} and the
          // second is found as a duplicate. Duplicates are ruled out before the limit is checked,
          // so they do not count towards it. Names that match no other circle are passed over.
          std::pair<int, int> pr{static_cast<int>(std::min(i, j)), static_cast<int>(std::max(i, j))};
          if (std::find(e.siblings.begin(), e.siblings.end(), pr) == e.siblings.end()) {
            if (e.siblings.size() >= static_cast<size_t>(kMaxSiblingPairs)) {
              error = "has more than " + std::to_string(kMaxSiblingPairs) + " sibling pairs";
              return false;
            }
            e.siblings.push_back(pr);
          }
        }
  std::sort(e.siblings.begin(), e.siblings.end());
  for (size_t i = 0; i < level.walls.size(); ++i) {
    const auto& k = level.walls[i].corners;
    // Centre line along the wall's longer side, thickness across it: a tall
    // wall's "upper" corners may well be its short end.
    float across = (Distance(k[0], k[2]) + Distance(k[1], k[3])) / 2;
    float along = (Distance(k[0], k[1]) + Distance(k[2], k[3])) / 2;
    Vec2 a, b;
    float thick;
    // A wall 0.5 wide and 3 tall has along = 0.5 and across = 3, so the other branch runs the
    // centre line from the middle of its top to the middle of its bottom, with thickness 0.5. A
    // square one is read as running along.
    if (along >= across) {
      a = {(k[0].x + k[2].x) / 2, (k[0].y + k[2].y) / 2};
      b = {(k[1].x + k[3].x) / 2, (k[1].y + k[3].y) / 2};
      thick = across;
    } else {
      a = {(k[0].x + k[1].x) / 2, (k[0].y + k[1].y) / 2};
      b = {(k[2].x + k[3].x) / 2, (k[2].y + k[3].y) / 2};
      thick = along;
    }
    a = {a.x - level.cameraX, a.y - level.cameraY};
    b = {b.x - level.cameraX, b.y - level.cameraY};
    if (far(a.x) || far(a.y) || far(b.x) || far(b.y)) {
      error = "walls[" + std::to_string(i) + "] lies beyond the editor's board";
      return false;
    }
    EditorWall w;
    w.x1 = Quarter(a.x);
    w.y1 = Quarter(a.y);
    w.x2 = Quarter(b.x);
    w.y2 = Quarter(b.y);
    // Tested after rounding: a short wall whose ends fall on the same lattice point has no
    // direction left.
    if (w.x1 == w.x2 && w.y1 == w.y2) {
      error = "walls[" + std::to_string(i) + "] is too short for the editor";
      return false;
    }
    // Picks the nearest of the four thicknesses; on a tie the lower index stays.
    int best = 0;
    for (int t = 1; t < 4; ++t)
      if (std::fabs(kWallThickness[t] - thick) < std::fabs(kWallThickness[best] - thick)) best = t;
    w.thickness = best;
    e.walls.push_back(w);
  }
  out = std::move(e);
  return true;
}

// Runs f on the level and returns whether the level changed. If f returns false, whatever it did
// is rolled back. An edit that leaves the level equal adds no undo step and keeps the redo list.
// During a gesture the change is kept but not recorded, since EndGesture does that for the whole
// drag.
template <class F>
bool EditorBoard::Change(F&& f) {
  EditorLevel before = level_;
  if (!f()) {
    level_ = std::move(before);
    return false;
  }
  if (level_ == before) return false;
  if (!gesture_) Push(std::move(before));
  return true;
}

// A new edit makes the undone steps unreachable, so the redo list is emptied. Past kUndoSteps the
// oldest snapshot is dropped.
void EditorBoard::Push(EditorLevel before) {
  undo_.push_back(std::move(before));
  if (undo_.size() > kUndoSteps) undo_.erase(undo_.begin());
  redo_.clear();
}

// Goes through Change, so it can be undone, unlike Reset, which discards the history and any open
// gesture.
void EditorBoard::Replace(const EditorLevel& level) {
  Change([&] {
    level_ = level;
    return true;
  });
}

void EditorBoard::Reset(const EditorLevel& level) {
  level_ = level;
  undo_.clear();
  redo_.clear();
  gesture_ = false;
}

// Starts from the nearest lattice point, then lets each axis take the coordinate of the closest
// peg within kAlignReach. The axes are independent: x may come from one peg and y from another.
// MovePeg excludes the peg being moved, which would otherwise be held at its own old place.
std::pair<int, int> EditorBoard::Snap(Vec2 world, int except) const {
  int qx = Quarter(world.x), qy = Quarter(world.y);
  float bestX = kAlignReach, bestY = kAlignReach;
  for (size_t i = 0; i < level_.pegs.size(); ++i) {
    if (static_cast<int>(i) == except) continue;
    Vec2 p = EditorLevel::World(level_.pegs[i].x, level_.pegs[i].y);
    float dx = std::fabs(p.x - world.x), dy = std::fabs(p.y - world.y);
    if (dx < bestX) {
      bestX = dx;
      qx = level_.pegs[i].x;
    }
    if (dy < bestY) {
      bestY = dy;
      qy = level_.pegs[i].y;
    }
  }
  return {qx, qy};
}

// Returns the new peg's index, or -1 when the board is full.
int EditorBoard::AddPeg(Vec2 world, int radius) {
  if (level_.pegs.size() >= static_cast<size_t>(kMaxPegs)) return -1;
  // Plain names, not a structured binding: clang 14 (the browser build) cannot capture those.
  const auto snapped = Snap(world);
  const int qx = snapped.first, qy = snapped.second;
  Change([&] {
    level_.pegs.push_back({qx, qy, Clamp(radius, kMinRadius, kMaxRadius), false});
    // Only a lone peg becomes first by itself. If the first peg is deleted while others remain,
    // none is first until SetFirst is called.
    if (level_.first < 0 && level_.pegs.size() == 1) level_.first = 0;
    return true;
  });
  return static_cast<int>(level_.pegs.size()) - 1;
}

bool EditorBoard::MovePeg(int index, Vec2 world) {
  if (index < 0 || index >= static_cast<int>(level_.pegs.size())) return false;
  const auto snapped = Snap(world, index);
  const int qx = snapped.first, qy = snapped.second;
  return Change([&] {
    level_.pegs[index].x = qx;
    level_.pegs[index].y = qy;
    return true;
  });
}

bool EditorBoard::ResizePeg(int index, int radius) {
  if (index < 0 || index >= static_cast<int>(level_.pegs.size())) return false;
  return Change([&] {
    level_.pegs[index].radius = Clamp(radius, kMinRadius, kMaxRadius);
    return true;
  });
}

// Names come from indices, so deleting B turns the former C into B in the exported level.
bool EditorBoard::DeletePeg(int index) {
  if (index < 0 || index >= static_cast<int>(level_.pegs.size())) return false;
  return Change([&] {
    level_.pegs.erase(level_.pegs.begin() + index);
    if (level_.first == index)
      level_.first = -1;
    else if (level_.first > index)
      --level_.first;
    // Pairs with the deleted peg go, and higher indices drop by one. Deleting peg 1 removes {1, 2}
    // and turns {0, 3} into {0, 2}. The order within and between pairs is kept, so no new sort is
    // needed.
    std::vector<std::pair<int, int>> kept;
    for (auto [a, b] : level_.siblings) {
      if (a == index || b == index) continue;
      kept.push_back({a > index ? a - 1 : a, b > index ? b - 1 : b});
    }
    level_.siblings = kept;
    return true;
  });
}

bool EditorBoard::SetFirst(int index) {
  if (index < 0 || index >= static_cast<int>(level_.pegs.size())) return false;
  return Change([&] {
    level_.first = index;
    return true;
  });
}

bool EditorBoard::ToggleSolid(int index) {
  if (index < 0 || index >= static_cast<int>(level_.pegs.size())) return false;
  return Change([&] {
    level_.pegs[index].solid = !level_.pegs[index].solid;
    return true;
  });
}

bool EditorBoard::ToggleSiblings(int a, int b) {
  int n = static_cast<int>(level_.pegs.size());
  if (a < 0 || b < 0 || a >= n || b >= n || a == b) return false;
  // Smaller index first, as in the import, so the order of the arguments does not matter to the
  // search.
  std::pair<int, int> pr{std::min(a, b), std::max(a, b)};
  return Change([&] {
    auto& s = level_.siblings;
    auto it = std::find(s.begin(), s.end(), pr);
    if (it != s.end()) {
      s.erase(it);
      return true;
    }
    // Returning false makes Change report that nothing happened; removing a pair is still possible
    // at the limit.
    if (s.size() >= static_cast<size_t>(kMaxSiblingPairs)) return false;
    s.push_back(pr);
    // Sorted so that removing a pair and adding it back restores the same list.
    std::sort(s.begin(), s.end());
    return true;
  });
}

int EditorBoard::AddWall(Vec2 from, Vec2 to, int thickness) {
  if (level_.walls.size() >= static_cast<size_t>(kMaxWalls)) return -1;
  // Wall ends round to the lattice only; they do not align with pegs as Snap does. A wall whose
  // two ends round to one point is refused.
  EditorWall w{Quarter(from.x), Quarter(from.y), Quarter(to.x), Quarter(to.y), Clamp(thickness, 0, 3)};
  if (w.x1 == w.x2 && w.y1 == w.y2) return -1;
  Change([&] {
    level_.walls.push_back(w);
    return true;
  });
  return static_cast<int>(level_.walls.size()) - 1;
}

// Moves both ends by one shared offset, so length and direction are kept. If the ends lie 3 and 1
// steps inside the right edge, a request for 5 steps right is cut to 1.
bool EditorBoard::MoveWall(int index, Vec2 firstEnd) {
  if (index < 0 || index >= static_cast<int>(level_.walls.size())) return false;
  return Change([&] {
    EditorWall& w = level_.walls[index];
    int dx = Quarter(firstEnd.x) - w.x1, dy = Quarter(firstEnd.y) - w.y1;
    // Both ends stay on the lattice: the move stops at its edge.
    dx = Clamp(dx, -kMaxCoord - std::min(w.x1, w.x2), kMaxCoord - std::max(w.x1, w.x2));
    dy = Clamp(dy, -kMaxCoord - std::min(w.y1, w.y2), kMaxCoord - std::max(w.y1, w.y2));
    w.x1 += dx;
    w.x2 += dx;
    w.y1 += dy;
    w.y2 += dy;
    return true;
  });
}

bool EditorBoard::SetWallThickness(int index, int thickness) {
  if (index < 0 || index >= static_cast<int>(level_.walls.size())) return false;
  return Change([&] {
    level_.walls[index].thickness = Clamp(thickness, 0, 3);
    return true;
  });
}

bool EditorBoard::DeleteWall(int index) {
  if (index < 0 || index >= static_cast<int>(level_.walls.size())) return false;
  return Change([&] {
    level_.walls.erase(level_.walls.begin() + index);
    return true;
  });
}

bool EditorBoard::SetViewSize(int halfHeight) {
  return Change([&] {
    level_.halfHeight = Clamp(halfHeight, kMinHalfHeight, kMaxHalfHeight);
    return true;
  });
}

bool EditorBoard::SetName(const std::string& name) {
  return Change([&] {
    level_.name = CleanLevelName(name);
    return true;
  });
}

// The gap is measured from the rim and is negative inside the peg. A point 0.6 from the centre of
// a peg of radius 0.5 has gap 0.1 and hits if slop is at least that. Among several hits the
// smallest gap wins, and on a tie the lower index; -1 means none.
int EditorBoard::PegAt(Vec2 world, float slop) const {
  int best = -1;
  float bestGap = 0;
  for (size_t i = 0; i < level_.pegs.size(); ++i) {
    const EditorPeg& p = level_.pegs[i];
    float gap = Distance(world, EditorLevel::World(p.x, p.y)) - EditorLevel::RadiusOf(p);
    if (gap <= slop && (best < 0 || gap < bestGap)) {
      best = static_cast<int>(i);
      bestGap = gap;
    }
  }
  return best;
}

// Works as PegAt does, with the gap taken from the centre line less half the thickness. The area
// hit is therefore rounded at the ends and reaches half a thickness beyond them.
int EditorBoard::WallAt(Vec2 world, float slop) const {
  int best = -1;
  float bestGap = 0;
  for (size_t i = 0; i < level_.walls.size(); ++i) {
    const EditorWall& w = level_.walls[i];
    float gap = SegmentDistance(world, EditorLevel::World(w.x1, w.y1), EditorLevel::World(w.x2, w.y2)) -
                kWallThickness[Clamp(w.thickness, 0, 3)] / 2;
    if (gap <= slop && (best < 0 || gap < bestGap)) {
      best = static_cast<int>(i);
      bestGap = gap;
    }
  }
  return best;
}

void EditorBoard::BeginGesture() {
  // A second begin is ignored, so the snapshot stays that of the earliest one.
  if (gesture_) return;
  gesture_ = true;
  gestureStart_ = level_;
}

void EditorBoard::EndGesture() {
  if (!gesture_) return;
  gesture_ = false;
  // A drag that ends where it began adds no step and leaves the redo list alone.
  if (!(level_ == gestureStart_)) Push(std::move(gestureStart_));
}

bool EditorBoard::Undo() {
  // Closing the open gesture first records its changes as one step, which this call then takes
  // back.
  if (gesture_) EndGesture();
  if (undo_.empty()) return false;
  redo_.push_back(level_);
  level_ = std::move(undo_.back());
  undo_.pop_back();
  return true;
}

bool EditorBoard::Redo() {
  // If the open gesture changed the level, closing it empties the redo list and this returns
  // false.
  if (gesture_) EndGesture();
  if (redo_.empty()) return false;
  undo_.push_back(level_);
  level_ = std::move(redo_.back());
  redo_.pop_back();
  return true;
}
