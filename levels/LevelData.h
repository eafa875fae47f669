// A level as authored: camera, pegs, walls, hint segments and achievements.
// Level files are read into this (flow/LevelFile), and LevelBuilder turns it
// into a level scene.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"

struct CircleData {
  std::string name;
  float x = 0, y = 0;
  float radius = 0.5f;
  bool first = false;
  bool solid = false;
  std::vector<std::string> siblings;
};

struct WallData {
  std::string name;
  /// Upper left, upper right, lower left, lower right.
  std::array<engine::Vec2, 4> corners;
  /// A wall that no winning order needs, there to mislead on purpose; the level
  /// checker refuses any other wall that no winning order needs.
  bool decoy = false;
};

/// A tutorial hand or arrow placed in the level (docs/levels.md).
struct TutorialData {
  /// "TutorialHand", "MovingTutorialHand", "NextMovingTutorialHand",
  /// "TutorialArrow" or "ArrowTutorialHand".
  std::string component;
  /// The circle the player is to wrap (the three hands that teach wrapping).
  std::string circle;
  /// The circle wrapped in the step before (NextMovingTutorialHand).
  std::string previous;
  /// The centre the moving hands sweep about.
  engine::Vec2 pivot;
  /// Where the arrow or the tapping hand sits; the moving hands' start, from which
  /// they sweep a quarter turn about the pivot.
  engine::Vec2 position;
};

struct LevelData {
  std::string name;
  /// The file it came from, for messages; empty for levels made in code.
  std::string file;
  float cameraX = 0, cameraY = 0, cameraHalfHeight = 5;
  /// In file order: that is the order the board sees its pegs in.
  std::vector<CircleData> circles;
  std::vector<WallData> walls;
  /// Each hint is a polyline of world points.
  std::vector<std::vector<engine::Vec2>> hints;
  std::vector<std::string> achievements;
  std::vector<TutorialData> tutorials;
  /// The ideas this level introduces ("reverse", "wall", ...; docs/levels.md);
  /// the level checker proves that each one is needed to win.
  std::vector<std::string> teaches;
  /// The least rope length that wins (the rope meter's measure), as the solver
  /// finds it; written by `levelcheck --write-par`. Negative when the file has none.
  float par = -1;
};

/// The ideas a level can say it teaches, in the order the pack introduces them.
inline const char* const kLevelIdeas[] = {"wrap", "reverse", "wall", "detour", "solid", "siblings", "small", "crossing", "dips"};
