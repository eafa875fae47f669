/*
 * Checks how the engine loads, unloads and replaces scenes, and which scene is active afterwards.
 * The fixture registers scene builders; a built scene gets one root object with a recorder, so its
 * creation and destruction show up in the call list, while a listener logs loads with their mode.
 * LoadSceneNow acts during the call, whereas LoadScene and UnloadSceneAsync return an operation
 * and finish at the end of the next frame that runs. Tests therefore make a request, check what is
 * still unchanged, run a frame and look again.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

// Supplies the second word of the load log, as in "Main single".
const char* ModeName(LoadSceneMode m) { return m == LoadSceneMode::Single ? "single" : "additive"; }

// Scenes 0..2 plus a scene known by name only. Each builder makes one object
// named after its scene with a recorder tagged the same.
struct SceneLists : EngineTest {
  // One entry per load notification, in the order they arrive.
  Calls loaded;
  void SetUp() override {
    auto build = [this](Engine& e, Scene& s) {
      // Naming the scene matters: without it the object would go to the active scene, which need
      // not be the one being built.
      auto* o = e.CreateObject(s.Name() + "Root", &s);
      AddRecorder(o, s.Name());
    };
    // The order of the Add calls gives the numbers: Main is 0, Ui is 1 and Level is 2. Menu gets
    // none and reports -1.
    engine.Scenes().Add("Main", build);
    engine.Scenes().Add("Ui", build);
    engine.Scenes().Add("Level", build);
    engine.Scenes().AddNamed("Menu", build);
    engine.SceneLoaded.Add(
        [this](Scene* s, LoadSceneMode m) { loaded.push_back(s->Name() + " " + ModeName(m)); });
  }
  std::vector<std::string> LoadedNames() {
    std::vector<std::string> out;
    for (auto* s : engine.LoadedScenes()) out.push_back(s->Name());
    return out;
  }
  static bool Done(const AsyncOp& op) { return op->isDone; }
};

// Waits for an operation inside a routine, as game code does.
struct OpWaiter : Component {
  // Has to be set before the first frame that polls the condition, since the condition
  // dereferences it.
  AsyncOp op;
  // Stays -1 until the routine has seen the operation finish.
  long long doneFrame = -1;
  Routine AwaitOp() {
    co_await Wait::Until([this] { return op->isDone; });
    doneFrame = GetEngine().FrameCount();
  }
};

}  // namespace

TEST_F(SceneLists, ListKnowsNumbersAndNames) {
  auto& list = engine.Scenes();
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.NameOf(2), "Level");
  // One past the last number yields an empty name instead of failing.
  EXPECT_EQ(list.NameOf(3), "");
  EXPECT_EQ(list.NumberOf("Ui"), 1);
  // A scene registered by name only is known to the list but has no number, and it is left out of
  // the count.
  EXPECT_EQ(list.NumberOf("Menu"), -1);
  EXPECT_TRUE(list.HasName("Menu"));
  EXPECT_FALSE(list.HasName("Nowhere"));
}

TEST_F(SceneLists, AdditiveLoadsKeepTheFirstSceneActive) {
  Scene* main = engine.LoadSceneNow(0, LoadSceneMode::Single);
  ASSERT_NE(main, nullptr);
  AsyncOp ui = engine.LoadScene(1, LoadSceneMode::Additive);
  AsyncOp level = engine.LoadScene(2, LoadSceneMode::Additive);
  EXPECT_FALSE(ui->isDone);
  EXPECT_EQ(engine.SceneByNumber(1), nullptr);  // loads wait for the end of the frame
  // Both queued loads complete in this single frame, in the order they were requested.
  engine.RunFrame(kFrame);
  EXPECT_TRUE(ui->isDone);
  EXPECT_TRUE(level->isDone);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main", "Ui", "Level"}));
  // The scene loaded first keeps the active role through additive loads.
  EXPECT_EQ(engine.ActiveScene(), main);
  EXPECT_EQ(loaded, (Calls{"Main single", "Ui additive", "Level additive"}));
  Scene* lvl = engine.SceneByNumber(2);
  ASSERT_NE(lvl, nullptr);
  EXPECT_EQ(lvl->BuildIndex(), 2);
  EXPECT_EQ(lvl->Name(), "Level");
  EXPECT_TRUE(lvl->IsLoaded());
  EXPECT_EQ(lvl->RootObjects().at(0)->Name(), "LevelRoot");
  // Scene objects were created before the notification went out.
  EXPECT_EQ(Only(calls, "Level:"), (Calls{"Level:Create", "Level:Enable"}));
}

// Objects marked as kept must survive a single-mode load that removes both scenes loaded so far.
// The mark is put on a child, yet the root moves with it, so the pair stays linked.
TEST_F(SceneLists, SingleLoadReplacesEverySceneButKeptObjects) {
  engine.LoadSceneNow(0, LoadSceneMode::Single);
  engine.LoadSceneNow(1, LoadSceneMode::Additive);
  SceneObject* keeper = engine.CreateObject("Keeper", engine.SceneByNumber(1));
  auto* keptChild = engine.CreateObject("KeptChild", engine.SceneByNumber(1));
  keptChild->SetParent(keeper);
  AddRecorder(keptChild, "kept");
  engine.DontDestroyOnLoad(keptChild);  // the whole tree goes with its root
  // Taken before the load, so that it can report afterwards that the object is gone.
  Ref<SceneObject> uiRoot(engine.Find("UiRoot"));

  engine.LoadScene(2, LoadSceneMode::Single);
  engine.RunFrame(kFrame);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level"}));
  EXPECT_EQ(engine.ActiveScene(), engine.SceneByNumber(2));
  EXPECT_FALSE(uiRoot);
  EXPECT_EQ(CountOf(calls, "Main:Destroy"), 1);
  EXPECT_EQ(CountOf(calls, "Ui:Destroy"), 1);
  EXPECT_EQ(engine.Find("Keeper"), keeper);
  EXPECT_EQ(keeper->FindChild("KeptChild"), keptChild);
  EXPECT_EQ(CountOf(calls, "kept:Destroy"), 0);
  // Kept objects live in a scene of their own, which LoadedNames does not list, so they do not
  // move into the new scene.
  EXPECT_NE(keeper->GetScene(), engine.SceneByNumber(2));

  // Kept objects go on running.
  calls.clear();
  engine.RunFrame(kFrame);
  EXPECT_EQ(CountOf(calls, "kept:Update"), 1);
}

TEST_F(SceneLists, NamedScenesLoadOutsideTheNumbers) {
  engine.LoadSceneNow(0, LoadSceneMode::Single);
  AsyncOp op = engine.LoadScene("Menu", LoadSceneMode::Additive);
  engine.RunFrame(kFrame);
  EXPECT_TRUE(op->isDone);
  Scene* menu = engine.SceneByName("Menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->BuildIndex(), -1);
  // Menu is loaded and reports -1, but looking up -1 must not find it; that number means "no
  // number" and is no key.
  EXPECT_EQ(engine.SceneByNumber(-1), nullptr);
  // A numbered scene can be loaded by its name too.
  Scene* ui = engine.LoadSceneNow("Ui", LoadSceneMode::Additive);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->BuildIndex(), 1);
  EXPECT_EQ(loaded, (Calls{"Main single", "Menu additive", "Ui additive"}));
}

// A failed request must leave the loaded scenes alone, even in single mode, where a successful
// load would have removed Main. The operations come back already done, so a routine waiting on one
// does not hang.
TEST_F(SceneLists, UnknownScenesLogAnErrorAndLoadNothing) {
  // The log is shared beyond this test, so the exact counts below need an empty start.
  Log::Clear();
  engine.LoadSceneNow(0, LoadSceneMode::Single);
  AsyncOp byNumber = engine.LoadScene(7, LoadSceneMode::Single);
  AsyncOp byName = engine.LoadScene("Nowhere", LoadSceneMode::Additive);
  EXPECT_TRUE(byNumber->isDone);
  EXPECT_TRUE(byName->isDone);
  EXPECT_EQ(engine.LoadSceneNow(-1, LoadSceneMode::Additive), nullptr);
  EXPECT_EQ(engine.LoadSceneNow("Nowhere", LoadSceneMode::Single), nullptr);
  engine.RunFrame(kFrame);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main"}));
  EXPECT_EQ(Log::Count(LogLevel::Error, "Scene 7 is not in the scene list"), 1);
  // Two, because the queued request and the immediate one each log an error.
  EXPECT_EQ(Log::Count(LogLevel::Error, "Scene 'Nowhere' is not in the scene list"), 2);
}

TEST_F(SceneLists, AsyncUnloadFinishesAtTheEndOfTheFrame) {
  engine.LoadSceneNow(0, LoadSceneMode::Single);
  Scene* level = engine.LoadSceneNow(2, LoadSceneMode::Additive);
  Ref<SceneObject> root(level->RootObjects().at(0));
  // The waiter belongs to scene 0, so that it outlives the unload it is waiting for.
  auto* waiter = engine.CreateObject("Waiter", engine.SceneByNumber(0))->AddComponent<OpWaiter>();
  engine.RunFrame(kFrame);

  AsyncOp op = engine.UnloadSceneAsync(level);
  waiter->op = op;
  waiter->StartRoutine(waiter->AwaitOp());
  EXPECT_FALSE(op->isDone);
  EXPECT_TRUE(root);
  // The scene disappears from the lookup as soon as the unload is requested, although its objects
  // live until the end of the frame.
  EXPECT_EQ(engine.SceneByNumber(2), nullptr);  // on its way out
  // Asking twice changes nothing.
  EXPECT_TRUE(engine.UnloadSceneAsync(level)->isDone);

  engine.RunFrame(kFrame);  // frame 2: the unload runs at its end
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_FALSE(root);
  EXPECT_EQ(CountOf(calls, "Level:Destroy"), 1);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main"}));
  // Routine conditions are polled before the unload at the end of frame 2, so the waiter notices
  // it only in frame 3.
  EXPECT_EQ(waiter->doneFrame, -1);
  engine.RunFrame(kFrame);
  EXPECT_EQ(waiter->doneFrame, 3);
}

// Loading the same scene twice gives two instances that share number 2. The unload goes by
// pointer, so only the second one and its root object may disappear.
TEST_F(SceneLists, UnloadingOneOfTwoInstancesLeavesTheOther) {
  engine.LoadSceneNow(0, LoadSceneMode::Single);
  Scene* first = engine.LoadSceneNow(2, LoadSceneMode::Additive);
  Scene* second = engine.LoadSceneNow(2, LoadSceneMode::Additive);
  ASSERT_NE(first, second);
  Ref<SceneObject> firstRoot(first->RootObjects().at(0));
  Ref<SceneObject> secondRoot(second->RootObjects().at(0));
  Ref<Scene> firstRef(first), secondRef(second);

  engine.UnloadSceneAsync(second);
  engine.RunFrame(kFrame);
  EXPECT_TRUE(firstRef);
  EXPECT_FALSE(secondRef);
  EXPECT_TRUE(firstRoot);
  EXPECT_FALSE(secondRoot);
  // Looking up the shared number still has to find the instance that is left.
  EXPECT_EQ(engine.SceneByNumber(2), first);
  EXPECT_EQ(CountOf(calls, "Level:Destroy"), 1);
}

TEST_F(SceneLists, ActiveSceneRules) {
  Scene* main = engine.LoadSceneNow(0, LoadSceneMode::Single);
  Scene* ui = engine.LoadSceneNow(1, LoadSceneMode::Additive);
  EXPECT_EQ(engine.ActiveScene(), main);
  // An object created without a scene goes to the active one, which makes it a second check on the
  // active role.
  EXPECT_EQ(engine.CreateObject("InMain")->GetScene(), main);

  engine.SetActiveScene(ui);
  EXPECT_EQ(engine.ActiveScene(), ui);
  EXPECT_EQ(engine.CreateObject("InUi")->GetScene(), ui);
  // Passing null is ignored and the current active scene stays.
  engine.SetActiveScene(nullptr);
  EXPECT_EQ(engine.ActiveScene(), ui);

  // Unloading the active scene hands the role to another loaded scene.
  engine.UnloadSceneAsync(ui);
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.ActiveScene(), main);

  // The kept-objects scene never becomes active by itself.
  engine.DontDestroyOnLoad(engine.Find("InMain"));
  engine.LoadScene(2, LoadSceneMode::Single);
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.ActiveScene(), engine.SceneByNumber(2));
  engine.UnloadSceneAsync(engine.SceneByNumber(2));
  engine.RunFrame(kFrame);
  EXPECT_TRUE(engine.LoadedScenes().empty());
  // No loaded scene is left at this point, so even an additive load takes the active role.
  engine.LoadSceneNow(1, LoadSceneMode::Additive);
  EXPECT_EQ(engine.ActiveScene(), engine.SceneByNumber(1));
}

TEST_F(SceneLists, MoveObjectToSceneTakesItsChildren) {
  Scene* main = engine.LoadSceneNow(0, LoadSceneMode::Single);
  Scene* level = engine.LoadSceneNow(2, LoadSceneMode::Additive);
  auto* pointer = engine.CreateObject("Pointer", main);
  auto* end = engine.CreateObject("End", main);
  end->SetParent(pointer);
  AddRecorder(end, "end");
  engine.MoveObjectToScene(pointer, level);
  EXPECT_EQ(pointer->GetScene(), level);
  EXPECT_EQ(end->GetScene(), level);
  EXPECT_EQ(end->Parent(), pointer);
  // Unloading the target scene shows that the child really moved: if it still belonged to Main,
  // its recorder would not hear Destroy.
  engine.UnloadSceneAsync(level);
  engine.RunFrame(kFrame);
  EXPECT_EQ(CountOf(calls, "end:Destroy"), 1);
  EXPECT_EQ(engine.Find("Pointer"), nullptr);
}

TEST_F(SceneLists, LoadNowDuringAFrameDoesNotUnloadTheNewScene) {
  // An unload queued for a scene that a single-mode load then removes must not
  // hit the scene made in its place.
  engine.LoadSceneNow(0, LoadSceneMode::Single);
  Scene* ui = engine.LoadSceneNow(1, LoadSceneMode::Additive);
  AsyncOp op = engine.UnloadSceneAsync(ui);
  // Removes the Ui scene while its unload is still queued. The new scene may be given the same
  // memory, so a plain pointer comparison could mistake it for the old one.
  Scene* level = engine.LoadSceneNow(2, LoadSceneMode::Single);
  Ref<Scene> levelRef(level);
  engine.RunFrame(kFrame);
  // The scene was removed by other means, but the operation must still complete for anyone waiting
  // on it.
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(levelRef);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level"}));
}

TEST_F(SceneLists, SceneLoadedCallbackMayLoadAnotherScene) {
  engine.SceneLoaded.Add([this](Scene* s, LoadSceneMode) {
    // The check on the name ends the chain: the notification for Ui does not ask for another load.
    // The request is queued, so it runs at the end of the next frame.
    if (s->Name() == "Main") engine.LoadScene(1, LoadSceneMode::Additive);
  });
  engine.LoadSceneNow(0, LoadSceneMode::Single);
  engine.RunFrame(kFrame);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Main", "Ui"}));
}

TEST_F(SceneLists, RoutineWhoseSceneIsReplacedMidStepStaysSafe) {
  // A routine that swaps its own scene away keeps running to its next wait on
  // a dead component; the engine must drop it without touching freed memory.
  struct Swapper : Component {
    bool swapped = false;
    Routine Run() {
      co_await Wait::NextFrame();
      Engine& e = GetEngine();
      // From here to the next wait the body may use only what is in its own coroutine frame;
      // touching a member would read freed memory.
      e.LoadSceneNow(2, LoadSceneMode::Single);  // frees this component
      co_await Wait::NextFrame();
      swapped = true;  // never reached
    }
  };
  Scene* ui = engine.LoadSceneNow(1, LoadSceneMode::Single);
  auto* s = engine.CreateObject("Swapper", ui)->AddComponent<Swapper>();
  Ref<Swapper> ref(s);
  s->StartRoutine(s->Run());
  Frames(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level"}));
  // The routine was suspended again after its component had gone, so this confirms that the
  // scheduler did not keep it.
  EXPECT_EQ(engine.Routines().Count(), 0);
}
