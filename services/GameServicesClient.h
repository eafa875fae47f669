// The game-services client: sign-in of the local player, achievement progress,
// leaderboard scores, the leaderboard screen and the pop-up position. The game
// talks to it only through PlatformServiceManager. The local client keeps a
// player profile, achievements and best scores in the save database and opens
// the game's own leaderboard and achievements screen.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/AchievementType.h"
#include "services/LeaderBoardType.h"

namespace engine {
class TableStore;
}

/// The client's configuration: what sign-in asks for and the identifiers of
/// the achievements and leaderboards (one per value).
struct GameServicesConfig {
  bool requestEmail = true;
  bool debugLogging = true;
  /// "kaveli.achievement.Achievement10"; empty for nill.
  static std::string AchievementId(AchievementType a);
  /// "kaveli.leaderboard.LevelsCompleted".
  static std::string LeaderboardId(LeaderBoardType t);
};

/// How a local sign-in ends (forced with --sign-in for tests).
enum class SignInMode { Ok, Fail, Cancel };

/// "ok", "fail", "cancel"; false for anything else.
bool ParseSignInMode(const std::string& text, SignInMode& out);

class GameServicesClient {
 public:
  virtual ~GameServicesClient() = default;
  virtual void Initialize(const GameServicesConfig& config) = 0;
  /// Makes this the active game-services platform.
  virtual void Activate() = 0;
  virtual bool IsSignedIn() const = 0;
  /// The signed-in player's user name; empty while signed out.
  virtual std::string UserName() const = 0;
  /// Signs the local player in; done gets the outcome, later, from Tick().
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  virtual void ReportProgress(const std::string& achievementId, double progress,
                              std::function<void(bool)> done = nullptr) = 0;
  virtual void ReportScore(long long score, const std::string& leaderboardId,
                           std::function<void(bool)> done = nullptr) = 0;
  virtual void ShowLeaderboardUI() = 0;
  /// Pop-ups (achievement banners) at the top of the screen.
  virtual void SetPopupsAtTop() = 0;
  /// Moves pending work on by dt seconds; the game calls it every frame.
  virtual void Tick(float dt) {}

  static GameServicesClient& Current();
  /// Replaces the client in use; null restores a local one in memory.
  static void SetCurrent(std::unique_ptr<GameServicesClient> client);
};

/// One achievement as the local client keeps it.
struct AchievementRecord {
  AchievementType type = AchievementType::nill;
  std::string id;
  double progress = 0;
  bool unlocked = false;
  /// UTC, ISO 8601; empty while locked.
  std::string unlockedAt;
};

/// One leaderboard's best score as the local client keeps it.
struct ScoreRecord {
  LeaderBoardType type = LeaderBoardType::LevelsCompleted;
  std::string id;
  bool posted = false;
  long long best = 0;
  /// UTC, ISO 8601, of the best score; empty before any.
  std::string bestAt;
};

/// The local client. Tables (each write is its own transaction):
///   player_profile(slot INTEGER key, player_id TEXT, user_name TEXT,
///                  created_at TEXT, last_sign_in TEXT)     one row, slot 1
///   achievements(id TEXT key, progress REAL, unlocked_at TEXT)
///   leaderboard_scores(id TEXT key, best INTEGER, best_at TEXT)
/// Times are UTC ISO 8601. Every start begins signed out; a sign-in ends
/// signInDelay seconds after it was asked for, as mode says.
class LocalGameServices : public GameServicesClient {
 public:
  static constexpr float kDefaultSignInDelay = 0.8f;

  LocalGameServices(engine::TableStore& tables, SignInMode mode = SignInMode::Ok,
                    float signInDelay = kDefaultSignInDelay);

  void Initialize(const GameServicesConfig& config) override { config_ = config; }
  void Activate() override { active_ = true; }
  bool IsSignedIn() const override { return signedIn_; }
  std::string UserName() const override { return signedIn_ ? userName_ : std::string(); }
  void Authenticate(std::function<void(bool)> done) override;
  void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) override;
  void ReportScore(long long score, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void ShowLeaderboardUI() override;
  void SetPopupsAtTop() override { popupsAtTop_ = true; }
  void Tick(float dt) override;

  bool IsActive() const { return active_; }
  bool SigningIn() const { return !waiting_.empty(); }
  bool PopupsAtTop() const { return popupsAtTop_; }
  /// The eight achievements, in the order of their values.
  std::vector<AchievementRecord> Achievements() const;
  /// The four leaderboards, in the order of their values.
  std::vector<ScoreRecord> Scores() const;
  /// Times the leaderboard screen was asked for.
  int ScreenRequests() const { return screenRequests_; }

  /// The local client in use, if the current one is local.
  static LocalGameServices* Active();
  /// What opens the game's own screen; set by the screen itself.
  static std::function<void()>& ScreenOpener();

 private:
  void FinishSignIn();
  engine::TableStore& tables_;
  SignInMode mode_;
  float delay_;
  GameServicesConfig config_;
  bool active_ = false;
  bool signedIn_ = false;
  bool popupsAtTop_ = false;
  std::string userName_;
  float timer_ = 0;
  std::vector<std::function<void(bool)>> waiting_;
  int screenRequests_ = 0;
};
