// The level checker (tools/levelcheck): reads each level through the game's own
// loader, weighs it with the solver (no scene is built) and reports what would
// make it a bad level to ship, with the difficulty figures of the search's solution.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "levels/LevelData.h"

/// Search nodes a shipped level may need: about one second of search in the
/// optimised build (docs/levels.md). A node count, so every machine agrees.
inline constexpr long long kLevelSearchNodeBudget = 400000;

struct LevelCheckOptions {
  long long searchNodeBudget = kLevelSearchNodeBudget;
};

/// What the checker found in one level file.
struct LevelReport {
  std::string file;  // as given
  /// One line per problem, each "<file name>: <reason>"; empty when the level passes.
  std::vector<std::string> problems;
  /// Difficulty figures of the search's solution (zero when it found none).
  size_t pegs = 0;
  long long nodes = 0;
  /// Total winding of the solution round its pegs, in turns.
  float wraps = 0;
  /// Rope length of the solution, world units.
  float length = 0;
  /// The solution's straight rope pieces in rope order, first peg first.
  std::vector<std::vector<engine::Vec2>> pieces;
  /// The rope pieces the hint lines should draw (levelcheck --hints): the
  /// shortest winning order's, so following the hints earns three stars,
  /// where the solver weighed every order; else the first solution's.
  std::vector<std::vector<engine::Vec2>> hintPieces;
  /// The pegs of the solution in rope order, first peg first, and their windings
  /// (one per piece).
  std::vector<std::string> chain;
  std::vector<bool> clockwise;
  bool Passed() const { return problems.empty(); }
};

/// What key S did on a fresh board of the level, within nodeBudget search nodes,
/// playing the first winning order the solver found (the player's key S plays
/// the shortest): a level scene is built and played (the tests weigh the running
/// game against the solver with it; the checker itself uses SolveLevel,
/// levels/LevelSolution.h).
struct SearchResult {
  bool won = false;
  bool gaveUp = false;
  /// The figures and the solution (pegs, nodes, wraps, length, pieces, chain,
  /// clockwise) are filled in; problems is left empty.
  LevelReport figures;
};
SearchResult SearchLevel(const LevelData& level, long long nodeBudget = kLevelSearchNodeBudget);
/// The same with the depth-first search over the live board that key S ran
/// before the solver (the reference the solver is tested against).
SearchResult SearchLevelOnLiveBoard(const LevelData& level, long long nodeBudget = kLevelSearchNodeBudget);

/// The checks that need no game running: pegs and walls inside the view on a
/// phone and a tablet, pegs large enough to see, walls through pegs and pegs
/// that overlap without being siblings. One line per problem, as CheckLevel words them.
std::vector<std::string> CheckLevelLayout(const LevelData& level, const std::string& fileName);

/// The file name of a path, without its folders: what the reports name a level by.
/// Indices of the level's walls, decoys included, that no winning order needs:
/// taking that one wall away opens no winning order. A wall on a board with
/// more winning orders than the solver counts is not listed.
std::vector<size_t> NeedlessWalls(const LevelData& level);

std::string BaseName(const std::string& path);

/// Checks one level file.
LevelReport CheckLevelFile(const std::string& path, const LevelCheckOptions& options = {});
/// Checks a level already loaded; fileName names it in the messages.
LevelReport CheckLevel(const LevelData& level, const std::string& fileName, const LevelCheckOptions& options = {});

/// Two layouts count as the same when, shifted and scaled onto each other (their
/// centres' mean on the mean, their root-mean-square spread on the other's) and
/// perhaps mirrored (left to right, top to bottom or both: a half turn), every
/// peg centre lies within this share of the spread of a peg centre of the other,
/// each matched once. Peg order, sizes, flags, walls and camera are not weighed.
inline constexpr float kSameLayoutTolerance = 0.1f;

/// How far apart two levels' peg layouts are, in shares of their spread, after
/// the best shift, scale and mirror (above): 0 is the same layout; infinity when
/// the peg counts differ. `how` names the mirror that fits best.
float LayoutDistance(const LevelData& a, const LevelData& b, std::string* how = nullptr);

/// A level named for the report, with its data.
struct NamedLevel {
  std::string file;
  LevelData level;
};
/// One line per pair of levels with the same peg layout (LayoutDistance at most
/// kSameLayoutTolerance), "<later file name>: <reason naming the earlier>".
std::vector<std::string> NearDuplicateLayouts(const std::vector<NamedLevel>& levels);

/// The visible half-width and half-height of the level's camera on a portrait
/// screen of the given height : width, fitted as the game fits it.
void FittedView(const LevelData& level, float heightOverWidth, float& halfWidth, float& halfHeight);

/// The finger drag its hint lines describe: from the rope's rest, round each peg
/// the hints arrive at and leave, back onto the first peg (for tests that play it).
std::vector<engine::Vec2> HintDragPoints(const LevelData& level);
