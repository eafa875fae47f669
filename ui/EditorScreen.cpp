/*
 * Runs the level editor: touches, buttons and shortcuts become edits of one board, the board is
 * checked for a solution, and the picture is rebuilt to match. The board, the chosen tool and the
 * saved id live in EditorWorkspace, not in the screen, so they outlast a screen that is destroyed.
 * Each frame OnUpdate takes input first, then runs the check, then rebuilds the view if dirtyView_
 * was set, then shows the verdict. The share code serves as the board's identity: a verdict counts
 * only while the board still encodes to checkedCode_. A check may run on a detached thread, which
 * shares nothing with the screen but a Pending record.
 */
#include "ui/EditorScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <thread>
// Defined for native builds and for Emscripten with pthreads; elsewhere RunCheck has only its path
// without a worker.
#define KAVELI_EDITOR_THREADS 1
#endif

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Clipboard.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Renderers.h"
#include "engine/SceneObject.h"
#include "engine/TextRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "flow/CameraScaler.h"
#include "flow/MainCamera.h"
#include "levels/LevelFile.h"
#include "levels/PlayerLevels.h"
#include "levels/ShareCode.h"
#include "engine/ShortestDecimal.h"
#include "ui/InterfaceStyle.h"
#include "ui/UISceneManager.h"

using engine::Vec2;
using namespace EditorLimits;

namespace {

/// The editor's camera shows this much more than the level's own view, so the
/// whole view fits between the bars; the view's frame is drawn on the board.
constexpr float kOverview = 1.5f;
/// The free board between the bars sits this far above the screen's middle (reference units of 1920).
constexpr float kBoardRaise = 60;
/// A touch that travels this far (world units) is a drag, not a tap.
constexpr float kDragStart = 0.15f;
/// Verdicts kept for boards seen before (undo back to one is instant).
constexpr size_t kCachedVerdicts = 64;

}  // namespace

// One check under way, owned jointly by the screen and the worker, so the worker can still write
// its answer after the screen has let go. The cancel flag is atomic because it is set without
// taking the mutex; the worker fills in verdict and done under the mutex.
struct EditorScreen::Pending {
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  bool done = false;
  std::string code;
  EditorVerdict verdict;
};

// With no engine running, all callers share one static workspace, so the reference is valid either
// way.
EditorWorkspace& EditorWorkspace::Current() {
  if (engine::Engine* e = engine::Engine::Current()) return e->Keep<EditorWorkspace>();
  static EditorWorkspace spare;
  return spare;
}

// StateJson writes these names out, so they are visible outside the editor; note that Siblings
// reads "Pair". The return after the switch covers a stored number that matches no tool.
const char* EditorScreen::ToolName(Tool t) {
  switch (t) {
    case Tool::Peg: return "Peg";
    case Tool::Wall: return "Wall";
    case Tool::First: return "First";
    case Tool::Solid: return "Solid";
    case Tool::Siblings: return "Pair";
    case Tool::Erase: return "Erase";
  }
  return "Peg";
}

EditorBoard& EditorScreen::Board() { return EditorWorkspace::Current().board; }

void EditorScreen::OnCreate() {
  IsNotLevel = true;
  // Swapped in as the main menu is: the scene it replaces goes, the camera comes over.
  IsMainMenu = true;
  Instance = this;
  MultiSceneController::OnCreate();
}

void EditorScreen::OnStart() {
  UISceneManager::SetInterfaceShown(false);
  SetTool(static_cast<Tool>(EditorWorkspace::Current().tool));
  Changed();
  // Taken over only now because Changed() empties notice_. Clearing the workspace's copy makes the
  // message appear once, not again at the next start.
  notice_ = EditorWorkspace::Current().notice;
  EditorWorkspace::Current().notice.clear();
}

void EditorScreen::OnDestroy() {
  // A newer editor screen may already have put itself in Instance, and that one must not be
  // cleared.
  if (Instance.get() == this) Instance = nullptr;
  // The worker is detached and never joined. It is only asked to stop, and whatever it still
  // answers lands in its own Pending.
  if (pending_) pending_->cancel = true;
  UISceneManager::SetInterfaceShown(true);
  if (engine::SceneObject* meter = meter_.get()) meter->SetActive(true);
}

// To be called after an edit. It empties the notice, so a caller with something to say must set
// notice_ afterwards. Selections are dropped only when their index has run off the end: with peg 4
// selected, an undo from five pegs to four gives 4 >= 4 and clears it, while a selected peg 2
// stays selected.
void EditorScreen::Changed() {
  dirtyView_ = true;
  notice_.clear();
  if (selectedPeg_ >= static_cast<int>(Board().Level().pegs.size())) selectedPeg_ = -1;
  if (selectedWall_ >= static_cast<int>(Board().Level().walls.size())) selectedWall_ = -1;
  if (pairFrom_ >= static_cast<int>(Board().Level().pegs.size())) pairFrom_ = -1;
}

// ---------------------------------------------------------------- the buttons

void EditorScreen::SetTool(Tool t) {
  // Stored as an int in the workspace, from where OnStart restores it. Plates are matched to tools
  // by number, so parts.toolPlates must be in the order of the Tool enum.
  EditorWorkspace::Current().tool = static_cast<int>(t);
  pairFrom_ = -1;
  for (size_t i = 0; i < parts.toolPlates.size(); ++i)
    if (engine::UIImage* plate = parts.toolPlates[i].get())
      plate->color = InterfaceStyle::kCream.WithAlpha(static_cast<int>(i) == static_cast<int>(t) ? 1.0f : 0.0f);
  dirtyView_ = true;
}

void EditorScreen::Undo() {
  if (Board().Undo()) Changed();
}

void EditorScreen::Redo() {
  if (Board().Redo()) Changed();
}

// A peg takes the full step count, a wall only its sign: with steps = 5 a radius of 10 is asked to
// become 15, but a thickness of 1 becomes 2. The selected peg goes before a selected wall, and the
// view is refreshed only if the board reports a change.
void EditorScreen::Grow(int steps) {
  if (selectedPeg_ >= 0) {
    if (Board().ResizePeg(selectedPeg_, Board().Level().pegs[selectedPeg_].radius + steps)) Changed();
  } else if (selectedWall_ >= 0) {
    if (Board().SetWallThickness(selectedWall_, Board().Level().walls[selectedWall_].thickness + (steps > 0 ? 1 : -1)))
      Changed();
  }
}

// The half height is counted in quarters of a world unit, so 20 stands for 5 units and one step
// changes it by 0.25.
void EditorScreen::ChangeViewSize(int quarters) {
  if (Board().SetViewSize(Board().Level().halfHeight + quarters)) Changed();
}

void EditorScreen::PlayTest() {
  const EditorVerdict* v = Verdict();
  // While the check is still running there is no verdict and this test lets the board through.
  // That is why the bare minimum, a first peg and two pegs in all, is tested separately below.
  if (v && !v->playable) {
    notice_ = "Not playable yet: " + v->message;
    return;
  }
  if (Board().Level().first < 0 || Board().Level().pegs.size() < 2) {
    notice_ = "Place two pegs and mark the first to play";
    return;
  }
  GetEngine().LoadScene(kTestSceneName, engine::LoadSceneMode::Additive);
}

void EditorScreen::ToggleSolution() {
  const EditorVerdict* v = Verdict();
  // Turning the lines off always works; turning them on needs a solvable verdict for the board as
  // it is now. RunCheck turns them off again as soon as the board changes.
  if (!showSolution_ && (!v || v->kind != EditorVerdict::Kind::Solvable)) {
    notice_ = v ? "There is no solution to show" : "Still checking";
    return;
  }
  showSolution_ = !showSolution_;
  dirtyView_ = true;
}

void EditorScreen::Save() {
  if (DataDir.empty()) {
    notice_ = "Levels cannot be saved in this run";
    return;
  }
  PlayerLevels store(DataDir, ShippedLevelsDir);
  // A reference to the workspace's own string, not a copy, so an id the store leaves in it is used
  // by the next save too.
  std::string& id = EditorWorkspace::Current().savedId;
  std::string error;
  if (!store.Save(Board().Level().ToLevelData(), id, error)) {
    notice_ = "Not saved: " + error;
    return;
  }
  notice_ = "Saved to My levels";
}

void EditorScreen::Share() {
  std::string code = EncodeShareCode(Board().Level());
  engine::Clipboard::Set(code);
  if (engine::SceneObject* panel = parts.sharePanel.get()) panel->SetActive(true);
  // Only the display is shortened; the clipboard has the full code. A code of 40 characters shows
  // its first 18, an ellipsis (the three UTF-8 bytes) and its last 6, while one of up to 26 is
  // shown whole.
  if (engine::UIText* t = parts.shareText.get())
    t->text = code.size() <= 26 ? code : code.substr(0, 18) + "\xe2\x80\xa6" + code.substr(code.size() - 6);
  if (engine::UIText* t = parts.shareLength.get()) t->text = std::to_string(code.size()) + " characters, copied to the clipboard";
  notice_ = "Code copied";
}

void EditorScreen::PasteCode() { OpenCode(engine::Clipboard::Get()); }

void EditorScreen::OpenCode(const std::string& code) {
  // Decoded into a local level first, so a bad code leaves the board, the selection and the saved
  // id as they were.
  EditorLevel level;
  std::string error;
  if (!DecodeShareCode(code, level, error)) {
    notice_ = error;
    return;
  }
  Board().Replace(level);
  // Without this the next save would carry the id of the level that was open before.
  EditorWorkspace::Current().savedId.clear();
  selectedPeg_ = selectedWall_ = pairFrom_ = -1;
  Changed();
  notice_ = "Opened the pasted code";
}

// Works in two stages: an open share panel is closed first, and only a further call leaves for the
// main menu.
void EditorScreen::Back() {
  if (parts.sharePanel && parts.sharePanel->ActiveSelf()) {
    parts.sharePanel->SetActive(false);
    return;
  }
  GetEngine().LoadScene("Main Menu", engine::LoadSceneMode::Additive);
}

// ---------------------------------------------------------------- touches on the board

void EditorScreen::TouchDown(Vec2 p) {
  down_ = true;
  dragging_ = false;
  downAt_ = lastAt_ = p;
  pressPeg_ = Board().PegAt(p);
  // A peg wins over a wall beneath the same point, so at most one of pressPeg_ and pressWall_ is
  // set.
  pressWall_ = pressPeg_ < 0 ? Board().WallAt(p) : -1;
  if (pressWall_ >= 0) {
    const EditorWall& w = Board().Level().walls[pressWall_];
    Vec2 a = EditorLevel::World(w.x1, w.y1);
    // Where the finger holds the wall, measured from its first end, so the wall does not jump to
    // the finger. Held at (1.5, 2) with that end at (1, 2), the grab is (0.5, 0); a finger at
    // (2.5, 2) then asks for the end at (2, 2).
    wallGrab_ = {p.x - a.x, p.y - a.y};
  }
}

void EditorScreen::TouchMove(Vec2 p) {
  if (!down_) return;
  lastAt_ = p;
  // Small trembles stay a tap. Once the distance has been passed, dragging_ holds until the finger
  // lifts, even if it returns to where it began.
  if (!dragging_ && std::hypot(p.x - downAt_.x, p.y - downAt_.y) < kDragStart) return;
  Tool tool = static_cast<Tool>(EditorWorkspace::Current().tool);
  if (!dragging_) {
    dragging_ = true;
    // Opened once per drag and only when a piece is held; TouchUp calls EndGesture under the same
    // condition, so the two must stay paired.
    if (pressPeg_ >= 0 || pressWall_ >= 0) Board().BeginGesture();
  }
  // A held piece is moved whatever tool is chosen; the tool matters only for a drag that began on
  // empty board.
  if (pressPeg_ >= 0) {
    selectedPeg_ = pressPeg_;
    selectedWall_ = -1;
    if (Board().MovePeg(pressPeg_, p)) dirtyView_ = true;
  } else if (pressWall_ >= 0) {
    selectedWall_ = pressWall_;
    selectedPeg_ = -1;
    if (Board().MoveWall(pressWall_, {p.x - wallGrab_.x, p.y - wallGrab_.y})) dirtyView_ = true;
  } else if (tool == Tool::Wall) {
    dirtyView_ = true;  // the wall being drawn
  }
}

void EditorScreen::TouchUp(Vec2 p) {
  if (!down_) return;
  // The last position counts as a move, so a quick flick whose only travel arrives with the lift
  // is still a drag and not a tap.
  TouchMove(p);
  down_ = false;
  Tool tool = static_cast<Tool>(EditorWorkspace::Current().tool);
  EditorBoard& b = Board();
  if (dragging_) {
    dragging_ = false;
    if (pressPeg_ >= 0 || pressWall_ >= 0) {
      b.EndGesture();
    } else if (tool == Tool::Wall) {
      int w = b.AddWall(downAt_, p);
      if (w < 0)
        notice_ = b.Level().walls.size() >= static_cast<size_t>(EditorLimits::kMaxWalls) ? "The board holds no more walls"
                                                                                         : "Draw a longer wall";
      else
        selectedWall_ = w, selectedPeg_ = -1;
    }
    Changed();
    return;
  }
  int peg = pressPeg_, wall = pressWall_;
  switch (tool) {
    case Tool::Peg:
      if (peg >= 0) {
        selectedPeg_ = selectedPeg_ == peg ? -1 : peg;
        selectedWall_ = -1;
      } else if (wall >= 0) {
        selectedWall_ = selectedWall_ == wall ? -1 : wall;
        selectedPeg_ = -1;
      } else {
        int added = b.AddPeg(p);
        if (added < 0) {
          notice_ = "The board holds no more pegs";
          // Leaves before Changed(), which would empty the notice just set.
          return;
        }
        selectedPeg_ = added;
        selectedWall_ = -1;
      }
      break;
    case Tool::Wall:
      if (wall >= 0) {
        selectedWall_ = selectedWall_ == wall ? -1 : wall;
        selectedPeg_ = -1;
      } else {
        notice_ = "Drag across the board to draw a wall";
        dirtyView_ = true;
        return;
      }
      break;
    case Tool::First:
      if (peg >= 0) b.SetFirst(peg);
      break;
    case Tool::Solid:
      if (peg >= 0) b.ToggleSolid(peg);
      break;
    // Pairing takes two taps: the first peg is remembered in pairFrom_, the second toggles the
    // pair. Tapping the same peg again, or a spot without a peg, gives up the half-made pair.
    case Tool::Siblings:
      if (peg < 0) {
        pairFrom_ = -1;
      } else if (pairFrom_ < 0 || pairFrom_ == peg) {
        pairFrom_ = pairFrom_ == peg ? -1 : peg;
      } else {
        if (!b.ToggleSiblings(pairFrom_, peg)) notice_ = "The board holds no more sibling pairs";
        pairFrom_ = -1;
      }
      break;
    case Tool::Erase:
      if (peg >= 0)
        b.DeletePeg(peg);
      else if (wall >= 0)
        b.DeleteWall(wall);
      // Selections are indexes into the board's lists, and a removal can make an index mean
      // another piece.
      selectedPeg_ = selectedWall_ = -1;
      break;
  }
  // Changed() empties the notice, so text standing here, such as the one about sibling pairs, is
  // put back after it.
  std::string keep = notice_;
  Changed();
  if (!keep.empty()) notice_ = keep;
}

// ---------------------------------------------------------------- every frame

void EditorScreen::OnUpdate() {
  MultiSceneController::OnUpdate();
  UISceneManager::SetInterfaceShown(false);
  // The in-game rope meter has nothing to measure here.
  if (!meter_) meter_ = GetEngine().Find("RopeLengthCanvas");
  // Repeated each frame, so a meter switched on again meanwhile goes dark; OnDestroy turns it back
  // on.
  if (engine::SceneObject* meter = meter_.get(); meter && meter->ActiveSelf()) meter->SetActive(false);
  // Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z too), as in every editor; Cmd on a Mac.
  using engine::Input;
  bool ctrl = Input::GetKey("Left Ctrl") || Input::GetKey("Right Ctrl") || Input::GetKey("Left GUI") ||
              Input::GetKey("Right GUI");
  bool shift = Input::GetKey("Left Shift") || Input::GetKey("Right Shift");
  // Not while a finger is down: an undo in mid-drag could remove the piece that pressPeg_ or
  // pressWall_ points to.
  if (ctrl && !down_) {
    if (Input::GetKeyDown("Z") && !shift) Undo();
    else if (Input::GetKeyDown("Y") || (Input::GetKeyDown("Z") && shift)) Redo();
  }
  // The board's touches: those that begin where the interface takes none.
  engine::Camera* cam = MainCamera::Instance();
  if (cam && engine::Input::TouchCount() > 0) {
    engine::Touch t = engine::Input::GetTouch(0);
    Vec2 world = cam->ScreenToWorldPoint(t.position).xy();
    engine::EventSystem* events = engine::EventSystem::Current();
    if (t.phase == engine::TouchPhase::Began) {
      // A touch that begins on the interface never reaches TouchDown, so down_ stays false and its
      // later moves and its lift are ignored.
      if (!events || (!events->IsPointerOverElement(t.position) && !events->Selected())) TouchDown(world);
    } else if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
      TouchUp(world);
    } else {
      TouchMove(world);
    }
  }
  // Waits for the finger to lift, so a drag does not start a check for every position it passes.
  // It comes before the rebuild because a fresh verdict sets dirtyView_.
  if (!down_) RunCheck();
  if (dirtyView_) {
    dirtyView_ = false;
    ApplyView();
    Rebuild();
  }
  ShowVerdict();
}

// Called each frame with no finger down. An unchanged board either has its verdict already or is
// polled for one; a changed board drops the old verdict and check, then looks in the cache, and
// only then starts a new check.
void EditorScreen::RunCheck() {
  std::string code = EncodeShareCode(Board().Level());
  if (code == checkedCode_ && (verdict_ || pending_)) {
    if (!pending_) return;
    std::lock_guard<std::mutex> lock(pending_->mutex);
    if (!pending_->done) return;
    verdict_ = std::make_unique<EditorVerdict>(pending_->verdict);
    pending_.reset();
  } else {
    checkedCode_ = code;
    verdict_.reset();
    // An older check still running is told to stop, and its answer goes unheard.
    if (pending_) pending_->cancel = true;
    pending_.reset();
    showSolution_ = false;
    for (auto& [c, v] : cache_)
      if (c == code) verdict_ = std::make_unique<EditorVerdict>(v);
    if (!verdict_) {
      // With no checker set there is neither a verdict nor a pending check, so the badge stays at
      // "checking" and the next frame tries again.
      if (!Check) return;
      EditorLevel level = Board().Level();
#ifdef KAVELI_EDITOR_THREADS
      if (CheckOnWorker) {
        auto job = std::make_shared<Pending>();
        job->code = code;
        pending_ = job;
        // The checker and the level go to the thread as copies, because the board may be edited
        // and the screen destroyed while it works.
        Checker check = Check;
        std::thread([job, check, level] {
          EditorVerdict v = check(level, &job->cancel);
          // Locked only to hand over the answer, not during the check itself, so the frame's poll
          // is not held up by a long search.
          std::lock_guard<std::mutex> lock(job->mutex);
          job->verdict = std::move(v);
          job->done = true;
        }).detach();
        return;
      }
#endif
      // No worker: the answer comes at the next frame, whatever the machine's speed.
      auto job = std::make_shared<Pending>();
      job->code = code;
      // Runs right here and holds up the frame until it returns. There is no cancel flag, since
      // nothing could set it meanwhile. The result takes the same pending route as a worker's.
      job->verdict = Check(level, nullptr);
      job->done = true;
      pending_ = job;
      return;
    }
  }
  if (verdict_) {
    // Kept in order of arrival, oldest in front. A verdict found in the cache is appended again,
    // and the 65th entry pushes out the first.
    cache_.emplace_back(code, *verdict_);
    if (cache_.size() > kCachedVerdicts) cache_.erase(cache_.begin());
    dirtyView_ = true;
  }
}

// Null means not known yet: a check is pending, or the board has changed since the last one, as it
// does during a drag. The pointer belongs to verdict_, which RunCheck replaces, so it must not be
// kept across frames.
const EditorVerdict* EditorScreen::Verdict() const {
  if (pending_ || EncodeShareCode(EditorWorkspace::Current().board.Level()) != checkedCode_) return nullptr;
  return verdict_.get();
}

// A notice hides the verdict's own message until Changed() clears it.
std::string EditorScreen::Message() const {
  if (!notice_.empty()) return notice_;
  const EditorVerdict* v = Verdict();
  return v ? v->message : std::string();
}

void EditorScreen::ApplyView() {
  engine::Camera* cam = MainCamera::Instance();
  if (!cam) return;
  // A half height of 20 quarters is 5 world units, and the overview factor makes that 7.5 before
  // the scaler's factor.
  float h = static_cast<float>(Board().Level().halfHeight) * 0.25f * kOverview;
  float fitted = h * CameraScaler::ScalerVariable();
  cam->orthographicSize = fitted;
  if (auto* scaler = cam->GetComponent<CameraScaler>()) scaler->OriginalScale = fitted;
  engine::Vec3 at = cam->Owner()->Position();
  // Lowering the camera raises the board on screen. The orthographic size is half the view's
  // height, so twice that spans the 1920 reference units: at a size of 7.5 the camera goes down by
  // 60 * 15 / 1920, about 0.47 units.
  cam->Owner()->SetPosition({0, -kBoardRaise * 2 * fitted / 1920, at.z});
  if (SceneCamera) {
    SceneCamera->orthographicSize = fitted;
    SceneCamera->Owner()->SetPosition({0, -kBoardRaise * 2 * fitted / 1920, at.z});
  }
  // The backdrop covers the whole zoomed-out view, whatever the screen's shape.
  if (engine::SceneObject* back = parts.backdrop.get()) {
    engine::Vec2 screen = GetEngine().ScreenSize();
    // Falls back to 9:16 when the screen has no height, which avoids dividing by zero.
    float wide = screen.y > 0 ? screen.x / screen.y : 0.5625f;
    back->SetPosition({0, -kBoardRaise * 2 * fitted / 1920, 0});
    // A factor of 2 would just fill the view, so 2.2 leaves a tenth to spare.
    back->SetLocalScale({2.2f * fitted * wide, 2.2f * fitted, 1});
  }
}

void EditorScreen::Rebuild() {
  engine::Engine& e = GetEngine();
  engine::SceneObject* root = parts.boardRoot.get();
  if (!root) return;
  // Walks a copy of the child list, since destroying objects may change the list itself.
  for (engine::SceneObject* c : std::vector<engine::SceneObject*>(root->Children())) e.Destroy(c);
  int lifted = dragging_ ? pressPeg_ : -1;
  BuildEditorBoardView(e, *GetScene(), root, Board().Level(), lifted, selectedPeg_, selectedWall_, pairFrom_);
  // The wall being drawn.
  if (down_ && dragging_ && pressPeg_ < 0 && pressWall_ < 0 &&
      static_cast<Tool>(EditorWorkspace::Current().tool) == Tool::Wall) {
    EditorWall w{0, 0, 0, 0, 1};
    auto [x1, y1] = Board().Snap(downAt_);
    auto [x2, y2] = Board().Snap(lastAt_);
    w = {x1, y1, x2, y2, 1};
    // Both ends may snap to the same grid point early in a drag; such a wall has no length and is
    // not drawn.
    if (x1 != x2 || y1 != y2) {
      EditorLevel preview;
      preview.walls.push_back(w);
      engine::SceneObject* ghost = e.CreateObject("WallPreview", GetScene());
      // Placed under the board's root so that the next rebuild clears it away with the rest.
      ghost->SetParent(root, false);
      BuildEditorBoardView(e, *GetScene(), ghost, preview, -1, -1, -1, -1, true);
    }
  }
  // One solution as hint lines.
  const EditorVerdict* v = Verdict();
  if (showSolution_ && v)
    for (size_t i = 0; i < v->solution.size(); ++i) {
      engine::SceneObject* o = e.CreateObject("SolutionLine", GetScene());
      o->SetParent(root, false);
      auto* line = o->AddComponent<engine::LineRenderer>();
      line->positions = {{v->solution[i].first.x, v->solution[i].first.y, 0},
                         {v->solution[i].second.x, v->solution[i].second.y, 0}};
      line->widthMultiplier = 0.08f;
      line->numCapVertices = 4;
      line->color = InterfaceStyle::kMustard.WithAlpha(0.7f);
      line->sortingLayer = "Rope";
    }
  // Shown exactly when Grow has something to act on.
  if (parts.sizeRow) parts.sizeRow->SetActive(selectedPeg_ >= 0 || selectedWall_ >= 0);
}

void EditorScreen::ShowVerdict() {
  using namespace InterfaceStyle;
  const EditorVerdict* v = Verdict();
  // These defaults stand for a board without a verdict; the branches below replace them once there
  // is one.
  std::string label = "checking", figures;
  engine::Color plate = kPanelSolid, ink = kMutedCream;
  if (v && v->kind == EditorVerdict::Kind::Solvable) {
    label = "solvable";
    plate = kCoral;
    ink = kNavy;
    char buf[96];
    std::snprintf(buf, sizeof buf, "par %.1f  \xc2\xb7  difficulty %.1f", v->par, v->difficulty);
    figures = buf;
  } else if (v) {
    label = v->kind == EditorVerdict::Kind::NoSolution ? "no solution" : "not ready";
    ink = kCream;
  }
  if (auto* b = parts.badge.get()) b->color = plate;
  if (auto* t = parts.badgeText.get()) {
    t->text = label;
    t->color = ink;
  }
  if (auto* f = parts.figures.get()) f->text = figures;
  // The message beside the piece at fault, else along the top.
  std::string message = Message();
  // A notice is about an action, not a piece, so it goes along the top even when the verdict names
  // a peg or wall.
  bool beside = notice_.empty() && v && (v->peg >= 0 || v->wall >= 0) && !message.empty();
  if (auto* n = parts.notice.get()) n->text = beside ? std::string() : message;
  if (parts.faultNote) parts.faultNote->SetActive(beside);
  if (beside) PlaceFaultNote();
}

void EditorScreen::PlaceFaultNote() {
  const EditorVerdict* v = Verdict();
  engine::SceneObject* note = parts.faultNote.get();
  if (!v || !note) return;
  const EditorLevel& level = Board().Level();
  Vec2 at;
  float lift = 0.5f;
  if (v->peg >= 0 && v->peg < static_cast<int>(level.pegs.size())) {
    const EditorPeg& p = level.pegs[v->peg];
    at = EditorLevel::World(p.x, p.y);
    lift += EditorLevel::RadiusOf(p);
  } else if (v->wall >= 0 && v->wall < static_cast<int>(level.walls.size())) {
    const EditorWall& w = level.walls[v->wall];
    Vec2 a = EditorLevel::World(w.x1, w.y1), b = EditorLevel::World(w.x2, w.y2);
    at = {(a.x + b.x) / 2, std::max(a.y, b.y)};
    lift += 0.2f;
  }
  float hw = static_cast<float>(level.halfHeight) * 0.25f * 0.5625f;
  // Set before the size is read, so that the measure is of this message and not the last one.
  if (parts.faultText) parts.faultText->text = v->message;
  Vec2 size = parts.faultText ? parts.faultText->WorldSize() : Vec2{};
  // With a half height of 20 the overview reaches 4.22 units to each side, so a text 2 wide above
  // a peg at x = 4 is moved in to 3.12. Capping the half width keeps an overlong text near the
  // middle, at x = 0.1, instead of pushing it far to one side.
  float halfText = std::min(size.x / 2, hw * kOverview);
  // Kept on the board: beside the piece, but never off the screen's sides.
  float x = std::max(-hw * kOverview + halfText + 0.1f, std::min(hw * kOverview - halfText - 0.1f, at.x));
  note->SetPosition({x, at.y + lift, 0});
  if (engine::SceneObject* plate = parts.faultPlate.get()) plate->SetLocalScale({size.x + 0.4f, 0.52f, 1});
}

std::string EditorScreen::StateJson() const {
  using Json = nlohmann::ordered_json;
  const EditorLevel& level = EditorWorkspace::Current().board.Level();
  LevelData d = level.ToLevelData();
  Json j;
  j["circles"] = Json::array();
  for (const CircleData& c : d.circles)
    j["circles"].push_back(CircleToJson(c));
  j["walls"] = Json::array();
  // Names come from the converted level and shapes from the editor's own, matched by index, so
  // ToLevelData must keep the walls in number and order.
  for (size_t i = 0; i < level.walls.size(); ++i) {
    const EditorWall& w = level.walls[i];
    Vec2 a = EditorLevel::World(w.x1, w.y1), b = EditorLevel::World(w.x2, w.y2);
    j["walls"].push_back({{"name", d.walls[i].name},
                          {"from", {ShortestDecimal(a.x), ShortestDecimal(a.y)}},
                          {"to", {ShortestDecimal(b.x), ShortestDecimal(b.y)}},
                          {"thickness", ShortestDecimal(kWallThickness[std::clamp(w.thickness, 0, 3)])}});
  }
  const EditorVerdict* v = Verdict();
  bool solvable = v && v->kind == EditorVerdict::Kind::Solvable;
  // Three answers: null while the verdict is unknown, true when solvable, and false both for no
  // solution and for a board that is not ready. Par and difficulty are null unless it is true.
  j["solvable"] = v ? Json(solvable) : Json(nullptr);
  j["par"] = solvable ? Json(ShortestDecimal(v->par)) : Json(nullptr);
  j["difficulty"] = solvable ? Json(ShortestDecimal(v->difficulty)) : Json(nullptr);
  j["code"] = EncodeShareCode(level);
  std::string message = Message();
  j["message"] = message.empty() ? Json(nullptr) : Json(message);
  j["undo"] = EditorWorkspace::Current().board.UndoCount();
  j["redo"] = EditorWorkspace::Current().board.RedoCount();
  j["name"] = d.name;
  j["viewHalfHeight"] = ShortestDecimal(d.cameraHalfHeight);
  j["tool"] = ToolName(static_cast<Tool>(EditorWorkspace::Current().tool));
  j["showingSolution"] = showSolution_ && solvable;
  j["saved"] = EditorWorkspace::Current().savedId.empty() ? Json(nullptr) : Json(EditorWorkspace::Current().savedId);
  return j.dump();
}
