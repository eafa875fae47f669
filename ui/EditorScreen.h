// The level editor ("Editor" scene): the board on its 0.25 grid, tools along
// the bottom, the verdict badge at the top, and the play-test scene ("Editor
// Test") that plays the board as a level and comes back with nothing lost.
//
// Whether a board can be won is asked of a checker the game fills in at start
// (EditorScreen::Check); it runs on a worker where the game says threads exist,
// else between two frames, so headless runs stay the same from run to run.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/KeptRef.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "flow/MultiSceneController.h"
#include "levels/EditorBoard.h"
#include "ui/UiRun.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;
class TextRenderer;
class UIImage;
class UIText;
}  // namespace engine

/// What the checks say about a board.
struct EditorVerdict {
  enum class Kind { Solvable, NoSolution, Refused };
  Kind kind = Kind::Refused;
  /// The shortest winning rope and the difficulty; set when solvable.
  float par = 0;
  float difficulty = 0;
  /// For the player: why the board is refused or cannot be won.
  std::string message;
  /// The level loader takes the board, so it can be play-tested (a refusal of
  /// the checker's, such as a peg near the screen's edge, still plays).
  bool playable = false;
  /// The piece at fault (-1 for none).
  int peg = -1, wall = -1;
  /// One winning rope as straight pieces, for Show.
  std::vector<std::pair<engine::Vec2, engine::Vec2>> solution;
};

/// The board being edited and what goes with it. It outlives the editor's
/// scene, so a play-test (or the main menu) and back loses nothing. Kept with
/// the game's engine: a new game starts with an empty editor, and two games in
/// one process edit their own boards.
struct EditorWorkspace {
  EditorBoard board;
  /// The id of the player level this board was saved as, or opened from; empty for a new one.
  std::string savedId;
  int tool = 0;
  /// A message for the editor to show when it next opens (a link's bad code).
  std::string notice;

  /// The workspace of the engine now running; with no engine, a spare one of the process.
  static EditorWorkspace& Current();
};

class EditorScreen : public MultiSceneController {
 public:
  static constexpr const char* kSceneName = "Editor";
  static constexpr const char* kTestSceneName = "Editor Test";
  enum class Tool { Peg = 0, Wall, First, Solid, Siblings, Erase };
  static const char* ToolName(Tool t);

  static inline engine::KeptRef<&UiRun::editor> Instance;
  /// Checks a board; a check may stop early (its answer then unused) once `cancel` is set.
  using Checker = std::function<EditorVerdict(const EditorLevel&, const std::atomic<bool>* cancel)>;
  /// Filled in by the game; without it every board is "checking".
  static inline Checker Check;
  /// Checks run on a worker thread (a window where threads exist).
  static inline bool CheckOnWorker = false;
  /// Where the player's levels are saved: the data folder and the shipped levels' folder.
  static inline std::string DataDir;
  static inline std::string ShippedLevelsDir;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // The buttons.
  void SetTool(Tool t);
  void Undo();
  void Redo();
  void Grow(int steps);
  void ChangeViewSize(int quarters);
  void PlayTest();
  void ToggleSolution();
  void Save();
  void Share();
  void PasteCode();
  void OpenCode(const std::string& code);
  void Back();

  // Board touches, in world units (what a finger on the board does).
  void TouchDown(engine::Vec2 world);
  void TouchMove(engine::Vec2 world);
  void TouchUp(engine::Vec2 world);

  /// The verdict of the board as it is now; null while it is being checked.
  const EditorVerdict* Verdict() const;
  /// What the message line says now (a refusal, a pasted code's fault, "Saved"); empty for nothing.
  std::string Message() const;
  /// The "editor" block of the state file (docs/headless.md).
  std::string StateJson() const;

  /// Widgets and board objects the layout made, that the screen keeps up to date.
  struct Parts {
    engine::Ref<engine::SceneObject> boardRoot, backdrop;
    engine::Ref<engine::UIImage> badge;
    engine::Ref<engine::UIText> badgeText, figures, notice;
    engine::Ref<engine::SceneObject> sizeRow, sharePanel;
    engine::Ref<engine::UIText> shareText, shareLength;
    std::vector<engine::Ref<engine::UIImage>> toolPlates;
    engine::Ref<engine::SceneObject> faultNote;
    engine::Ref<engine::TextRenderer> faultText;
    engine::Ref<engine::SceneObject> faultPlate;
  } parts;

 private:
  EditorBoard& Board();
  void Changed();
  void RunCheck();
  void ApplyView();
  void Rebuild();
  void ShowVerdict();
  void PlaceFaultNote();

  struct Pending;
  std::shared_ptr<Pending> pending_;
  std::string checkedCode_;
  std::unique_ptr<EditorVerdict> verdict_;
  std::vector<std::pair<std::string, EditorVerdict>> cache_;
  std::string notice_;
  bool showSolution_ = false;
  bool dirtyView_ = true;
  // The touch on the board.
  bool down_ = false, dragging_ = false;
  engine::Vec2 downAt_, lastAt_;
  int pressPeg_ = -1, pressWall_ = -1;
  engine::Vec2 wallGrab_;
  int selectedPeg_ = -1, selectedWall_ = -1, pairFrom_ = -1;
  engine::Ref<engine::SceneObject> meter_;
};

/// The scene list's builders.
void BuildEditorScene(engine::Engine& e, engine::Scene& scene);
/// The play-test: the editor's board as a level; its win and its back button return to the editor.
void BuildEditorTestScene(engine::Engine& e, engine::Scene& scene);
/// A level played outside the run of levels (a play-test, the level of the day): the
/// in-game interface stays away, a caption names it, and its win or its back button
/// (`backName`, labelled `backLabel`) load `returnScene`.
void BuildReturningLevelScene(engine::Engine& e, engine::Scene& scene, const LevelData& level,
                              const std::string& returnScene, const std::string& backName,
                              const std::string& backLabel, const std::string& caption);
/// Draws the board's grid, pegs and walls under `root` in the board's own look; a ghost
/// (the wall being drawn) is only its walls, see-through.
void BuildEditorBoardView(engine::Engine& e, engine::Scene& scene, engine::SceneObject* root, const EditorLevel& level,
                          int lifted, int selectedPeg, int selectedWall, int pairFrom, bool ghost = false);
