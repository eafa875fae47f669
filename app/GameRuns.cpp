/*
 * Runs the whole game in a window or headless, and lists the stored reminders without playing.
 * Both game runs translate the command line into GameSessionOptions, open a session and stop if it
 * is not Ok. The window run then hands over to AppLoop, while the headless run plays a script for
 * a fixed number of frames and writes its results afterwards. The functions return an exit code,
 * with failures going through one helper that prints to stderr.
 */
#include "app/GameRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/AppLoop.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/SessionInput.h"
#include "app/LevelRuns.h"
#include "app/Paths.h"
#include "engine/KeyValueStore.h"
#include "engine/RenderBackend.h"
#include "engine/TableStore.h"
#include "flow/BaseSceneController.h"
#include "flow/GamePrefs.h"
#include "services/NotificationScheduler.h"
#include "services/ServiceTables.h"

#include <filesystem>

namespace {

// Returns 1 so that a caller can print and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "kaveli: %s\n", message.c_str());
  return 1;
}

// The parser's result is not looked at: mode starts as Ok, and that stands if the parser leaves it
// alone.
SignInMode SignInOf(const Options& o) {
  SignInMode mode = SignInMode::Ok;
  ParseSignInMode(o.signIn, mode);
  return mode;
}

}  // namespace

int RunGameWindow(const Options& o) {
  GameSessionOptions so;
  so.dataDir = DataDir(o.dataDir);
  so.backend = engine::EngineConfig::Backend::Window;
  so.width = o.width;
  so.height = o.height;
  so.frameTime = 0;  // real time
  so.clearLog = false;
  so.signIn = SignInOf(o);
  so.audioDevice = true;
  so.seed = RunSeed(o);
  so.startScene = o.scene;
  GameSession session(so);
  if (!session.Ok()) return Fail(session.Error());
  // A session can be Ok and still have no renderer or a headless one; this run needs a real
  // window, so it ends here.
  if (!session.Engine().Renderer() || session.Engine().Renderer()->IsHeadless()) return NoWindow();
  AppLoop(session.Engine()).Run();
  return 0;
}

// Seconds of a first opening's frame-rate measurement, in frames, and a few to spare.
long long FramesToDecideBloom(float dt) {
  float seconds = FrameRateProbe::kFrameRateWait + FrameRateProbe::kFrameRateSample;
  // Rounds up so that the measurement is fully covered: 5 seconds at dt 0.5 would give 10 + 3 = 13
  // frames. A dt of 0 or less gives 0, which avoids the division.
  return dt > 0 ? static_cast<long long>(std::ceil(seconds / dt)) + 3 : 0;
}

int RunGameHeadless(const Options& o) {
  // The script is read before the session opens, so a bad script fails before any session exists.
  InputScript script;
  std::string error;
  if (!o.inputScript.empty() && !LoadInputScript(o.inputScript, script, error)) return Fail(error);
  GameSessionOptions so;
  so.dataDir = o.dataDir;
  // Pixels are needed only for a screenshot; other runs use the Null backend.
  so.backend = o.screenshot.empty() ? engine::EngineConfig::Backend::Null : engine::EngineConfig::Backend::Offscreen;
  so.width = o.width;
  so.height = o.height;
  so.frameTime = o.dt;
  so.clearLog = false;
  so.signIn = SignInOf(o);
  so.seed = RunSeed(o);
  so.startScene = o.scene;
  GameSession session(so);
  if (!session.Ok()) return Fail(session.Error());

  // A negative count means that none was given. An explicit count is used as it is, even if the
  // script needs more frames.
  long long frames = o.frames >= 0 ? o.frames : script.FramesNeeded() + kExtraFrames;
  // Unless told otherwise, a run lasts until a first opening's frame-rate
  // measurement has decided about bloom.
  if (o.frames < 0) frames = std::max(frames, FramesToDecideBloom(o.dt));
  if (std::string why = SnapshotsRefused(o, script, frames); !why.empty()) return Fail(why);
  auto writeState = [&session](const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << session.StateJson();
    // Flushing forces buffered text out, so a failed write shows up here; a file that could not be
    // opened fails the same test.
    if (out.flush()) return true;
    error = path + ": the state file cannot be written";
    return false;
  };
  auto snapshot = [&](const std::string& name, std::string& error) {
    return writeState(SnapshotPath(o.stateOut, name), error);
  };
  if (!PlayScript(session, script, frames, snapshot, error)) return Fail(error);
  if (!o.stateOut.empty() && !writeState(o.stateOut, error)) return Fail(error);
  if (!o.screenshot.empty() && !session.Screenshot(o.screenshot))
    return Fail(o.screenshot + ": the screenshot cannot be written");
  return 0;
}

int ListReminders(const Options& o) {
  std::string dir = DataDir(o.dataDir);
  std::error_code ec;
  // Checked before opening, because an open could create the save that this listing must not
  // create.
  if (!std::filesystem::exists(dir + "/" + GamePrefs::kFileName, ec)) return 0;
  std::string out;
  // Lines are collected in a string and printed once the listing has succeeded, so a failure
  // leaves stdout empty.
  auto list = [&out](engine::TableStore& tables) {
    LocalNotificationScheduler scheduler(tables);
    for (const Notification& n : scheduler.Pending()) out += NotificationLine(n) + "\n";
  };
  if (!GamePrefs::Open(dir)) {
    // A game playing on this folder holds its save: list from the file, reading only.
    if (GamePrefs::Store().LastOpenError() != engine::KeyValueStore::OpenError::InUse)
      return Fail(dir + ": the save store cannot be opened");
    engine::TableStore tables;
    if (!tables.OpenReadOnly(dir + "/" + GamePrefs::kFileName)) return Fail(dir + ": the save store cannot be read");
    list(tables);
    std::fputs(out.c_str(), stdout);
    return 0;
  }
  // The service tables are opened after the preferences and closed before them.
  ServiceTables::OpenBesidePrefs();
  list(ServiceTables::Store());
  ServiceTables::Close();
  GamePrefs::Close();
  std::fputs(out.c_str(), stdout);
  return 0;
}
