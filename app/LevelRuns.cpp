/*
 * Plays one level, either headless from an input script or live in a window. Both runs settle the
 * level first (daily date, then share code, then file), fill a LevelSessionOptions, give it the
 * game's look and build a LevelSession from it. The headless run then plays its frames and writes
 * the state file before the screenshot, while the window run hands the engine to AppLoop. Errors
 * end in Fail, whose status 1 the runs return directly.
 */
#include "app/LevelRuns.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/AppLoop.h"
#include "app/DailyLevel.h"
#include "app/InputScript.h"
#include "app/InterfaceState.h"
#include "app/SessionInput.h"
#include "app/LevelSession.h"
#include "app/StateFile.h"
#include "engine/RenderBackend.h"
#include "app/Paths.h"
#include "engine/Log.h"
#include "engine/JsonFieldReader.h"
#include "levels/LevelFile.h"
#include "levels/ShareCode.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "kaveli: %s\n", message.c_str());
  return 1;
}

}  // namespace

namespace {

// A level started by number moves on to the next shipped level after a win,
// and plays the last one again; a level file plays itself again.
void MoveOnAfterWins(const Options& o, LevelSessionOptions& so) {
  // Without a level number nextLevel stays unset, and LevelSession::MoveOn then plays the same
  // level again.
  if (o.level <= 0) return;
  // Shared by both callbacks and by every copy of the options: a plain int captured by value would
  // leave the caption at the first number after nextLevel moves on.
  auto number = std::make_shared<int>(o.level);
  so.nextLevel = [number](const LevelData& won) {
    LevelData next;
    std::string error;
    // The last level repeats: with 12 shipped and *number at 12, the won level comes back and the
    // caption stays "12 / 12".
    if (*number >= ShippedLevelCount()) return won;
    if (!LoadLevelFile(LevelFilePath(*number + 1), next, error)) {
      engine::Log::Error(error);
      return won;
    }
    // Counted up only once the file has loaded, so after a failed load the caption still names the
    // level being replayed and the next win tries the same file again.
    ++*number;
    return next;
  };
  // As the game's top bar says it.
  so.caption = [number](const LevelData&) {
    return LevelCaption{"LEVEL", std::to_string(*number) + " / " + std::to_string(ShippedLevelCount())};
  };
}

// The game's look over the level; the top bar names it as the game would.
void DressAsTheGame(const Options& o, LevelSessionOptions& so) {
  so.gameLook = true;
  long days = 0;
  if (!o.daily.empty() && ParseDailyDate(o.daily, days)) {
    std::string date = DailyDateText(days);
    so.caption = [date](const LevelData&) { return LevelCaption{"LEVEL OF THE DAY", date}; };
  }
  // Comes after the daily caption, so a level number, when one is given, replaces it.
  MoveOnAfterWins(o, so);
}

// The board's state, then what the interface over it shows.
std::string LevelStateJson(LevelSession& session) {
  using Json = nlohmann::ordered_json;
  // Parsed back into an ordered document so that the board's keys keep their order and "ui" and
  // "hints" follow them.
  Json doc = Json::parse(BoardStateToJson(session.State()));
  doc["ui"] = InterfaceWidgetsJson(session.Engine());
  doc["hints"] = HintsStateJson();
  // The replace handler substitutes invalid UTF-8 in a text, where the default would throw.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteLevelState(const std::string& path, LevelSession& session, std::string& error) {
  // Binary mode keeps the line ends the same on every platform, so state files compare byte for
  // byte.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << LevelStateJson(session);
  if (!out) {
    error = path + ": the state file cannot be written";
    return false;
  }
  return true;
}

}  // namespace

int LevelNotShipped(int level) {
  // With 12 levels shipped, level 20 gives "there are 12 levels, from 1 to 12"; with none shipped
  // the range is left out.
  int count = ShippedLevelCount();
  return Fail("level " + std::to_string(level) + " does not ship with the game: there " +
              (count == 1 ? "is 1 level" : "are " + std::to_string(count) + " levels") +
              (count > 0 ? ", from 1 to " + std::to_string(count) : std::string()));
}

std::uint64_t RunSeed(const Options& o) {
  // Zero is a seed like any other; a negative value means none was given.
  if (o.seed >= 0) return static_cast<std::uint64_t>(o.seed);
  // Headless runs repeat exactly; a window varies from one start to the next.
  if (o.headless) return 1;
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The level of the run: the share code's when one was given, else the file's.
bool ReadRunLevel(const Options& o, const std::string& levelPath, LevelData& level, std::string& error) {
  long days = 0;
  // The daily level comes first: with a date that parses, neither the share code nor levelPath is
  // looked at.
  if (!o.daily.empty() && ParseDailyDate(o.daily, days)) {
    level = MakeDailyLevel(days).level;
    return true;
  }
  if (o.levelCode.empty()) return LoadLevelFile(levelPath, level, error);
  if (LevelFromShareCode(o.levelCode, level, error)) return true;
  // Adds the prefix only when the decoder's message lacks it, so it never appears twice.
  if (error.rfind("level code: ", 0) != 0) error = "level code: " + error;
  return false;
}

std::string SnapshotsRefused(const Options& o, const InputScript& script, long long frames) {
  std::string file = JsonFieldReader::FileName(o.inputScript);
  if (script.HasSnapshots() && o.stateOut.empty())
    return file + ": snapshots need --state-out (they are written beside it)";
  // The check needs the final frame count, which is why the caller works out frames first.
  if (const ScriptEvent* e = SnapshotPastTheEnd(script, frames))
    return file + ": snapshot \"" + e->key + "\" at frame " + std::to_string(e->frame) + " comes after the last of the " +
           std::to_string(frames) + " frames run";
  return {};
}

int NoWindow() { return Fail("no window can be opened here; --headless runs need no display"); }

int RunLevelHeadless(const Options& o, const std::string& levelPath) {
  LevelData level;
  std::string error;
  if (!ReadRunLevel(o, levelPath, level, error)) return Fail(error);
  InputScript script;
  if (!o.inputScript.empty() && !LoadInputScript(o.inputScript, script, error)) return Fail(error);

  LevelSessionOptions so;
  // Without a screenshot nothing has to be drawn, so the Null backend will do;
  // LevelSession::Screenshot refuses that backend, hence Offscreen when a picture is wanted.
  so.backend = o.screenshot.empty() ? engine::EngineConfig::Backend::Null : engine::EngineConfig::Backend::Offscreen;
  so.width = o.width;
  so.height = o.height;
  so.frameTime = o.dt;
  DressAsTheGame(o, so);
  so.seed = RunSeed(o);
  LevelSession session(level, so);

  // An explicit count wins, even 0. Otherwise a script that needs 200 frames runs for 260, leaving
  // time for what its last event set going.
  long long frames = o.frames >= 0 ? o.frames : script.FramesNeeded() + kExtraFrames;
  // Refused before the first frame is played, so no snapshot is written for a script that could
  // not finish.
  if (std::string why = SnapshotsRefused(o, script, frames); !why.empty()) return Fail(why);
  auto snapshot = [&](const std::string& name, std::string& err) {
    return WriteLevelState(SnapshotPath(o.stateOut, name), session, err);
  };
  if (!PlayScript(session, script, frames, snapshot, error)) return Fail(error);
  if (!o.stateOut.empty() && !WriteLevelState(o.stateOut, session, error)) return Fail(error);
  if (!o.screenshot.empty() && !session.Screenshot(o.screenshot))
    return Fail(o.screenshot + ": the screenshot cannot be written");
  return 0;
}

int RunLevelWindow(const Options& o, const std::string& levelPath) {
  LevelData level;
  std::string error;
  if (!ReadRunLevel(o, levelPath, level, error)) return Fail(error);
  LevelSessionOptions so;
  so.backend = engine::EngineConfig::Backend::Window;
  so.audioDevice = true;
  so.seed = RunSeed(o);
  so.width = o.width;
  so.height = o.height;
  DressAsTheGame(o, so);
  LevelSession session(level, so);
  // Whether a window really opened is known only once the session has built its engine, so this
  // cannot be tested earlier.
  if (!session.Engine().Renderer() || session.Engine().Renderer()->IsHeadless()) return NoWindow();
  // Tick() polls the window, so the mouse drives the rope as in the game.
  AppLoop(session.Engine()).Run();
  return 0;
}
