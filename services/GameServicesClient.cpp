/*
 * Plays the game-services platform on the local machine, with sign-in as a countdown and progress
 * and scores as table rows. Authenticate() queues its callback, Tick() runs the countdown down,
 * and FinishSignIn() settles the outcome and answers everyone waiting. Reports are stored only
 * while signed in and only for known ids, and they answer their callback before returning. Reading
 * back walks the fixed lists of kinds and merges in the stored rows, so a kind never reported
 * still appears with default values.
 */
#include "services/GameServicesClient.h"

#include <cstdio>
#include <random>

#include "engine/Log.h"
#include "engine/TableStore.h"
#include "services/ServiceClock.h"
#include "services/ServiceRun.h"

namespace {
using engine::TableCell;
using engine::TableColumn;
using Type = TableColumn::Type;

constexpr const char* kProfile = "player_profile";
constexpr const char* kAchievements = "achievements";
constexpr const char* kScores = "leaderboard_scores";

// Used both to check ids in ReportProgress() and to build Achievements(), so a new achievement
// must be added here or its reports are refused and it is not listed. With nill left out, an empty
// id is refused too.
constexpr AchievementType kAllAchievements[] = {
    AchievementType::Achievement10, AchievementType::Achievement20, AchievementType::IsThatLegal,
    AchievementType::ItsOver100,    AchievementType::GodOfThunder,  AchievementType::NoBanana,
    AchievementType::FirstTriple,   AchievementType::FirstDouble};
constexpr LeaderBoardType kAllBoards[] = {LeaderBoardType::LevelsCompleted, LeaderBoardType::MetersOfRope,
                                          LeaderBoardType::CirclesConnected, LeaderBoardType::TimePlayed};

std::unique_ptr<GameServicesClient>& Slot() { return ServiceRun::Current().gameServices; }

// LocalGameServices keeps only a reference to its tables, so the store is a static that lives on
// after this returns.
engine::TableStore& FallbackTables() {
  static engine::TableStore tables;
  if (!tables.IsOpen()) tables.OpenInMemory();
  return tables;
}

void DefineTables(engine::TableStore& t) {
  // Cells are read and written by position, so the column order here must match the lists given to
  // Put() and indexes such as row[1] and row[2] further down.
  t.DefineTable(kProfile, {{"slot", Type::Integer, true},
                           {"player_id", Type::Text},
                           {"user_name", Type::Text},
                           {"created_at", Type::Text},
                           {"last_sign_in", Type::Text}});
  t.DefineTable(kAchievements, {{"id", Type::Text, true}, {"progress", Type::Real}, {"unlocked_at", Type::Text}});
  t.DefineTable(kScores, {{"id", Type::Text, true}, {"best", Type::Integer}, {"best_at", Type::Text}});
}

// The result points into rows, so the caller must keep that vector alive while using it. Null
// means no row has the id.
const engine::TableRow* FindRow(const std::vector<engine::TableRow>& rows, const std::string& id) {
  for (const auto& r : rows)
    if (!r.empty() && engine::CellText(r[0]) == id) return &r;
  return nullptr;
}

// One record per kind, in the kinds' order, filled from its row where the table has one.
template <class Record, class Kind, std::size_t N, class FillFromRow>
std::vector<Record> RecordsOf(const std::vector<engine::TableRow>& rows, const Kind (&kinds)[N],
                              std::string (*idOf)(Kind), FillFromRow fill) {
  std::vector<Record> out;
  for (Kind k : kinds) {
    Record r;
    r.type = k;
    r.id = idOf(k);
    // Without a row the record keeps its defaults, for example progress 0 and locked. Rows whose
    // id matches none of the kinds are ignored.
    if (const engine::TableRow* row = FindRow(rows, r.id)) fill(r, *row);
    out.push_back(r);
  }
  return out;
}

// A pseudonymous name, so nothing about the person behind the machine goes into reports.
std::string NewPlayerName() {
  std::random_device rd;
  // The remainder lies in 0 to 9999 and is padded to four digits, so 42 gives "Player 0042". Two
  // players can draw the same name.
  unsigned n = rd() % 10000;
  char text[32];
  std::snprintf(text, sizeof text, "Player %04u", n);
  return text;
}

std::string NowIso() { return ServiceClock::Iso(ServiceClock::NowMs(), false); }
}  // namespace

std::string GameServicesConfig::AchievementId(AchievementType a) {
  if (a == AchievementType::nill) return "";
  return std::string("kaveli.achievement.") + AchievementName(a);
}

std::string GameServicesConfig::LeaderboardId(LeaderBoardType t) {
  return std::string("kaveli.leaderboard.") + LeaderBoardName(t);
}

bool ParseSignInMode(const std::string& text, SignInMode& out) {
  // For unknown text out is left as it was, so a default set by the caller survives.
  if (text == "ok") out = SignInMode::Ok;
  else if (text == "fail") out = SignInMode::Fail;
  else if (text == "cancel") out = SignInMode::Cancel;
  else return false;
  return true;
}

GameServicesClient& GameServicesClient::Current() {
  if (!Slot()) Slot() = std::make_unique<LocalGameServices>(FallbackTables());
  return *Slot();
}

void GameServicesClient::SetCurrent(std::unique_ptr<GameServicesClient> client) { Slot() = std::move(client); }

// Null means that a client of another kind is set; an empty slot is not a null case, because
// Current() fills it with a local client first.
LocalGameServices* LocalGameServices::Active() { return dynamic_cast<LocalGameServices*>(&Current()); }

// Shared by all local clients rather than held in one, so an opener set once still works after
// SetCurrent() replaces the client.
std::function<void()>& LocalGameServices::ScreenOpener() {
  static std::function<void()> opener;
  return opener;
}

// A negative delay counts as 0, which makes Authenticate() finish within the call itself.
LocalGameServices::LocalGameServices(engine::TableStore& tables, SignInMode mode, float signInDelay)
    : tables_(tables), mode_(mode), delay_(signInDelay < 0 ? 0 : signInDelay) {
  DefineTables(tables_);
}

void LocalGameServices::Authenticate(std::function<void(bool)> done) {
  if (signedIn_) {
    if (done) done(true);
    return;
  }
  // Only the first request starts the countdown; later ones join it. With a delay of 0.8 s, a
  // second request made after 0.5 s is answered about 0.3 s later, together with the first.
  if (waiting_.empty()) timer_ = delay_;
  // A missing callback becomes one that does nothing: a non-empty waiting_ is what marks a sign-in
  // as running, and calling an empty std::function would throw.
  waiting_.push_back(done ? std::move(done) : [](bool) {});
  if (timer_ <= 0) FinishSignIn();
}

void LocalGameServices::Tick(float dt) {
  // With nobody waiting timer_ is not above 0, so without this return every idle frame would
  // complete a sign-in that was not asked for.
  if (waiting_.empty()) return;
  timer_ -= dt;
  if (timer_ <= 0) FinishSignIn();
}

void LocalGameServices::FinishSignIn() {
  bool ok = mode_ == SignInMode::Ok;
  if (ok) {
    std::vector<engine::TableRow> rows = tables_.All(kProfile);
    std::string id, name, created;
    // The profile has five columns; with no such row the name stays empty and a new profile is
    // made below.
    if (!rows.empty() && rows[0].size() == 5) {
      id = engine::CellText(rows[0][1]);
      name = engine::CellText(rows[0][2]);
      created = engine::CellText(rows[0][3]);
    }
    if (name.empty()) {
      name = NewPlayerName();
      id = "local-" + std::to_string(ServiceClock::NowMs());
      created = NowIso();
    }
    // The slot is always 1, so the table holds one profile. A returning player keeps id, name and
    // creation time, and only the last sign-in time moves on.
    tables_.Put(kProfile, {1LL, id, name, created, NowIso()});
    userName_ = name;
    signedIn_ = true;
  }
  if (config_.debugLogging)
    engine::Log::Debug(ok ? "Game services: signed in as " + userName_
                          : std::string("Game services: sign-in ") + (mode_ == SignInMode::Cancel ? "cancelled" : "failed"));
  // Callbacks may ask again; they see the outcome already settled.
  std::vector<std::function<void(bool)>> waiting;
  // The queue is emptied before the callbacks run, so one that retries after a failure starts a
  // new countdown in waiting_ instead of growing the vector being looped over.
  waiting.swap(waiting_);
  for (auto& cb : waiting) cb(ok);
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress,
                                       std::function<void(bool)> done) {
  bool known = false;
  for (AchievementType a : kAllAchievements) known = known || GameServicesConfig::AchievementId(a) == achievementId;
  bool ok = signedIn_ && known;
  if (ok) {
    std::vector<engine::TableRow> rows = tables_.All(kAchievements);
    const engine::TableRow* row = FindRow(rows, achievementId);
    double before = row ? engine::CellReal((*row)[1]) : 0;
    std::string unlockedAt = row ? engine::CellText((*row)[2]) : "";
    // Stored progress never goes down: a report of 40 after 60 keeps 60.
    double now = progress > before ? progress : before;
    // The date is set when progress first reaches 100 and kept from then on, so repeated reports
    // don't move it.
    if (now >= 100 && unlockedAt.empty()) unlockedAt = NowIso();
    // A locked achievement gets a null date; Achievements() derives unlocked from whether the date
    // has text.
    TableCell at = unlockedAt.empty() ? TableCell(std::monostate{}) : TableCell(unlockedAt);
    ok = tables_.Put(kAchievements, {achievementId, now, at});
  }
  if (done) done(ok);
}

void LocalGameServices::ReportScore(long long score, const std::string& leaderboardId, std::function<void(bool)> done) {
  bool known = false;
  for (LeaderBoardType t : kAllBoards) known = known || GameServicesConfig::LeaderboardId(t) == leaderboardId;
  bool ok = signedIn_ && known;
  if (ok) {
    std::vector<engine::TableRow> rows = tables_.All(kScores);
    // The first score is stored whatever its value. Later, one that doesn't beat the best writes
    // nothing and still answers true: with a best of 120, another 120 keeps the older date.
    const engine::TableRow* row = FindRow(rows, leaderboardId);
    // Only a better score replaces the best one and its date.
    if (!row || score > engine::CellInt((*row)[1])) ok = tables_.Put(kScores, {leaderboardId, score, NowIso()});
  }
  if (done) done(ok);
}

void LocalGameServices::ShowLeaderboardUI() {
  // Counted before the sign-in check, so requests made while signed out are included.
  ++screenRequests_;
  if (!signedIn_) return;
  if (ScreenOpener())
    ScreenOpener()();
  else
    engine::Log::Debug("Game services: leaderboard screen");
}

std::vector<AchievementRecord> LocalGameServices::Achievements() const {
  return RecordsOf<AchievementRecord>(tables_.All(kAchievements), kAllAchievements, GameServicesConfig::AchievementId,
                                      [](AchievementRecord& r, const engine::TableRow& row) {
                                        r.progress = engine::CellReal(row[1]);
                                        r.unlockedAt = engine::CellText(row[2]);
                                        r.unlocked = !r.unlockedAt.empty();
                                      });
}

std::vector<ScoreRecord> LocalGameServices::Scores() const {
  return RecordsOf<ScoreRecord>(tables_.All(kScores), kAllBoards, GameServicesConfig::LeaderboardId,
                                [](ScoreRecord& r, const engine::TableRow& row) {
                                  // Tells a stored best of 0 from a board that has no score yet.
                                  r.posted = true;
                                  r.best = engine::CellInt(row[1]);
                                  r.bestAt = engine::CellText(row[2]);
                                });
}
