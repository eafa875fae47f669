// The level editor's board: pegs, the first peg, solid pegs, sibling pairs,
// walls and the view size, with undo and redo.
//
// Everything lives on a lattice of whole numbers: positions in quarter units
// (the 0.25 snapping grid), radii in twentieths, wall thicknesses from a short
// list. That keeps a share code short and makes code -> board -> code exact.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "levels/LevelData.h"

namespace EditorLimits {
/// The loader's own peg limit.
inline constexpr int kMaxPegs = 256;
inline constexpr int kMaxWalls = 128;
inline constexpr int kMaxSiblingPairs = 128;
/// |x| and |y| in quarter units (15.75 world units).
inline constexpr int kMaxCoord = 63;
/// Radii in twentieths: 0.2 to 1.75.
inline constexpr int kMinRadius = 4;
inline constexpr int kMaxRadius = 35;
inline constexpr int kDefaultRadius = 10;
/// View half-heights in quarter units: 3 to 12.
inline constexpr int kMinHalfHeight = 12;
inline constexpr int kMaxHalfHeight = 48;
inline constexpr int kDefaultHalfHeight = 20;
/// Wall thicknesses, world units; index 1 is the default.
inline constexpr float kWallThickness[4] = {0.15f, 0.25f, 0.35f, 0.5f};
/// Bytes of a level's title.
inline constexpr size_t kMaxNameBytes = 32;
/// A dragged peg joins another peg's column or row within this reach (world units).
inline constexpr float kAlignReach = 0.3f;
/// Undo keeps at least this many steps.
inline constexpr size_t kUndoSteps = 200;
}  // namespace EditorLimits

/// A peg on the lattice.
struct EditorPeg {
  int x = 0, y = 0;  // quarter units
  int radius = EditorLimits::kDefaultRadius;  // twentieths
  bool solid = false;
  bool operator==(const EditorPeg&) const = default;
};

/// A wall: a straight bar between two lattice points.
struct EditorWall {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // quarter units
  int thickness = 1;                   // index into kWallThickness
  bool operator==(const EditorWall&) const = default;
};

/// A whole board as the editor holds it.
struct EditorLevel {
  std::string name = "My level";
  int halfHeight = EditorLimits::kDefaultHalfHeight;  // quarter units
  /// Index of the first peg; -1 while none is marked.
  int first = -1;
  std::vector<EditorPeg> pegs;
  std::vector<EditorWall> walls;
  /// Sibling pairs, lower index first, each pair once.
  std::vector<std::pair<int, int>> siblings;
  bool operator==(const EditorLevel&) const = default;

  /// The level as the game plays it: pegs named A, B, ... in order, walls W1, W2, ...
  LevelData ToLevelData() const;
  /// The world point of a lattice point.
  static engine::Vec2 World(int qx, int qy) { return {static_cast<float>(qx) * 0.25f, static_cast<float>(qy) * 0.25f}; }
  static float RadiusOf(const EditorPeg& p) { return static_cast<float>(p.radius) * 0.05f; }
};

/// The name the board gives the peg at index i: A ... Z, AA, AB, ...
std::string EditorPegName(int index);

/// A level file's board on the editor's lattice (positions to the nearest
/// quarter, radii to the nearest twentieth, walls to their centre lines).
/// False with a message when the level holds what the editor cannot (more
/// pegs or walls than it takes, a wall that is no bar, a coordinate far off).
bool EditorLevelFromLevelData(const LevelData& level, EditorLevel& out, std::string& error);

/// The title as the editor keeps it: no control characters, at most
/// kMaxNameBytes bytes (cut on a character boundary), "My level" when empty.
std::string CleanLevelName(const std::string& name);

/// The editing commands with undo and redo. Each command that changes the
/// board is one undo step; a drag between BeginGesture and EndGesture is one step.
class EditorBoard {
 public:
  EditorBoard() = default;
  explicit EditorBoard(EditorLevel level) : level_(std::move(level)) {}

  const EditorLevel& Level() const { return level_; }
  /// Puts a whole new board in (an opened level or a pasted code), as one step.
  void Replace(const EditorLevel& level);
  /// Forgets the undo history too (a fresh editor).
  void Reset(const EditorLevel& level = {});

  /// A world point on the lattice: another peg's column or row within reach
  /// (ignoring peg `except`), else the nearest quarter; held inside the lattice.
  std::pair<int, int> Snap(engine::Vec2 world, int except = -1) const;

  /// A new peg at the snapped point; its index, or -1 when the board is full.
  /// The first peg of an empty board is marked first.
  int AddPeg(engine::Vec2 world, int radius = EditorLimits::kDefaultRadius);
  bool MovePeg(int index, engine::Vec2 world);
  bool ResizePeg(int index, int radius);
  bool DeletePeg(int index);
  bool SetFirst(int index);
  bool ToggleSolid(int index);
  /// Pairs two pegs as siblings, or parts them when they are.
  bool ToggleSiblings(int a, int b);
  /// A wall from one snapped point to another; its index or -1 (too short, full).
  int AddWall(engine::Vec2 from, engine::Vec2 to, int thickness = 1);
  /// Moves a wall so its first end sits at the snapped point.
  bool MoveWall(int index, engine::Vec2 firstEnd);
  bool SetWallThickness(int index, int thickness);
  bool DeleteWall(int index);
  bool SetViewSize(int halfHeight);
  bool SetName(const std::string& name);

  /// The peg under a world point (the nearest whose disc, a little enlarged, holds it); -1 for none.
  int PegAt(engine::Vec2 world, float slop = 0.1f) const;
  /// The wall under a world point; -1 for none.
  int WallAt(engine::Vec2 world, float slop = 0.1f) const;

  void BeginGesture();
  void EndGesture();
  bool InGesture() const { return gesture_; }

  bool Undo();
  bool Redo();
  size_t UndoCount() const { return undo_.size(); }
  size_t RedoCount() const { return redo_.size(); }

 private:
  /// Runs a change; keeps an undo step when it changed anything.
  template <class F>
  bool Change(F&& f);
  void Push(EditorLevel before);

  EditorLevel level_;
  std::vector<EditorLevel> undo_, redo_;
  bool gesture_ = false;
  EditorLevel gestureStart_;
};
