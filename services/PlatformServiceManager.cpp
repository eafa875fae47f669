/*
 * Connects the game to the game-services client and to two analytics outputs, the event logger and
 * the hit sender. A successful Login runs SignedIn once, which posts the stored bests and replays
 * the pending achievements through CompleteAchievement. Static report calls that need the instance
 * reach it through Main, set in InitGameServices and cleared in OnDestroy. Events reported before
 * B::AnalyticsReady is true go to the debug log or are dropped; they are not queued.
 */
#include "services/PlatformServiceManager.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/TableStore.h"
#include "engine/Time.h"
#include "flow/BaseSceneController.h"
#include "flow/GamePrefs.h"
#include "flow/ModalPanels.h"
#include "flow/MultiSceneController.h"
#include "engine/ShortestDecimal.h"
#include "services/GameServicesClient.h"
#include "services/ServiceClock.h"
#include "services/ServiceTables.h"

namespace {
using B = BaseSceneController;

// Achievements won while signed out wait here for the next sign-in:
//   pending_achievements(name TEXT key, earned_at TEXT)
constexpr const char* kPending = "pending_achievements";

// Every user of the table goes through here, so it is defined whatever ran before. If the store is
// not open yet it is opened in memory.
engine::TableStore& PendingTable() {
  engine::TableStore& t = ServiceTables::Store();
  if (!t.IsOpen()) t.OpenInMemory();
  t.DefineTable(kPending, {{"name", engine::TableColumn::Type::Text, true},
                           {"earned_at", engine::TableColumn::Type::Text}});
  return t;
}

// Accepts 1 to 8, so 0 is refused. A new achievement with the value 9 needs this range widened, or
// CompleteAchievement ignores it silently.
bool IsNamedAchievement(AchievementType a) {
  int v = static_cast<int>(a);
  return v >= 1 && v <= 8;
}

// Accepts 0 to 3; unlike the achievements, 0 is a real board here.
bool IsBoard(LeaderBoardType t) {
  int v = static_cast<int>(t);
  return v >= 0 && v <= 3;
}

std::string Level(int n) { return std::to_string(n); }

// Whether text reads as a decimal integer, as the list form decides its hits.
bool ReadsAsInteger(const std::string& text, long long& out) {
  // strtoll would turn an empty text into 0 with end on the terminator, which would pass the test
  // below as an integer.
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it, so an old error would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // "12a" fails because end stops at the a, and a number too large for long long fails through
  // errno. strtoll skips leading spaces, so " 12" needs the explicit test.
  if (errno != 0 || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  out = v;
  return true;
}

void NotReady(const std::string& name, const std::string& parameter, const std::string& value) {
  engine::Log::Debug("Analytics not ready: " + name + " " + parameter + "=" + value);
}
}  // namespace

// 2.5 gives 2 and 3.5 gives 4. The value must be finite and fit a long long, as the cast is
// undefined otherwise.
long long PlatformServiceManager::RoundHalfToEven(double v) {
  // nearbyint follows the default rounding mode, which is to nearest, ties to even.
  return static_cast<long long>(std::nearbyint(v));
}

// ---------------------------------------------------------------- lifecycle

void PlatformServiceManager::OnCreate() { InitGameServices(); }

void PlatformServiceManager::InitGameServices() {
  Main = this;
  // Read before the client is initialized: a player already signed in counts as reported, so a
  // later Login skips the login event and SignedIn.
  _signInReported = GameServicesClient::Current().IsSignedIn();
  GameServicesConfig config;
  config.requestEmail = true;
  config.debugLogging = true;
  GameServicesClient& client = GameServicesClient::Current();
  client.Initialize(config);
  client.Activate();
}

void PlatformServiceManager::OnUpdate() { GameServicesClient::Current().Tick(engine::Time::DeltaTime()); }

void PlatformServiceManager::OnDestroy() {
  // Another instance may have taken over Main in its own OnCreate; destroying the older one must
  // not clear that.
  if (Main.get() == this) Main = nullptr;
}

// Reports nothing unless analytics is ready and a multi-scene controller exists, since the play
// time is read from it. Pausing sends two events and one hit, resuming a single event.
void PlatformServiceManager::OnPause(bool paused) {
  if (!B::AnalyticsReady || !B::Instance) return;
  MultiSceneController* m = B::Instance->CurrentMultiSceneController();
  if (!m) return;
  int n = B::CurrentLevelIndex();
  if (paused) {
    // The cast cuts any fraction: 83.9 is reported as 83.
    long long played = static_cast<long long>(m->TimeSpentInLevel);
    ReportEvent("Application_Paused", "Level", static_cast<long long>(n), false);
    ReportEvent("Application_Paused", "PlayTime", played, false);
    // The events above pass false for mirrorHit because this one hit carries both facts, the level
    // as its label and the play time as its value.
    ReportAnalyticsEvent("Application_State_Change", "Application_Paused", "Level_" + Level(n), played);
  } else {
    ReportEvent("Application_Resumed", "Level", static_cast<long long>(n), false);
  }
}

// ---------------------------------------------------------------- game services

bool PlatformServiceManager::IsLoggedIn() { return GameServicesClient::Current().IsSignedIn(); }

void PlatformServiceManager::ReportAchievement(AchievementType achievementType) {
  if (Main) Main->CompleteAchievement(achievementType);
}

// The range test comes first, so an unknown value reaches neither the pending table nor the id
// lookup. The pending row stores AchievementName, which SignedIn turns back with
// AchievementFromName; the event uses the separate AchievementReportName.
void PlatformServiceManager::CompleteAchievement(AchievementType achievementType) {
  if (!IsNamedAchievement(achievementType)) return;
  if (!IsLoggedIn()) {
    // Kept, not lost: reported once the player signs in.
    PendingTable().Put(kPending, {std::string(AchievementName(achievementType)),
                                  ServiceClock::Iso(ServiceClock::NowMs(), false)});
    return;
  }
  // Analytics and progress are independent: if the logger is not ready this leaves only a debug
  // line, and the progress below is still sent.
  ReportEvent("Achievement_Report", "Achievement", std::string(AchievementReportName(achievementType)), true);
  GameServicesClient::Current().ReportProgress(GameServicesConfig::AchievementId(achievementType), 100.0);
}

void PlatformServiceManager::ReportLeaderboard(LeaderBoardType leaderBoardType, long long score) {
  if (Main) Main->PostToLeaderboard(leaderBoardType, score);
}

void PlatformServiceManager::ReportLeaderboard(LeaderBoardType leaderBoardType, double score) {
  if (Main) Main->PostToLeaderboard(leaderBoardType, RoundHalfToEven(score));
}

// A score made while signed out is dropped here, not queued. SignedIn later posts the totals kept
// in GamePrefs instead.
void PlatformServiceManager::PostToLeaderboard(LeaderBoardType leaderBoardType, long long score) {
  if (!IsLoggedIn() || !IsBoard(leaderBoardType)) return;
  GameServicesClient::Current().ReportScore(score, GameServicesConfig::LeaderboardId(leaderBoardType));
}

void PlatformServiceManager::ShowLeaderBoard() {
  if (IsLoggedIn()) {
    GameServicesClient::Current().ShowLeaderboardUI();
    return;
  }
  // A sign-in that fails or is cancelled says so (the screen offers to try again)
  // instead of leaving the press without an answer.
  Login([] { GameServicesClient::Current().ShowLeaderboardUI(); },
        [] {
          // The handler is looked up when the failure arrives, not when the button was pressed.
          // Calling an empty std::function would throw, hence the test.
          if (LeaderboardSignInFailed()) LeaderboardSignInFailed()();
        });
}

// Returns a reference so the interface can assign the handler. The slot lives as long as the
// process, so whatever the handler captures must stay valid until it is replaced.
std::function<void()>& PlatformServiceManager::LeaderboardSignInFailed() {
  static std::function<void()> shower;
  return shower;
}

// The callbacks move into the lambda, which captures no instance and works only through statics,
// so the answer may arrive after this component is gone. Either callback may be empty.
void PlatformServiceManager::Login(std::function<void()> successCallback, std::function<void()> failCallback) {
  GameServicesClient::Current().Authenticate(
      [successCallback = std::move(successCallback), failCallback = std::move(failCallback)](bool success) {
        if (!success) {
          // Stored and flushed before failCallback runs, so the callback already sees the flag.
          GamePrefs::SetInt(Prefs::PlayerDidNotLogIn, 1);
          GamePrefs::Flush();
          if (failCallback) failCallback();
          if (B::IsAsyncOpen) ModalPanels::CloseAsync();
          return;
        }
        // Presses that waited on the same sign-in share its one login report.
        if (!_signInReported) {
          // Set before the work below, so a second answer skips the whole block and only runs its
          // own successCallback.
          _signInReported = true;
          GameServicesClient& client = GameServicesClient::Current();
          client.SetPopupsAtTop();
          if (B::AnalyticsReady) {
            AnalyticsLogger::Current().LogLoginEvent();
            AnalyticsLogger::Current().SetUserId(client.UserName());
          }
          // Must come before successCallback: ShowLeaderBoard passes a callback that opens the
          // leaderboard, and the scores have to be posted by then.
          SignedIn();
        }
        if (successCallback) successCallback();
        if (B::IsAsyncOpen) ModalPanels::CloseAsync();
      });
}

void PlatformServiceManager::SignedIn() {
  // The bests kept while signed out, posted before any screen shows them, so the
  // leaderboard shows the player's progress at once. A fresh profile posts nothing:
  // "no score yet" is true until the first win.
  if (GamePrefs::GetInt(Prefs::LevelsCompleted) > 0) {
    // The casts choose the overload: a plain int would be ambiguous between the long long and
    // double forms.
    ReportLeaderboard(LeaderBoardType::LevelsCompleted, static_cast<long long>(GamePrefs::GetInt(Prefs::LastPlayedLevel)));
    ReportLeaderboard(LeaderBoardType::CirclesConnected,
                      static_cast<long long>(GamePrefs::GetInt(Prefs::CirclesConnected)));
    ReportLeaderboard(LeaderBoardType::MetersOfRope, static_cast<long long>(GamePrefs::GetInt(Prefs::MetersOfRope)));
    // Takes the double overload, so the time is rounded: 150.5 posts 150 and 151.5 posts 152.
    ReportLeaderboard(LeaderBoardType::TimePlayed, static_cast<double>(GamePrefs::GetFloat(Prefs::TotalPlayTime)));
  }
  // Achievements won while signed out, in the order they are named.
  engine::TableStore& t = PendingTable();
  // The rows are held in a vector of their own, so removing from the table inside the loop does
  // not disturb the iteration.
  std::vector<engine::TableRow> rows = t.All(kPending);
  for (const engine::TableRow& row : rows) {
    // Column 0 is the name, in the order PendingTable defines; earned_at is not used for the
    // report.
    std::string name = engine::CellText(row[0]);
    AchievementType a;
    if (AchievementFromName(name, a) && Main) Main->CompleteAchievement(a);
    // Also reached when the name matches no achievement, so such a row is not tried again at every
    // sign-in.
    t.Remove(kPending, {name});
  }
}

std::vector<std::string> PlatformServiceManager::PendingAchievements() {
  std::vector<std::string> out;
  for (const engine::TableRow& row : PendingTable().All(kPending)) out.push_back(engine::CellText(row[0]));
  return out;
}

// ---------------------------------------------------------------- analytics

void PlatformServiceManager::ReportEvent(const std::string& name, const std::string& parameter_name,
                                         const std::string& value, bool mirrorHit) {
  if (!B::AnalyticsReady) return NotReady(name, parameter_name, value);
  AnalyticsLogger::Current().LogEvent(name, {{parameter_name, value}});
  if (mirrorHit) HitSender::Current().SendEventHit(name, parameter_name, value, -1);
}

void PlatformServiceManager::ReportEvent(const std::string& name, const std::string& parameter_name, long long value,
                                         bool mirrorHit) {
  if (!B::AnalyticsReady) return NotReady(name, parameter_name, std::to_string(value));
  AnalyticsLogger::Current().LogEvent(name, {{parameter_name, value}});
  if (mirrorHit) HitSender::Current().SendEventHit(name, parameter_name, std::nullopt, value);
}

void PlatformServiceManager::ReportEvent(const std::string& name, const std::vector<std::string>& parameter_names,
                                         const std::vector<std::string>& parameter_values) {
  // Pairs are matched by position up to the shorter list: three names with two values give a
  // warning and two pairs, and the third name is left out.
  size_t n = parameter_names.size() < parameter_values.size() ? parameter_names.size() : parameter_values.size();
  if (parameter_names.size() != parameter_values.size())
    engine::Log::Warning("Analytics: event " + name + " has " + std::to_string(parameter_names.size()) +
                         " names and " + std::to_string(parameter_values.size()) + " values");
  if (!B::AnalyticsReady) {
    for (size_t i = 0; i < n; ++i) NotReady(name, parameter_names[i], parameter_values[i]);
    return;
  }
  std::vector<AnalyticsParam> params;
  for (size_t i = 0; i < n; ++i) {
    params.push_back({parameter_names[i], parameter_values[i]});
    long long v = 0;
    // "42" is sent as the value 42 without a label, "4.2" as a label with the value -1. The event
    // keeps both as text.
    if (ReadsAsInteger(parameter_values[i], v))
      HitSender::Current().SendEventHit(name, parameter_names[i], std::nullopt, v);
    else
      HitSender::Current().SendEventHit(name, parameter_names[i], parameter_values[i], -1);
  }
  // One event carries all the pairs, while the hits went out one per pair.
  AnalyticsLogger::Current().LogEvent(name, params);
}

// Reaches only the hit sender, not the event logger, and is dropped without a debug line when
// analytics is not ready.
void PlatformServiceManager::ReportAnalyticsEvent(const std::string& eventCtagory, const std::string& eventAction,
                                                  const std::optional<std::string>& eventLabel, long long eventValue) {
  if (!B::AnalyticsReady) return;
  HitSender::Current().SendEventHit(eventCtagory, eventAction, eventLabel, eventValue);
}

void PlatformServiceManager::ReportScreen(const std::string& screenName) {
  HitSender::Current().SendScreenHit(screenName);
}

void PlatformServiceManager::LogEventDirect(const std::string& name, const std::vector<AnalyticsParam>& params) {
  if (B::AnalyticsReady) AnalyticsLogger::Current().LogEvent(name, params);
}

// Sends a separate event of the same name for each pair, unlike the text list form, which puts all
// pairs in one event. An empty list still logs one event without parameters.
void PlatformServiceManager::ReportEvent(const std::string& name,
                                         const std::vector<std::pair<std::string, long long>>& intParams) {
  if (intParams.empty()) {
    if (B::AnalyticsReady)
      AnalyticsLogger::Current().LogEvent(name, {});
    else
      engine::Log::Debug("Analytics not ready: " + name);
  }
  for (const auto& [key, value] : intParams) ReportEvent(name, key, value, false);
}

void PlatformServiceManager::ReportTextEvent(const std::string& name, const std::string& key,
                                             const std::string& value) {
  ReportEvent(name, key, value, false);
}

// For level 12 the event is LevelComplete_12, and the hits have the action Level_12 with the
// parameter as label.
void PlatformServiceManager::ReportLevelComplete(const LevelCompleteReport& r) {
  if (!B::AnalyticsReady) return;
  const std::string n = Level(r.level);
  const std::string action = "Level_" + n;
  AnalyticsLogger::Current().LogEvent("LevelComplete_" + n,
                                      {{"Play_Time", ShortestDecimal(r.playTime)},
                                       {"Hints_Used", r.hintsUsed},
                                       {"Time_Until_First_Hint", ShortestDecimal(r.timeUntilFirstHint)},
                                       {"Total_Attaches", r.attaches},
                                       {"Total_Detaches", r.detaches}});
  // Both categories below share this action, so the player's totals are also filed under the level
  // just won.
  auto hit = [&](const char* category, const char* label, long long value) {
    ReportAnalyticsEvent(category, action, std::string(label), value);
  };
  // Hits take whole numbers, so the fraction is cut: 59.9 becomes 59.
  hit("LevelComplete", "Play_Time", static_cast<long long>(r.playTime));
  hit("LevelComplete", "Hints_Used", r.hintsUsed);
  hit("LevelComplete", "Time_Until_First_Hint", static_cast<long long>(r.timeUntilFirstHint));
  hit("LevelComplete", "Total_Attaches", r.attaches);
  hit("LevelComplete", "Total_Detaches", r.detaches);

  // Read after the statistics step, so they include this win.
  long long lastPlayed = GamePrefs::GetInt(Prefs::LastPlayedLevel);
  // Cut, not rounded as on the leaderboard: a total of 59.5 is 59 here but 60 on the TimePlayed
  // board.
  long long playTime = static_cast<long long>(GamePrefs::GetFloat(Prefs::TotalPlayTime));
  long long completed = GamePrefs::GetInt(Prefs::LevelsCompleted);
  long long ads = GamePrefs::GetInt(Prefs::TotalAdsShown);
  hit("Player_Report", "LastPlayedLevel", lastPlayed);
  hit("Player_Report", "Total_Play_Time", playTime);
  hit("Player_Report", "Levels_Completed", completed);
  hit("Player_Report", "Total_Ads_Shown", ads);
  // The properties reuse the values read above, so they agree with the hits just sent.
  AnalyticsLogger& logger = AnalyticsLogger::Current();
  logger.SetUserProperty("Last_Played_Level", std::to_string(lastPlayed));
  logger.SetUserProperty("Total_Play_Time", std::to_string(playTime));
  logger.SetUserProperty("Levels_Completed", std::to_string(completed));
  logger.SetUserProperty("Total_Ads_Shown", std::to_string(ads));
}
