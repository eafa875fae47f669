#include "app/App.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/AppLoop.h"
#include "app/CommandLine.h"
#include "app/DemoBoard.h"
#include "app/GameRuns.h"
#include "app/LevelRuns.h"
#include "app/Paths.h"
#include "flow/GamePrefs.h"
#include "flow/Settings.h"
#include "board/Pointer.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/RenderBackend.h"
#include "services/ServiceClock.h"

namespace {

// The log file lives in the data folder; a folder that cannot be made only costs the file.
void OpenLogFile(const Options& o) {
  std::string dir = DataDir(o.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    engine::Log::Warning("Data folder " + dir + " cannot be made: " + ec.message());
    return;
  }
  engine::Log::SetFile(dir + "/kaveli.log");
}

int RunDemo(const Options& o) {
  engine::EngineConfig config;
  config.width = o.width;
  config.height = o.height;
  if (o.headless) {
    config.backend = o.screenshot.empty() ? engine::EngineConfig::Backend::Null : engine::EngineConfig::Backend::Offscreen;
    config.fixedFrameTime = o.dt;
  } else {
    config.backend = engine::EngineConfig::Backend::Window;
    config.fixedFrameTime = 0;  // real time
  }
  engine::Engine engine(config);
  if (!engine.Renderer()) {
    std::fprintf(stderr, "kaveli: no renderer could be made\n");
    return 1;
  }
  if (!o.headless && engine.Renderer()->IsHeadless()) return NoWindow();
  AddDemoScene(engine.Scenes());
  engine.LoadSceneNow("Demo", engine::LoadSceneMode::Single);
  if (!o.headless) {
    AppLoop(engine).Run();
    return 0;
  }
  int frames = o.frames >= 0 ? o.frames : kExtraFrames;
  for (int i = 0; i < frames; ++i) engine.RunFrame(o.dt);
  if (!o.screenshot.empty()) {
    if (frames == 0) engine.Draw();
    if (!engine.Renderer()->SavePNG(o.screenshot)) {
      std::fprintf(stderr, "kaveli: %s: the screenshot cannot be written\n", o.screenshot.c_str());
      return 1;
    }
  }
  return 0;
}

// The stored settings, or the defaults for a data folder with no save yet.
// Only reads: a damaged save is reported, never moved aside or restored here.
int PrintSettings(const Options& o) {
  std::string db = DataDir(o.dataDir) + "/" + GamePrefs::kFileName;
  std::error_code ec;
  SettingsValues values;
  int status = 0;
  if (std::filesystem::exists(db, ec) || std::filesystem::is_symlink(db, ec)) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    if (!GamePrefs::OpenCopy(DataDir(o.dataDir))) {
      std::fprintf(stderr, "kaveli: %s: the save database cannot be read\n", db.c_str());
      return 1;
    }
    const engine::KeyValueStore& store = GamePrefs::Store();
    if (store.CopiedFrom() != db) {
      std::string shown = store.CopiedFrom().empty() ? "these are the defaults"
                                                     : "these are the settings of its backup " + store.CopiedFrom();
      std::fprintf(stderr, "kaveli: %s: the save is damaged or cannot be read (%s); %s\n", db.c_str(),
                   store.CopyNote().c_str(), shown.c_str());
      status = 1;
    }
    values = Settings::Get();
    GamePrefs::Close();
  }
  std::fputs(Settings::Describe(values).c_str(), stdout);
  return status;
}

// A game without its levels and font cannot start; say where they were looked for.
int NoAssets() {
  std::string where;
  for (const std::string& dir : AssetsCandidates()) where += "\n  " + dir;
  std::fprintf(stderr, "kaveli: the game's assets (levels/level_001.json) were not found; looked in:%s\n"
               "Set KAVELI_ASSETS to the assets folder.\n", where.empty() ? " nowhere" : where.c_str());
  return 1;
}

}  // namespace

int RunApp(int argc, char** argv) {
#ifdef SIGXFSZ
  // Past a file-size limit a write must fail and be reported, not end the game.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  Options o;
  std::string error;
  if (!ParseCommandLine(argc, argv, o, error)) {
    std::fprintf(stderr, "kaveli: %s\nTry 'kaveli --help' for the list of options.\n", error.c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (o.notifications) return ListReminders(o);
  if (o.printSettings) return PrintSettings(o);
  if (AssetsDir().empty()) return NoAssets();
  // A scripted run can stand at any moment: reminders come due as days later.
  if (o.clockMs >= 0) ServiceClock::SetForTest(o.clockMs);
  Pointer::LogSearchChains = o.logSearch;
  // In a window key S solves on a worker thread so frames keep coming; headless
  // it solves within the frame of the key, the same frame on every machine.
  Pointer::SearchOnWorker = !o.headless;
  // The log file joins the save data: the player's profile only for the game
  // itself; a level, the demo or a headless run writes one only into a
  // --data-dir it was given, so trying a level never fills the profile.
  bool wholeGameWindow = !o.demo && !o.HasLevel() && !o.headless;
  if (wholeGameWindow || !o.dataDir.empty()) OpenLogFile(o);
  if (o.demo) return RunDemo(o);
  if (!o.HasLevel()) {
    // Headless whole-game runs keep to their own data folder, never the player's;
    // without one a headless run draws the demonstration board.
    if (!o.headless) return RunGameWindow(o);
    return o.dataDir.empty() ? RunDemo(o) : RunGameHeadless(o);
  }
  if (o.levelFile.empty() && o.level > ShippedLevelCount()) return LevelNotShipped(o.level);
  std::string path = o.levelFile.empty() ? LevelFilePath(o.level) : o.levelFile;
  return o.headless ? RunLevelHeadless(o, path) : RunLevelWindow(o, path);
}
