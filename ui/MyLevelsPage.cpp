/*
 * Lists the player's saved levels as rows of a level-select page and carries out the play, edit
 * and delete presses on them. Refresh reads the store into levels_ and rebuilds the rows; the row
 * buttons carry positions in that list, so list and rows have to change together. Playing copies
 * the level into a static slot before loading the scene that reads it, and editing fills the
 * shared editor workspace before loading the editor. Deleting takes two steps, with the row held
 * in asking_ until the card is answered.
 */
#include "ui/MyLevelsPage.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ui/EditorScreen.h"
#include "ui/InterfaceStyle.h"
#include "ui/LevelSelectController.h"
#include "ui/WidgetBuilder.h"

using engine::SceneObject;
using engine::Vec2;
using namespace InterfaceStyle;

namespace {

// Made anew for each use, so it takes both folders as they are set at that moment.
PlayerLevels Store() { return PlayerLevels(EditorScreen::DataDir, EditorScreen::ShippedLevelsDir); }

/// The release of a swipe lands on some button: only a press counts.
bool Swiped() { return LevelSelectController::Instance && LevelSelectController::Instance->TouchIsDrag(); }

SceneObject* SmallButton(WidgetBuilder& b, const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                         engine::Color fill, const std::string& label, engine::Color ink) {
  SceneObject* o = b.Box(name, parent, pos, size);
  auto* look = b.Image(o, fill, Rounded(0.5f), true);
  o->AddComponent<engine::UIButton>()->targetGraphic = look;
  b.Label("Label", o, {0, 1}, {size.x - 8, 30}, label, 24, ink);
  return o;
}

}  // namespace

// With no data folder set the answer is no, and the store is not asked.
bool MyLevelsPage::HasLevels() { return !EditorScreen::DataDir.empty() && !Store().List().empty(); }

// The static copy outlives the page, so the level is still there for BuildMyLevelScene after
// levels_ is refilled or gone.
LevelData& MyLevelsPage::Chosen() {
  static LevelData chosen;
  return chosen;
}

void MyLevelsPage::Refresh() {
  engine::Engine& e = GetEngine();
  levels_ = Store().List();
  SceneObject* list = rows.get();
  if (!list) return;
  // Walks a copy of the child list, so the loop does not depend on the live list while its objects
  // are destroyed.
  for (SceneObject* c : std::vector<SceneObject*>(list->Children())) e.Destroy(c);
  WidgetBuilder b(e, *GetScene());
  // The handlers test this reference first, so a press that arrives after the page is gone does
  // nothing.
  engine::Ref<MyLevelsPage> self(this);
  for (int i = 0; i < kRows && i < static_cast<int>(levels_.size()); ++i) {
    // Rows are 80 tall and 92 apart: the centres run 190, 98, 6, -86, -178, with gaps of 12.
    float y = 190 - static_cast<float>(i) * 92;
    std::string n = std::to_string(i + 1);
    SceneObject* row = b.Box("MyLevel" + n, list, {0, y}, {440, 80});
    b.Image(row, kPanelSolid, Rounded(0.3f));
    b.Label("MyLevelName" + n, row, {-100, 0}, {210, 40}, levels_[i].level.name, 26, kCream,
            engine::UIText::HAlign::Left);
    SmallButton(b, "MyPlay" + n, row, {48, 0}, {82, 56}, kCoral, "Play", kNavy)
        ->GetComponent<engine::UIButton>()->onClick.Add([self, i] { if (self && !Swiped()) self->Play(i); });
    SmallButton(b, "MyEdit" + n, row, {136, 0}, {82, 56}, kSlate, "Edit", kCream)
        ->GetComponent<engine::UIButton>()->onClick.Add([self, i] { if (self && !Swiped()) self->Edit(i); });
    SceneObject* del = b.Box("MyDelete" + n, row, {198, 0}, {40, 40});
    // The disc is fully transparent: it gives the button a 40-unit target around the 26-unit icon.
    auto* look = b.Image(del, {1, 1, 1, 0}, Disc(), true);
    del->AddComponent<engine::UIButton>()->targetGraphic = look;
    b.Image(b.Box("Icon", del, {0, 0}, {26, 26}), kMutedCream, engine::Sprite::Image(Icon("close")));
    del->GetComponent<engine::UIButton>()->onClick.Add([self, i] { if (self && !Swiped()) self->AskDelete(i); });
  }
  // With 7 levels more is 2, and the line stands at 190 - 460 + 30 = -240, just below the fifth
  // row. With five levels or fewer it is left out.
  int more = static_cast<int>(levels_.size()) - kRows;
  if (more > 0)
    b.Label("MyLevelsMore", list, {0, 190 - kRows * 92 + 30}, {440, 36},
            "and " + std::to_string(more) + " more in the levels folder", 22, kMutedCream);
  if (levels_.empty()) b.Label("MyLevelsEmpty", list, {0, 0}, {440, 40}, "Make a level with Create", 26, kMutedCream);
}

void MyLevelsPage::Play(int row) {
  if (row < 0 || row >= static_cast<int>(levels_.size())) return;
  // Has to be set before the load, because the scene's builder takes the level and its name from
  // here.
  Chosen() = levels_[row].level;
  GetEngine().LoadScene(kPlaySceneName, engine::LoadSceneMode::Additive);
}

void MyLevelsPage::Edit(int row) {
  if (row < 0 || row >= static_cast<int>(levels_.size())) return;
  EditorLevel board;
  std::string error;
  EditorWorkspace& w = EditorWorkspace::Current();
  // A level that cannot be converted leaves the workspace's board and saved id as they were; the
  // editor still opens, with the reason in its notice.
  if (!EditorLevelFromLevelData(levels_[row].level, board, error)) {
    w.notice = levels_[row].id + ": " + error;
  } else {
    w.board.Reset(board);
    w.savedId = levels_[row].id;
  }
  GetEngine().LoadScene(EditorScreen::kSceneName, engine::LoadSceneMode::Additive);
}

void MyLevelsPage::AskDelete(int row) {
  if (row < 0 || row >= static_cast<int>(levels_.size()) || !confirm) return;
  // Kept until the answer, because the card's buttons pass on only yes or no.
  asking_ = row;
  if (confirmText) confirmText->text = "Delete \xe2\x80\x9c" + levels_[row].level.name + "\xe2\x80\x9d?";
  confirm->SetActive(true);
}

void MyLevelsPage::ConfirmDelete(bool yes) {
  if (confirm) confirm->SetActive(false);
  int row = asking_;
  // Cleared before acting, so a second press on the card finds row -1 and deletes nothing.
  asking_ = -1;
  if (!yes || row < 0 || row >= static_cast<int>(levels_.size())) return;
  std::string error;
  Store().Remove(levels_[row].id, error);
  // A deleted level is no longer the one the editor saves over.
  if (EditorWorkspace::Current().savedId == levels_[row].id) EditorWorkspace::Current().savedId.clear();
  // Has to come last: it refills levels_, after which row may stand for another level or for none.
  Refresh();
}

void BuildMyLevelsPage(engine::Engine& e, engine::Scene& scene) {
  WidgetBuilder b(e, scene);
  SceneObject* canvasObj = e.CreateObject("LevelSelectCanvas", &scene);
  canvasObj->AddComponent<engine::Canvas>();
  canvasObj->AddComponent<engine::RectTransform>();
  SceneObject* panel = b.Fill("MyLevelsPanel", canvasObj);
  auto* page = e.CreateObject("MyLevelsPage", &scene)->AddComponent<MyLevelsPage>();
  page->panel = panel;
  b.Label("MyLevelsTitle", panel, {0, 290}, {440, 50}, "My levels", 40, kCream);
  // The rows have a container of their own because Refresh destroys all its children; the title
  // and the delete card hang on the panel and stay.
  page->rows = b.Box("MyLevelsRows", panel, {0, 0}, {480, 680});
  // The question before a delete, over the page.
  SceneObject* confirm = b.Box("MyDeleteCard", panel, {0, 0}, {440, 260});
  b.Image(confirm, kCard, Rounded(0.15f), true);
  page->confirmText = b.Label("MyDeleteQuestion", confirm, {0, 60}, {400, 44}, "", 30, kCream);
  engine::Ref<MyLevelsPage> self(page);
  SmallButton(b, "MyDeleteYes", confirm, {-90, -50}, {150, 70}, kCoral, "Delete", kNavy)
      ->GetComponent<engine::UIButton>()->onClick.Add([self] { if (self) self->ConfirmDelete(true); });
  SmallButton(b, "MyDeleteNo", confirm, {90, -50}, {150, 70}, kSlate, "Keep", kCream)
      ->GetComponent<engine::UIButton>()->onClick.Add([self] { if (self) self->ConfirmDelete(false); });
  confirm->SetActive(false);
  page->confirm = confirm;
  // A page of the carousel like the shipped ones, with no numbered buttons.
  auto* blueprint = e.CreateObject("LevelSelectBlueprint", &scene)->AddComponent<LevelSelectBlueprint>();
  blueprint->LevelSelectCanvas = canvasObj;
  blueprint->LevelSelectPanel = panel;
}

void BuildMyLevelScene(engine::Engine& e, engine::Scene& scene) {
  BuildReturningLevelScene(e, scene, MyLevelsPage::Chosen(), "Main Menu", "MyLevelBack", "MENU", MyLevelsPage::Chosen().name);
}
