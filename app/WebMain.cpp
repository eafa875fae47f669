#include "app/WebMain.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/AppLoop.h"
#include "app/GameSession.h"
#include "app/LevelLink.h"
#include "app/Paths.h"
#include "audio/GameSounds.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "flow/MainCamera.h"

namespace {

// The save folder, kept in the browser's IndexedDB between visits.
constexpr const char* kSaveDir = "/save";

struct WebGame {
  std::unique_ptr<GameSession> session;
  std::unique_ptr<AppLoop> loop;
  /// Size and change time of every file of the save folder at the last sync.
  std::map<std::string, std::pair<long long, long long>> seen;
  /// Milliseconds the last frames took inside the game, for the page's measurements.
  double frameMsSum = 0;
  int frames = 0;
  bool musicAsked = false;
  bool shown = false;
};

WebGame& Game() {
  static WebGame game;
  return game;
}

// A point of the start-up on the page's performance timeline, for
// tools/web/first_frame.py's breakdown (it costs nothing when nobody reads it).
void Mark(const char* name) {
  EM_ASM({ if (self.performance && performance.mark) performance.mark(UTF8ToString($0)); }, name);
}

// True when a file of the save folder was written since the last look: the store
// flushed, so the browser's copy must follow before the page can go away.
bool SaveFolderChanged(WebGame& g) {
  std::map<std::string, std::pair<long long, long long>> now;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kSaveDir, ec)) {
    struct stat st {};
    if (stat(entry.path().c_str(), &st) == 0)
      now[entry.path().string()] = {static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtime) * 1000000000LL + st.st_mtim.tv_nsec};
  }
  bool changed = now != g.seen;
  g.seen = std::move(now);
  return changed;
}

// The music is a third of the download and no first frame needs it: it comes
// once the game shows, into the sounds folder, and the playlist starts then.
void FetchMusic() {
  std::string dir = AssetsDir() + "/sounds";
  std::string files;
  for (const std::string& f : MusicFiles()) files += (files.empty() ? "" : ",") + f;
  EM_ASM({
    var dir = UTF8ToString($0);
    var files = UTF8ToString($1).split(',');
    Promise.all(files.map(function(f) {
      return fetch(f).then(function(r) {
        if (!r.ok) throw new Error(f + ': ' + r.status);
        return r.arrayBuffer();
      }).then(function(b) { FS.writeFile(dir + '/' + f, new Uint8Array(b)); });
    })).then(function() { Module._KaveliMusicArrived(); },
             function(e) { console.warn('kaveli: no music, it could not be downloaded', e); });
  }, dir.c_str(), files.c_str());
}

void Frame() {
  WebGame& g = Game();
  if (!g.loop) return;
  double start = emscripten_get_now();
  g.loop->Step();
  g.frameMsSum += emscripten_get_now() - start;
  ++g.frames;
  if (!g.shown) {
    // The cover goes once there is a drawn frame under it, not a blank canvas.
    g.shown = true;
    Mark("kaveli:first-frame");
    EM_ASM({ if (Module.kaveliStarted) Module.kaveliStarted(); });
  }
  if (!g.musicAsked) {
    g.musicAsked = true;
    FetchMusic();
  }
  // While a sync runs the folder is not looked at, so a write during it is
  // caught on the first frame after it.
  if (EM_ASM_INT({ return Module.kaveliSyncing ? 1 : 0; })) return;
  if (SaveFolderChanged(g))
    EM_ASM({
      Module.kaveliSyncing = true;
      FS.syncfs(false, function(err) {
        Module.kaveliSyncing = false;
        if (err) console.warn('kaveli: the save could not be stored in the browser', err);
      });
    });
}

// The canvas's box on the page in CSS pixels: the page keeps it inside the
// screen's safe area, so it may not start at the page's corner.
double CanvasBox(int side) {
  return EM_ASM_DOUBLE({
    var r = Module.canvas.getBoundingClientRect();
    return $0 == 0 ? r.left : $0 == 1 ? r.top : $0 == 2 ? r.width : r.height;
  }, side);
}
int PageWidth() { return std::max(1, static_cast<int>(CanvasBox(2))); }
int PageHeight() { return std::max(1, static_cast<int>(CanvasBox(3))); }

void StartGame() {
  WebGame& g = Game();
  GameSessionOptions so;
  so.dataDir = kSaveDir;
  so.backend = engine::EngineConfig::Backend::Window;
  so.width = PageWidth();
  so.height = PageHeight();
  so.frameTime = 0;  // real time
  so.clearLog = false;
  // Sound as on the desktop; the page resumes the browser's audio at the first touch.
  so.audioDevice = true;
  // index.html#level=CODE opens a shared level at once.
  so.levelCode = LevelCodeOfLink(emscripten_run_script_string("window.location.hash"));
  SetMusicArrivesLater(true);
  g.session = std::make_unique<GameSession>(so);
  if (!g.session->Ok()) {
    std::fprintf(stderr, "kaveli: %s\n", g.session->Error().c_str());
    EM_ASM({ if (Module.kaveliFailed) Module.kaveliFailed(); });
    return;
  }
  Mark("kaveli:session");
  g.loop = std::make_unique<AppLoop>(g.session->Engine());
  SaveFolderChanged(g);
  emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void KaveliMusicArrived() { MusicArrived(AssetsDir() + "/sounds"); }

// The game's state as the headless state file has it, for the page's own tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* KaveliStateJson() {
  static std::string json;
  WebGame& g = Game();
  json = g.session ? g.session->StateJson() : std::string("null");
  return json.c_str();
}

// The mean time of the frames since the last call, in milliseconds.
extern "C" EMSCRIPTEN_KEEPALIVE double KaveliMeanFrameMs() {
  WebGame& g = Game();
  double mean = g.frames ? g.frameMsSum / g.frames : 0;
  g.frameMsSum = 0;
  g.frames = 0;
  return mean;
}

// A board point in CSS pixels from the page's top-left, so a test can touch it.
extern "C" EMSCRIPTEN_KEEPALIVE double KaveliWorldToPageX(double x, double y) {
  engine::Camera* cam = MainCamera::Instance();
  if (!cam) return -1;
  return CanvasBox(0) + cam->WorldToScreenPoint({static_cast<float>(x), static_cast<float>(y), 0}).x *
                            CanvasBox(2) / Game().session->Engine().ScreenSize().x;
}

extern "C" EMSCRIPTEN_KEEPALIVE double KaveliWorldToPageY(double x, double y) {
  engine::Camera* cam = MainCamera::Instance();
  if (!cam) return -1;
  float h = Game().session->Engine().ScreenSize().y;
  return CanvasBox(1) + (h - cam->WorldToScreenPoint({static_cast<float>(x), static_cast<float>(y), 0}).y) *
                            CanvasBox(3) / h;
}

int RunWebApp() {
  // The saved progress is already on /save: web/save_read.js read it back from
  // IndexedDB while the code downloaded, and main() waited for it.
  Mark("kaveli:main");
  StartGame();
  emscripten_exit_with_live_runtime();
  return 0;
}

#else
int RunWebApp() { return 1; }
#endif
