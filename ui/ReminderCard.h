// Reminders that came due while the game was closed, shown once on a card
// where nobody is playing: on the main menu, or on the dark screen between two
// levels after a win; never over a board. The card shows the newest reminder
// and how many others came due with it. A tap on it does what it offers: plays
// the level the player reached, and when the reminder promises hints, that
// level opens with its first hint line shown. The cross puts it away.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "services/NotificationScheduler.h"
#include "ui/UiRun.h"

namespace engine {
class RectTransform;
class SceneObject;
class UIText;
}  // namespace engine

/// What a tap on the card does.
enum class ReminderAction {
  /// Plays the level reached.
  Play,
  /// Plays the level reached and shows its first hint line.
  Hint,
};
const char* ReminderActionName(ReminderAction a);

/// The reminder a card shows out of those that came due, and how many others came with it.
struct ReminderPick {
  /// Index of the newest in the list (latest fire time; at equal times the one
  /// scheduled last); -1 when nothing came due.
  int newest = -1;
  int others = 0;
};

/// In the interface scene.
class ReminderCard : public engine::Component {
 public:
  /// The card's title line, over the newest reminder's text.
  static constexpr const char* kTitle = "Welcome back";
  static inline engine::KeptRef<&UiRun::reminderCard> Instance;
  /// The menu has been still this long (its fade in done) before the card comes.
  static constexpr float kMenuSettleSeconds = 0.6f;
  static constexpr float kFadeInSeconds = 0.35f;
  static constexpr float kFadeOutSeconds = 0.2f;
  /// The card's text: line height and the width its lines are broken to (canvas units).
  static constexpr float kTextSize = 44;
  static constexpr float kTextWidth = 840;

  static ReminderPick PickNewest(const std::vector<Notification>& due);
  /// Hint when the text promises hints, else Play.
  static ReminderAction ActionFor(const std::string& text);
  /// The text as the card draws it: the light-bulb emoji, which the font
  /// cannot draw and the card shows as its icon, becomes a line break.
  static std::string DrawnText(const std::string& text);
  /// "+2 more" for two others; empty for none.
  static std::string MoreText(int others);
  /// What the card's button says: "Get a hint", "Play level 12".
  static std::string ActionLabel(ReminderAction action, int level);
  /// Breaks text at spaces into lines no wider than maxWidth by `width`, and
  /// at every '\n'; a single word wider than that stands on a line of its own.
  static std::vector<std::string> WrapLines(const std::string& text, float maxWidth,
                                            const std::function<float(const std::string&)>& width);

  /// The card is up (fading in or shown).
  static bool IsShowing();
  /// Reminders wait for the card: it is on screen, or will be at the next break in play.
  static bool HasWaiting();
  /// Between levels, on the dark screen: shows the card now (over the fade)
  /// when reminders are waiting, for the level about to be played. True when it did.
  static bool ShowBetweenLevels(int level);

  /// A reminder that came due at this start.
  void Take(const Notification& n);
  /// The card's tap: its action, then it goes.
  void Act();
  /// The cross: it goes, nothing else.
  void Dismiss();

  /// What the card shows now (null when it is not up).
  const Notification* Shown() const;
  int Others() const { return _pick.others; }
  ReminderAction Action() const { return _action; }
  /// The level a tap plays.
  int Level() const { return _level; }
  /// Between levels rather than on the menu.
  bool BetweenLevels() const { return _betweenLevels; }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Build();
  void Fill();
  void Present(bool betweenLevels);
  void Close();
  /// The main menu's main panel is up and still, with no level on its way.
  static bool MenuAtRest();
  void FadeMenuTitleBoard(float cardAlpha);
  engine::Routine FadeTo(float target, float seconds);
  void GiveHintWhenInPlay();

  std::vector<Notification> _due;
  ReminderPick _pick;
  ReminderAction _action = ReminderAction::Play;
  int _level = 1;
  bool _up = false;
  bool _betweenLevels = false;
  /// Presented on the menu now showing: leaving that menu by any way counts as seen.
  bool _seenOnMenu = false;
  /// Seconds the menu has been at rest while reminders wait.
  float _menuRest = 0;
  /// The level whose first hint line the last tap promised; 0 for none.
  int _hintLevel = 0;
  float _hintWait = 0;
  engine::RoutineHandle _fade;

  engine::Ref<engine::SceneObject> _canvas;
  engine::Ref<engine::SceneObject> _card;
  engine::Ref<engine::SceneObject> _bulb, _peg;
  engine::UIText* _title = nullptr;
  engine::UIText* _more = nullptr;
  engine::UIText* _actionLabel = nullptr;
  std::vector<engine::UIText*> _lines;
  engine::Ref<engine::SceneObject> _actionButton;
  engine::Ref<engine::SceneObject> _textBox;
};
