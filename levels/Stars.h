// Stars for a won level: how close the won rope came to the level's par (the
// least rope that wins, docs/levels.md). The rope is the meter's measure at
// the win: every straight piece of the closed loop, wrapped arcs left out.
//
//   3 stars: rope <= 1.03 x par (par itself, and a drag round the par order
//            that bends a little wide of the tangents)
//   2 stars: rope <= 1.15 x par
//   1 star:  any longer rope that wins
//   0:       no rating: the level has no par, or the rope is no real length
//            (zero, negative, not a number); nothing is shown or kept
#pragma once

namespace Stars {

inline constexpr int kMax = 3;
/// The longest rope, as a multiple of par, that still earns three and two stars.
inline constexpr double kThreeStarRatio = 1.03;
inline constexpr double kTwoStarRatio = 1.15;

/// 1 to 3 for a won rope of `ropeLength` against `par`; 0 without a rating.
int ForRope(float ropeLength, float par);

}  // namespace Stars
