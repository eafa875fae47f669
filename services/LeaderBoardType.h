// The game's leaderboards; every win posts all four.
#pragma once

/// One leaderboard of the game-services client.
enum class LeaderBoardType {
  LevelsCompleted = 0,
  MetersOfRope = 1,
  CirclesConnected = 2,
  TimePlayed = 3,
};

/// "LevelsCompleted", ...
inline const char* LeaderBoardName(LeaderBoardType t) {
  switch (t) {
    case LeaderBoardType::LevelsCompleted: return "LevelsCompleted";
    case LeaderBoardType::MetersOfRope: return "MetersOfRope";
    case LeaderBoardType::CirclesConnected: return "CirclesConnected";
    case LeaderBoardType::TimePlayed: return "TimePlayed";
  }
  return "LevelsCompleted";
}
