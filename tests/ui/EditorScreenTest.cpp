// The level editor played through the game: board taps and drags, the named
// buttons, the verdict as the state file reports it, the play-test and back,
// saving, sharing and pasting codes.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "../flow/FlowFixture.h"
#include "app/GameScenes.h"
#include "app/LevelLink.h"
#include "engine/Clipboard.h"
#include "engine/SceneObject.h"
#include "engine/ui/WidgetQuery.h"
#include "levels/ShareCode.h"
#include "ui/EditorScreen.h"
#include "ui/LevelSelectController.h"
#include "ui/MainMenuController.h"
#include "ui/MyLevelsPage.h"

using namespace flowtest;
using Json = nlohmann::json;

namespace {

using B = BaseSceneController;

// Three ordinary levels are shipped alongside, but the session starts straight in the editor's
// scene instead of the menu or a level.
GameSessionOptions EditorOptions(const std::string& dir) {
  GameSessionOptions o = Options(dir, Levels(3));
  o.startScene = EditorScreen::kSceneName;
  return o;
}

// Waits up to 120 frames for both the editor's screen and its scene name, since either alone could
// hold in the middle of a scene change. The comma expression then runs 20 more frames and yields
// true, so the result is false only when the wait itself ran out.
bool ReachEditor(GameSession& s) {
  return s.RunUntil([] { return EditorScreen::Instance && B::Instance && B::Instance->CurrentLevel() &&
                                B::Instance->CurrentLevel()->Name() == EditorScreen::kSceneName; }, 120) &&
         (s.RunFrames(20), true);
}

// Finds the button by name and taps its centre in screen coordinates, unlike s.Tap, which takes
// board coordinates. The two frames afterwards let the press take effect before the caller looks.
// A missing widget is a fatal failure, but it leaves only this helper: the calling test goes on.
void Press(GameSession& s, const std::string& name) {
  engine::WidgetInfo w;
  ASSERT_TRUE(engine::FindWidget(s.Engine(), name, w)) << name;
  s.TapScreen(w.rect.Center());
  s.RunFrames(2);
}

// Each call parses a fresh snapshot of the state, so a value kept from an earlier call does not
// follow later frames and has to be fetched again.
Json Editor(GameSession& s) { return Json::parse(s.StateJson())["editor"]; }

// A reference to the workspace's live level, not a copy. Tests that compare with an earlier board
// first store it in an EditorLevel of their own.
const EditorLevel& Board() { return EditorWorkspace::Current().board.Level(); }

/// A checker that answers at once: every board with three or more pegs is solvable.
EditorVerdict ThreeOrMore(const EditorLevel& level, const std::atomic<bool>*) {
  EditorVerdict v;
  v.kind = level.pegs.size() >= 3 ? EditorVerdict::Kind::Solvable : EditorVerdict::Kind::NoSolution;
  // Par and difficulty are filled in for both kinds of verdict. A two-peg board must still report
  // a null par, so the null cannot come from a missing number here.
  v.par = 12.5f;
  v.difficulty = 2;
  return v;
}

}  // namespace

TEST(EditorScreen, TapsPlacePegsOnTheGridAndADragMovesOneAsOneUndoStep) {
  GameSession s(EditorOptions(FreshDataDir("editor_taps")));
  ASSERT_TRUE(ReachEditor(s));
  s.Tap({0.1f, 2.05f});
  s.Tap({1.4f, -1.1f});
  s.Tap({-1.6f, -0.9f});
  s.RunFrames(2);
  ASSERT_EQ(Board().pegs.size(), 3u);
  // Peg coordinates are whole grid steps of a quarter unit: the tap at (0.1, 2.05) snaps to (0,
  // 2), which is stored as (0, 8).
  EXPECT_EQ(Board().pegs[0].x, 0);
  EXPECT_EQ(Board().pegs[0].y, 8);
  EXPECT_EQ(Board().first, 0);
  EXPECT_EQ(Board().pegs[2].y, Board().pegs[1].y);  // joined the row of B
  size_t steps = EditorWorkspace::Current().board.UndoCount();
  // The drag starts at (1.5, -1), where the tap at (1.4, -1.1) snapped the second peg. It passes
  // one point on the way and ends at (2, -3), stored as (8, -12).
  s.Drag({{1.5f, -1}, {1.5f, -2}, {2, -3}}, 0.1f);
  s.RunFrames(2);
  EXPECT_EQ(Board().pegs[1].x, 8);
  EXPECT_EQ(Board().pegs[1].y, -12);
  EXPECT_EQ(EditorWorkspace::Current().board.UndoCount(), steps + 1);
  Press(s, "Undo");
  // One undo goes back to the row where the drag began, -4, and not to -8, the row of the point
  // passed on the way.
  EXPECT_EQ(Board().pegs[1].y, -4);
  Press(s, "Redo");
  EXPECT_EQ(Board().pegs[1].y, -12);
  // The keys: Ctrl+Z and Ctrl+Y.
  s.Key("Left Ctrl", true);
  s.TapKey("Z");
  EXPECT_EQ(Board().pegs[1].y, -4);
  s.TapKey("Y");
  s.Key("Left Ctrl", false);
  // A frame with Ctrl released has to pass before the plain Z below, or that press could still
  // count as an undo.
  s.RunFrame();
  EXPECT_EQ(Board().pegs[1].y, -12);
  s.TapKey("Z");  // without Ctrl: nothing
  EXPECT_EQ(Board().pegs[1].y, -12);
  Json e = Editor(s);
  // The state file speaks in board units, not grid steps: 8 quarter steps are 2.0.
  EXPECT_EQ(e["circles"][1]["x"], 2.0);
  // The two undos and two redos since the drag cancel out, so the count is one above the value
  // taken before it and nothing is left to redo.
  EXPECT_EQ(e["undo"], steps + 1);
  EXPECT_EQ(e["redo"], 0);
}

TEST(EditorScreen, ToolsMarkPegsDrawWallsAndErase) {
  GameSession s(EditorOptions(FreshDataDir("editor_tools")));
  ASSERT_TRUE(ReachEditor(s));
  // No tool is pressed first, so the editor starts in the one that places pegs. Order fixes index
  // and letter: 0 is A at the top, 1 is B on the right, 2 is C on the left.
  for (engine::Vec2 p : {engine::Vec2{0, 2}, engine::Vec2{1.5f, -1}, engine::Vec2{-1.5f, -1}}) s.Tap(p);
  Press(s, "ToolFirst");
  s.Tap({1.5f, -1});
  Press(s, "ToolSolid");
  s.Tap({-1.5f, -1});
  Press(s, "ToolPair");
  // Pairing takes two taps, one on each peg. The level stores the pair as indices {0, 1}, while
  // the state file lists the partner's letter, "B", under the first circle.
  s.Tap({0, 2});
  s.Tap({1.5f, -1});
  Press(s, "ToolWall");
  s.Drag({{-1, 0.5f}, {1, 0.5f}}, 0.1f);
  s.RunFrames(2);
  EXPECT_EQ(Board().first, 1);
  EXPECT_TRUE(Board().pegs[2].solid);
  EXPECT_EQ(Board().siblings, (std::vector<std::pair<int, int>>{{0, 1}}));
  ASSERT_EQ(Board().walls.size(), 1u);
  Json e = Editor(s);
  EXPECT_EQ(e["tool"], "Wall");
  EXPECT_EQ(e["walls"][0]["from"], Json::parse("[-1.0, 0.5]"));
  EXPECT_EQ(e["circles"][0]["siblings"], Json::parse("[\"B\"]"));
  Press(s, "ToolErase");
  // This is the middle of the wall, away from both ends, so the eraser has to hit the line itself.
  // The next tap removes peg A.
  s.Tap({0, 0.5f});
  s.Tap({0, 2});
  s.RunFrames(2);
  EXPECT_TRUE(Board().walls.empty());
  EXPECT_EQ(Board().pegs.size(), 2u);
  EXPECT_EQ(Board().first, 0);  // B, now the first of the two left
  // The pair named the erased peg and has to go with it. Left as {0, 1}, it would now tie together
  // the two pegs that remain.
  EXPECT_TRUE(Board().siblings.empty());
}

TEST(EditorScreen, TheVerdictIsNullWhileCheckingThenComesWithParAndDifficulty) {
  GameSession s(EditorOptions(FreshDataDir("editor_verdict")));
  // The check is a static hook. It is replaced before the editor is reached, so the verdicts below
  // depend only on the number of pegs.
  EditorScreen::Check = ThreeOrMore;
  ASSERT_TRUE(ReachEditor(s));
  s.Tap({0, 2});
  s.Tap({1.5f, -1});
  s.RunFrames(3);
  EXPECT_EQ(Editor(s)["solvable"], false);
  EXPECT_TRUE(Editor(s)["par"].is_null());
  // The change's own frame has no answer yet: it comes between two frames.
  s.Touch(GameSession::Phase::Down, {-1.5f, -1});
  // Press and release are driven by hand, one frame each, so that the test can stop on the very
  // frame in which the third peg changes the board.
  s.RunFrame();
  s.Touch(GameSession::Phase::Up, {-1.5f, -1});
  s.RunFrame();
  Json e = Editor(s);
  EXPECT_TRUE(e["solvable"].is_null());
  s.RunFrame();
  e = Editor(s);
  EXPECT_EQ(e["solvable"], true);
  EXPECT_EQ(e["par"], 12.5);
  EXPECT_EQ(e["difficulty"], 2.0);
  // These are the names that readers of the state file rely on; renaming or dropping one fails
  // here.
  for (const char* key : {"circles", "walls", "solvable", "par", "difficulty", "code", "message", "undo", "redo"})
    EXPECT_TRUE(e.contains(key)) << key;
  EditorLevel decoded;
  std::string error;
  // The code in the state has to decode to exactly the level on the board, which checks both the
  // encoding and that the code follows the latest edit.
  ASSERT_TRUE(DecodeShareCode(e["code"].get<std::string>(), decoded, error)) << error;
  EXPECT_EQ(decoded, Board());
}

TEST(EditorScreen, ARefusedBoardSaysWhyBesideThePieceAtFault) {
  GameSession s(EditorOptions(FreshDataDir("editor_refusal")));
  ASSERT_TRUE(ReachEditor(s));
  s.Tap({0, 2});
  s.Tap({0, -2});
  // B is at (0, -2), so the centres are about 0.9 apart: the root of 0.5 squared plus 0.75
  // squared. That is close enough to count as an overlap.
  s.Tap({0.5f, -1.25f});  // overlaps B
  s.RunFrames(3);
  Json e = Editor(s);
  EXPECT_EQ(e["solvable"], false);
  EXPECT_EQ(e["message"], "C overlaps B: move it or pair them");
  // The pointer is kept and read again at the end of the test, where the same note has to be
  // hidden, not destroyed.
  engine::SceneObject* note = EditorScreen::Instance->parts.faultNote.get();
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->ActiveSelf());
  EXPECT_NEAR(note->Position().x, 0.5f, 0.01f);
  EXPECT_GT(note->Position().y, -1.25f);
  // Off the screen's side: the checker's view rule, aimed at that peg.
  Press(s, "Undo");
  // Undo removed the third peg, so the new one takes the letter C again and the message names it
  // so.
  s.Tap({2.5f, 0});
  s.RunFrames(3);
  EXPECT_EQ(Editor(s)["message"], "C is too close to the screen's edge");
  // The editor goes on working.
  Press(s, "Undo");
  s.RunFrames(3);
  EXPECT_EQ(Board().pegs.size(), 2u);
  EXPECT_FALSE(note->ActiveSelf());
}

TEST(EditorScreen, APlayTestPlaysTheBoardAndComesBackWithNothingLostOrCounted) {
  GameSession s(EditorOptions(FreshDataDir("editor_playtest")));
  ASSERT_TRUE(ReachEditor(s));
  for (engine::Vec2 p : {engine::Vec2{0, 2}, engine::Vec2{1.5f, -1}, engine::Vec2{-1.5f, -1}}) s.Tap(p);
  s.RunFrames(3);
  // This has to be a copy: Board() refers to the live level, and comparing that with itself later
  // would prove nothing.
  EditorLevel before = Board();
  size_t undo = EditorWorkspace::Current().board.UndoCount();
  Press(s, "Test");
  ASSERT_TRUE(s.RunUntil([&] { return s.GetPointer() && s.GetPointer()->AllCircles.size() == 3; }, 120));
  // The editor's screen is gone during the play-test. The board and its undo history survive
  // because they belong to the workspace.
  EXPECT_FALSE(EditorScreen::Instance);
  // Back by the button...
  Press(s, "EditorReturn");
  ASSERT_TRUE(ReachEditor(s));
  EXPECT_EQ(Board(), before);
  EXPECT_EQ(EditorWorkspace::Current().board.UndoCount(), undo);
  // ... and by winning: key S, then the tap that moves on.
  Press(s, "Test");
  // Having the circles is not enough here: the winning key is sent only once the game reports
  // itself ready.
  ASSERT_TRUE(s.RunUntil([&] { return s.GetPointer() && s.GetPointer()->IsGameReady; }, 120));
  s.RunFrames(30);
  s.TapKey("S");
  ASSERT_TRUE(s.RunUntil([&] { return s.GetPointer() && s.GetPointer()->GameWon; }, 300));
  s.RunFrames(30);
  s.Tap({2, -4});
  ASSERT_TRUE(ReachEditor(s));
  EXPECT_EQ(Board(), before);
  // The store was fresh, so zero in both keys means that winning a play-test counts neither as a
  // completed level nor as the last one played.
  EXPECT_EQ(s.State().Key("Levels_Completed"), 0);
  EXPECT_EQ(s.State().Key("LastPlayedLevel"), 0);
}

TEST(EditorScreen, SaveShareAndPasteKeepTheBoardAndSayWhatWentWrong) {
  std::string dir = FreshDataDir("editor_share");
  GameSession s(EditorOptions(dir));
  ASSERT_TRUE(ReachEditor(s));
  for (engine::Vec2 p : {engine::Vec2{0, 2}, engine::Vec2{1.5f, -1}, engine::Vec2{-1.5f, -1}}) s.Tap(p);
  Press(s, "Save");
  EXPECT_TRUE(std::filesystem::exists(dir + "/levels/my_level.json"));
  EXPECT_EQ(Editor(s)["saved"], "my_level");
  Press(s, "Share");
  std::string code = engine::Clipboard::Get();
  EXPECT_EQ(code, Editor(s)["code"]);
  Press(s, "ShareClose");
  EditorLevel shared = Board();
  // A damaged code: a message, and the board as it was.
  engine::Clipboard::Set(code.substr(0, code.size() - 4));
  Press(s, "PasteCode");
  EXPECT_NE(Editor(s)["message"].get<std::string>().find("cut short"), std::string::npos);
  EXPECT_EQ(Board(), shared);
  // Another board's code opens it; undo brings this one back.
  EditorBoard other;
  other.AddPeg({0, 0});
  other.AddPeg({0, 3});
  engine::Clipboard::Set(EncodeShareCode(other.Level()));
  Press(s, "PasteCode");
  EXPECT_EQ(Board(), other.Level());
  // A paste replaces the whole level as a single undo step, so one press is enough to bring back
  // all three pegs.
  Press(s, "Undo");
  EXPECT_EQ(Board(), shared);
}

TEST(EditorScreen, TheMainMenusCreateAndDailyButtonsOpenTheEditorAndTodaysLevel) {
  GameSessionOptions o = Options(FreshDataDir("editor_menu"), Levels(3));
  o.startScene = GameSceneNames::kMainMenu;
  GameSession s(o);
  ASSERT_TRUE(s.RunUntil([] { return MainMenuController::Instance != nullptr; }, 120));
  s.RunFrames(30);
  Press(s, "Create");
  ASSERT_TRUE(ReachEditor(s));
  EXPECT_TRUE(Json::parse(s.StateJson())["menuState"].is_null());
  // Back to the menu, then today's level and back again.
  Press(s, "EditorBack");
  ASSERT_TRUE(s.RunUntil([] { return MainMenuController::Instance && !EditorScreen::Instance; }, 120));
  s.RunFrames(30);
  Press(s, "Daily");
  // Only a lower bound is set on the circles; the scene name checked next is what tells this board
  // from the others.
  ASSERT_TRUE(s.RunUntil([&] { return s.GetPointer() && s.GetPointer()->AllCircles.size() >= 4; }, 120));
  EXPECT_EQ(B::Instance->CurrentLevel()->Name(), MainMenuController::kDailySceneName);
  Press(s, "DailyBack");
  EXPECT_TRUE(s.RunUntil([] { return MainMenuController::Instance && B::Instance->CurrentLevel() &&
                                     B::Instance->CurrentLevel()->Name() == GameSceneNames::kMainMenu; }, 120));
}

TEST(EditorScreen, ALevelLinkPlaysItsBoardAndABadOneOpensTheEditorSayingWhy) {
  // The code is the value of the parameter named exactly "level", wherever it stands among those
  // joined by "&". A longer name such as "levels" does not match, and a link without the parameter
  // gives an empty string.
  EXPECT_EQ(LevelCodeOfLink("#level=abc"), "abc");
  EXPECT_EQ(LevelCodeOfLink("#x=1&level=abc&y=2"), "abc");
  EXPECT_EQ(LevelCodeOfLink("#levels=abc"), "");
  EXPECT_EQ(LevelCodeOfLink(""), "");
  EditorBoard b;
  for (engine::Vec2 p : {engine::Vec2{0, 2}, engine::Vec2{1.5f, -1}, engine::Vec2{-1.5f, -1}}) b.AddPeg(p);
  {
    // The braces end this session before the second one is made. The last check of the test also
    // needs the second session to start with an empty board instead of the one opened here.
    GameSessionOptions o = Options(FreshDataDir("editor_link"), Levels(3));
    o.levelCode = LevelCodeOfLink("#level=" + EncodeShareCode(b.Level()));
    GameSession s(o);
    ASSERT_TRUE(s.RunUntil([&] { return s.GetPointer() && s.GetPointer()->AllCircles.size() == 3; }, 120));
    // A linked level runs in the same scene as a play-test, so the same return button leads to the
    // editor with the board in it.
    EXPECT_EQ(B::Instance->CurrentLevel()->Name(), EditorScreen::kTestSceneName);
    Press(s, "EditorReturn");
    ASSERT_TRUE(ReachEditor(s));
    EXPECT_EQ(Board(), b.Level());
  }
  GameSessionOptions o = Options(FreshDataDir("editor_badlink"), Levels(3));
  o.levelCode = "not-a-code";
  GameSession s(o);
  ASSERT_TRUE(ReachEditor(s));
  EXPECT_EQ(Editor(s)["message"], "The link's level did not open: this is not a level code");
  EXPECT_TRUE(Board().pegs.empty());
}

namespace {

/// From the editor: back to the menu, onto the level panel and its last page ("My levels").
void ToMyLevels(GameSession& s) {
  // A caller coming from a saved level has already pressed its own back button, so the editor's
  // button is pressed only when the editor is open.
  if (EditorScreen::Instance) Press(s, "EditorBack");
  ASSERT_TRUE(s.RunUntil([] { return MainMenuController::Instance && !EditorScreen::Instance &&
                                     LevelSelectController::Instance &&
                                     LevelSelectController::Instance->LevelSelectBlueprints.size() == 2; }, 120));
  s.RunFrames(30);
  Press(s, "LevelMenu");
  s.RunSeconds(0.5f);
  // The wait above asked for two pages, so index 1 is the last. With enough shipped levels to fill
  // another page, both numbers would have to change.
  LevelSelectController::ShowPage(1);
  s.RunSeconds(1);
}

}  // namespace

TEST(EditorScreen, SavedLevelsAreOnMyLevelsToPlayEditAndDeleteAfterAsking) {
  std::string dir = FreshDataDir("editor_mylevels");
  GameSession s(EditorOptions(dir));
  ASSERT_TRUE(ReachEditor(s));
  for (engine::Vec2 p : {engine::Vec2{0, 2}, engine::Vec2{1.5f, -1}, engine::Vec2{-1.5f, -1}}) s.Tap(p);
  Press(s, "Save");
  EditorLevel saved = Board();
  // A new board in the editor, so opening the saved one shows.
  EditorWorkspace::Current().board.Reset();
  ToMyLevels(s);
  engine::WidgetInfo name;
  ASSERT_TRUE(engine::FindWidget(s.Engine(), "MyLevelName1", name));
  EXPECT_EQ(name.text, "My level");

  Press(s, "MyPlay1");
  ASSERT_TRUE(s.RunUntil([&] { return s.GetPointer() && s.GetPointer()->AllCircles.size() == 3; }, 120));
  EXPECT_EQ(B::Instance->CurrentLevel()->Name(), MyLevelsPage::kPlaySceneName);
  Press(s, "MyLevelBack");
  ToMyLevels(s);

  Press(s, "MyEdit1");
  ASSERT_TRUE(ReachEditor(s));
  EXPECT_EQ(Board(), saved);
  // Opening a saved level for editing also restores the name it is saved under, not just its pegs.
  EXPECT_EQ(Editor(s)["saved"], "my_level");
  ToMyLevels(s);

  Press(s, "MyDelete1");
  // Answering no must leave the file in place; only the second round, answered yes, removes it.
  Press(s, "MyDeleteNo");
  EXPECT_TRUE(std::filesystem::exists(dir + "/levels/my_level.json"));
  Press(s, "MyDelete1");
  engine::WidgetInfo question;
  ASSERT_TRUE(engine::FindWidget(s.Engine(), "MyDeleteQuestion", question));
  EXPECT_NE(question.text.find("My level"), std::string::npos);
  Press(s, "MyDeleteYes");
  EXPECT_FALSE(std::filesystem::exists(dir + "/levels/my_level.json"));
  engine::WidgetInfo empty;
  EXPECT_TRUE(engine::FindWidget(s.Engine(), "MyLevelsEmpty", empty));
}
