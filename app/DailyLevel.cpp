/*
 * Makes the board of a day by drawing random boards from a generator seeded with the day number,
 * having each judged by the editor's checker, and keeping the one nearest the wanted difficulty.
 * The search ends at the first board inside the band. All random choices come from one stream, so
 * adding, dropping or reordering a single draw shifts those after it and changes the boards that
 * dates give. The file also converts between dates and day numbers.
 */
#include "app/DailyLevel.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "app/EditorCheck.h"
#include "app/LevelCheck.h"

namespace {

/// Boards drawn for one date before the best seen is taken.
constexpr int kMaxTries = 300;

/// splitmix64: the same numbers on every machine.
class DateRandom {
 public:
  explicit DateRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// A whole number from lo to hi.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  // Uses up one number of the stream whatever the percentage; 40 is true for 1 to 40 out of 100.
  bool Chance(int percent) { return Range(1, 100) <= percent; }

 private:
  uint64_t state_;
};

// Counts years from March, so that a leap day falls at the end and January and February belong to
// the year before. 1970-01-01 becomes year 1969, day 306, which is day 719468 of the count;
// subtracting that gives 0.
long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  long era = (y >= 0 ? y : y - 399) / 400;
  long yoe = y - era * 400;
  long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Peg positions are in quarter units, hence the 0.25. The peg being tried must not be in the level
// yet, or it would clash with itself.
bool Apart(const EditorLevel& level, const EditorPeg& p) {
  for (const EditorPeg& q : level.pegs) {
    float d = std::hypot(static_cast<float>(p.x - q.x) * 0.25f, static_cast<float>(p.y - q.y) * 0.25f);
    // Room for the rope, and for a finger, between any two pegs.
    if (d < EditorLevel::RadiusOf(p) + EditorLevel::RadiusOf(q) + 0.9f) return false;
  }
  return true;
}

/// Inside the view on every screen the checker knows, clear of the in-game bars.
bool OnScreen(const EditorPeg& p) {
  float r = EditorLevel::RadiusOf(p), x = static_cast<float>(p.x) * 0.25f, y = static_cast<float>(p.y) * 0.25f;
  // Sideways a further radius is kept free beyond the peg's edge; up and down only the edge itself
  // counts, with different limits at top and bottom.
  return std::fabs(x) + 2 * r <= 2.75f && y - r >= -3.75f && y + r <= 3.5f;
}

// Measures from each peg's centre to the nearest point of the wall. t is the place along the wall,
// held to 0 to 1 so that beyond an end the end itself counts, and 0 for a wall of no length, which
// avoids dividing by zero. Testing both ends against the limits covers the straight stretch
// between them.
bool WallClear(const EditorLevel& level, const EditorWall& w) {
  engine::Vec2 a = EditorLevel::World(w.x1, w.y1), b = EditorLevel::World(w.x2, w.y2);
  for (const EditorPeg& p : level.pegs) {
    engine::Vec2 c = EditorLevel::World(p.x, p.y);
    float dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    float t = l2 > 0 ? ((c.x - a.x) * dx + (c.y - a.y) * dy) / l2 : 0;
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    if (std::hypot(a.x + t * dx - c.x, a.y + t * dy - c.y) < EditorLevel::RadiusOf(p) + 0.8f) return false;
  }
  return std::fabs(a.x) <= 2.5f && std::fabs(b.x) <= 2.5f && std::fabs(a.y) <= 3.3f && std::fabs(b.y) <= 3.3f;
}

/// One board: a ring of pegs round the middle, a peg or two inside it, and now
/// and then a solid peg, a wall or a sibling pair.
EditorLevel Draw(DateRandom& rng) {
  EditorLevel e;
  int ring = rng.Range(5, 7);
  int inner = rng.Range(1, 2);
  for (int i = 0; i < ring; ++i) {
    // Clockwise from the top, on an upright oval, each peg nudged off its place.
    for (int attempt = 0; attempt < 12; ++attempt) {
      // The nudge is at most a fifth of the step between pegs, and each attempt draws it and the
      // radius anew. After twelve misfits the peg is left out, so a ring can end up smaller than
      // drawn.
      float angle = 1.5707963f - 6.2831853f * (static_cast<float>(i) + static_cast<float>(rng.Range(-20, 20)) / 100) / static_cast<float>(ring);
      EditorPeg p;
      p.radius = rng.Range(9, 12);
      p.x = static_cast<int>(std::lround(std::cos(angle) * 1.75f * 4));
      p.y = static_cast<int>(std::lround(std::sin(angle) * 2.75f * 4)) - 1;
      if (OnScreen(p) && Apart(e, p)) {
        e.pegs.push_back(p);
        break;
      }
    }
  }
  for (int i = 0; i < inner; ++i)
    for (int attempt = 0; attempt < 20; ++attempt) {
      EditorPeg p;
      p.radius = rng.Range(8, 11);
      p.x = rng.Range(-4, 4);
      p.y = rng.Range(-7, 5);
      p.solid = rng.Chance(40);
      if (OnScreen(p) && Apart(e, p)) {
        e.pegs.push_back(p);
        break;
      }
    }
  e.first = 0;
  if (rng.Chance(45))
    for (int attempt = 0; attempt < 20; ++attempt) {
      int x = rng.Range(-6, 6), y = rng.Range(-10, 9), len = rng.Range(3, 6);
      int dir = rng.Range(0, 2);
      // Direction 0 runs right, 1 up, 2 down to the right. From (-2, 3) with length 4 the far end
      // is (2, 3), (-2, 7) or (2, -1).
      EditorWall w{x, y, x + (dir == 1 ? 0 : len), y + (dir == 0 ? 0 : dir == 1 ? len : -len), 1};
      if (WallClear(e, w)) {
        e.walls.push_back(w);
        break;
      }
    }
  if (rng.Chance(30) && e.pegs.size() > 3) {
    // Peg 0, the first peg, is never paired, and a + 1 stays a valid index: with 5 pegs a is 1 to
    // 3.
    int a = rng.Range(1, static_cast<int>(e.pegs.size()) - 2);
    e.siblings.push_back({a, a + 1});
  }
  return e;
}

}  // namespace

bool ParseDailyDate(const std::string& t, long& days) {
  // Length, dashes and digits are checked before stoi runs, so it cannot throw. days is written
  // only for a real date.
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (t[i] < '0' || t[i] > '9') return false;
  int y = std::stoi(t.substr(0, 4)), m = std::stoi(t.substr(5, 2)), d = std::stoi(t.substr(8, 2));
  if (y < 2000 || y > 2999 || m < 1 || m > 12 || d < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
  days = DaysFromCivil(y, m, d);
  return true;
}

std::string DailyDateText(long days) {
  // The inverse of DaysFromCivil.
  long z = days + 719468;
  long era = (z >= 0 ? z : z - 146096) / 146097;
  long doe = z - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long y = yoe + era * 400;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  long d = doy - (153 * mp + 2) / 5 + 1;
  // Months count from March here: 0 to 9 are March to December, 10 and 11 are January and
  // February, which belong to the next year, hence the 1 added to y below.
  long m = mp + (mp < 10 ? 3 : -9);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", y + (m <= 2), m, d);
  return buf;
}

// Whole days only, so the value changes at midnight UTC.
long TodayUtc() { return static_cast<long>(std::time(nullptr) / 86400); }

DailyBoard MakeDailyLevel(long days) {
  DateRandom rng(static_cast<uint64_t>(days) * 0xD1B54A32D192ED03ull + 0x2545F4914F6CDD1Dull);
  DailyBoard best;
  float bestMiss = 1e9f;
  for (int tries = 0; tries < kMaxTries; ++tries) {
    EditorLevel board = Draw(rng);
    EditorVerdict v = CheckEditorBoard(board);
    // Written as a negation so that a NaN difficulty is passed over too.
    if (v.kind != EditorVerdict::Kind::Solvable || !(v.difficulty > 0)) continue;
    // Distance from the band of 9 to 15: 7.5 misses by 1.5, 16 by 1, and 12 by 0.
    float miss = v.difficulty < kDailyMinDifficulty   ? kDailyMinDifficulty - v.difficulty
                 : v.difficulty > kDailyMaxDifficulty ? v.difficulty - kDailyMaxDifficulty
                                                      : 0;
    // Strictly less, so of two equally near boards the earlier one stays.
    if (miss < bestMiss) {
      bestMiss = miss;
      best.board = board;
      best.difficulty = v.difficulty;
      best.par = v.par;
      best.tries = tries;
      best.level = board.ToLevelData();
      best.level.hints.clear();
      for (auto [from, to] : v.solution) best.level.hints.push_back({from, to});
    }
    if (miss == 0) break;
  }
  // No circles means that no candidate was kept.
  if (best.level.circles.empty()) {
    // Nothing drawn was solvable (never seen): a plain ring, which always is.
    EditorBoard ring;
    for (int i = 0; i < 6; ++i) {
      float a = 1.5707963f - 6.2831853f * static_cast<float>(i) / 6;
      ring.AddPeg({std::cos(a) * 1.75f, std::sin(a) * 2.5f});
    }
    best.board = ring.Level();
    EditorVerdict v = CheckEditorBoard(best.board);
    best.difficulty = v.difficulty;
    best.par = v.par;
    best.level = best.board.ToLevelData();
    for (auto [from, to] : v.solution) best.level.hints.push_back({from, to});
  }
  // A drawn wall that no winning order needs is scenery: it stays, marked a decoy.
  for (size_t i : NeedlessWalls(best.level)) best.level.walls[i].decoy = true;
  std::string date = DailyDateText(days);
  // The level was converted before the board had its name, so the name is set on both.
  best.board.name = "Daily " + date;
  best.level.name = best.board.name;
  return best;
}
