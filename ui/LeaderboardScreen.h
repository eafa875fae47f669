// The game's own leaderboard and achievements screen, opened by the local
// game services when the signed-in player asks for it (the leaderboard button):
// the four leaderboards with their best values and dates, the eight
// achievements locked or unlocked with their dates, and a close button. When
// the sign-in the leaderboard button asks for fails or is cancelled, it says
// "Could not sign in" with a button to try again.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "ui/UiRun.h"

namespace engine {
class SceneObject;
class UIText;
}  // namespace engine
class WidgetBuilder;

/// In the interface scene; builds its hidden card at creation.
class LeaderboardScreen : public engine::Component {
 public:
  static inline engine::KeptRef<&UiRun::leaderboard> Instance;
  /// Canvas order: over the interface and the panels, under the level-change fade.
  static constexpr int kSortOrder = 60;

  /// Fills the card from the local game services and shows it.
  static void Open();
  static void Close();
  static bool IsOpen();

  static constexpr const char* kSignInFailedText = "Could not sign in";
  /// The sign-in failed or was cancelled: says so, with "Try again" and "Close".
  static void ShowSignInFailed();
  static void HideSignInFailed();
  static bool IsSignInFailedShown();

  /// "24 Dec 2026" from "2026-12-24T09:05:03Z"; "" for "".
  static std::string ShortDate(const std::string& iso);
  /// A leaderboard value as the screen writes it ("1 h 05 m" for time).
  static std::string ValueText(int board, long long value);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void BuildSignInFailed(WidgetBuilder& b, engine::SceneObject* canvas);
  engine::Ref<engine::SceneObject> _panel, _signInFailed;
  std::vector<engine::UIText*> _boardValues, _boardDates, _achievementDates;
  std::vector<engine::SceneObject*> _achievementBadges;
};
