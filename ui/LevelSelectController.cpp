/*
 * Builds the level pages of the main menu, moves them under the player's finger and turns a press
 * on a numbered button into a level load. Initiate asks for the page scenes and starts two
 * routines: one waits for the pages, numbers them and shows the start page, the other settles the
 * panel and moves the focus. OnUpdate drags the panel meanwhile. The two sides share the panel's
 * x, _panelSpeed, _inputTimer and _isSMoothingLevelSelect, by which a touch takes the panel from
 * the settle routine and later gives it back. Pages register themselves from their own OnCreate,
 * so the controller has to exist before their scenes load.
 */
#include "ui/LevelSelectController.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "flow/BaseSceneController.h"
#include "flow/GamePrefs.h"
#include "ui/InterfaceStyle.h"
#include "ui/MainMenuController.h"
#include "ui/MyLevelsPage.h"

using engine::SceneObject;

namespace {
// How far past the first or last page a drag may pull the panel: half a page.
constexpr float kOverscroll = LevelSelectController::kPageSpacing / 2;
}  // namespace

// ---------------------------------------------------------------- numbers

int LevelSelectController::PageCount(int levels) {
  // Rounds up: 12 levels give 23 / 12 = 1 page, 13 give 24 / 12 = 2. No levels would give 0, which
  // max raises to 1.
  return std::max(1, (levels + kButtonsPerPage - 1) / kButtonsPerPage);
}

std::string LevelSelectController::PageSceneName(int page) { return "LevelSelect_" + std::to_string(page); }

int LevelSelectController::NearestPage(float u) {
  int k = static_cast<int>(u / kPageSpacing);
  // At u = 700 the remainder is 220 and page 1 stays; at 730 it is 250 and page 2 wins. For a
  // negative u fmod is negative too, so nothing is added. The settle routine clamps the result.
  if (std::fmod(u, kPageSpacing) > kPageSpacing / 2) k += 1;
  return k;
}

// ---------------------------------------------------------------- controller

void LevelSelectController::OnCreate() {
  Instance = this;
  LevelSelectBlueprints.clear();
  _currentFocusIndex = 0;
  _inputTimer = 0;
  _panelSpeed = 0;
  _lastPanelPosition = PointerPosition();
  _canMove = false;
}

void LevelSelectController::OnDestroy() {
  // A newer controller may have registered over this one by now; its registration must stay.
  if (Instance.get() == this) Instance = nullptr;
  // The page scenes go with the menu that loaded them.
  for (auto& page : LevelSelectBlueprints)
    if (page && page->GetScene() && page->GetScene()->IsLoaded()) GetEngine().UnloadSceneAsync(page->GetScene());
  LevelSelectBlueprints.clear();
}

void LevelSelectController::Initiate(SceneObject* parent) {
  LevelSelectController* self = Instance.get();
  if (!self || !parent) return;
  self->_levelSelectPanel = parent;
  engine::Engine& e = self->GetEngine();
  self->_pagesExpected = PageCount(BaseSceneController::LastLevelIndex());
  for (int p = 1; p <= self->_pagesExpected; ++p) {
    std::string name = PageSceneName(p);
    if (e.Scenes().HasName(name)) e.LoadScene(name, engine::LoadSceneMode::Additive);
  }
  // The player's own levels after the shipped pages, when there are any.
  if (MyLevelsPage::HasLevels() && e.Scenes().HasName(MyLevelsPage::kSceneName))
    e.LoadScene(MyLevelsPage::kSceneName, engine::LoadSceneMode::Additive);
  self->StartRoutine(self->WaitForSceneLoad(engine::Ref<SceneObject>(parent)));
  // Runs from the start, before any page has registered: with an empty list it neither focuses nor
  // settles, it just waits for the next frame.
  self->StartRoutine(self->ControlLevelSelectPanels());
}

void LevelSelectController::EnablePanelMovement() {
  if (Instance) Instance->_canMove = true;
}

void LevelSelectController::DisablePanelMovement() {
  if (Instance) Instance->_canMove = false;
}

void LevelSelectController::AddBluePrint(LevelSelectBlueprint* page) {
  if (Instance && page) Instance->LevelSelectBlueprints.emplace_back(page);
}

void LevelSelectController::FocusLevelSelect(int index) {
  LevelSelectController* self = Instance.get();
  if (!self || index < 0 || index >= static_cast<int>(self->LevelSelectBlueprints.size())) return;
  // Called even when the index is unchanged: _currentFocusIndex starts at 0 although page 0 has
  // not been focused yet. Focus returns at once on a page that has the focus, so the settle
  // routine can call this on every pass.
  if (auto* page = self->LevelSelectBlueprints[index].get()) page->Focus();
  if (index != self->_currentFocusIndex) {
    int old = self->_currentFocusIndex;
    if (old >= 0 && old < static_cast<int>(self->LevelSelectBlueprints.size()))
      if (auto* page = self->LevelSelectBlueprints[old].get()) page->UnFocus();
    self->_currentFocusIndex = index;
  }
}

void LevelSelectController::ShowPage(int index) {
  LevelSelectController* self = Instance.get();
  if (!self) return;
  int pages = static_cast<int>(self->LevelSelectBlueprints.size());
  // With no pages yet the wish is kept in StartPage, which WaitForSceneLoad hands back here once
  // the pages are placed.
  if (pages == 0) {
    self->StartPage = index;
    return;
  }
  index = std::clamp(index, 0, pages - 1);
  // The panel moves opposite to the page: page 2 sits at x = 960 inside it, so the panel goes to
  // -960.
  self->SetPanelX(-kPageSpacing * static_cast<float>(index));
  self->_panelSpeed = 0;
  self->_isSMoothingLevelSelect = false;
  FocusLevelSelect(index);
}

float LevelSelectController::PanelX() const {
  auto* r = _levelSelectPanel ? _levelSelectPanel->GetComponent<engine::RectTransform>() : nullptr;
  return r ? r->anchoredPosition.x : 0;
}

void LevelSelectController::SetPanelX(float x) {
  if (auto* r = _levelSelectPanel ? _levelSelectPanel->GetComponent<engine::RectTransform>() : nullptr)
    r->anchoredPosition.x = x;
}

float LevelSelectController::ReferencePerPixel() const {
  // The panel is one page wide; its drawn width says how large a reference pixel is.
  auto* r = _levelSelectPanel ? _levelSelectPanel->GetComponent<engine::RectTransform>() : nullptr;
  float w = r ? r->ScreenRect().w : 0;
  // A panel drawn 540 pixels wide gives 2 reference pixels per screen pixel. A width of 1 or less,
  // as without a panel, gives 1 instead of a division by zero.
  return w > 1 ? kReferencePageWidth / w : 1;
}

engine::Vec2 LevelSelectController::PointerPosition() const {
  if (engine::Input::TouchCount() > 0) return engine::Input::GetTouch(0).position;
  return engine::Input::MousePosition();
}

bool LevelSelectController::InputHeld() const {
  return engine::Input::TouchCount() > 0 || engine::Input::GetMouseButton(0);
}

void LevelSelectController::LetOnlyButtonsInViewTakeTouches() {
  SceneObject* viewport = _levelSelectPanel ? _levelSelectPanel->Parent() : nullptr;
  auto* vr = viewport ? viewport->GetComponent<engine::RectTransform>() : nullptr;
  if (!vr) return;
  engine::Rect view = vr->ScreenRect();
  bool viewShown = viewport->ActiveInHierarchy();
  for (auto& page : LevelSelectBlueprints) {
    if (!page) continue;
    for (auto& b : page->LevelButtons) {
      auto* look = b ? b->GetComponent<engine::UIImage>() : nullptr;
      auto* r = b ? b->GetComponent<engine::RectTransform>() : nullptr;
      if (!look || !r) continue;
      // The button's centre decides, so one cut by the viewport's edge still takes touches while
      // its centre is inside.
      look->raycastTarget =
          viewShown && look->EffectiveAlpha() >= kMinTouchAlpha && view.Contains(r->ScreenRect().Center());
    }
  }
}

void LevelSelectController::OnUpdate() {
  // Stands before the _canMove test, so the touch targets stay up to date while the panel may not
  // move.
  LetOnlyButtonsInViewTakeTouches();
  if (!_canMove) return;
  float dt = engine::Time::DeltaTime();
  bool held = InputHeld();
  if (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) {
    _lastPanelPosition = PointerPosition();
  }
  if (held && !_wasHeld) {
    // A new touch: the mouse has no began phase of its own.
    _lastPanelPosition = PointerPosition();
    // Cleared at the start of a hold and not at its end: the click that comes with the release
    // still has to read it through TouchIsDrag.
    _dragDistance = 0;
  }
  if (held) {
    _isSMoothingLevelSelect = false;
    // Set anew in every held frame and counted down in the settle routine, so settling waits about
    // 0.2 s after the release.
    _inputTimer = kInputWait;
    // Finger movement in reference pixels, so a swipe turns a page on any screen.
    float d = (_lastPanelPosition.x - PointerPosition().x) * ReferencePerPixel();
    // Converts to panel units, and movement both ways adds up: a finger going back and forth is a
    // drag too. The slop of 24 units equals 54 reference pixels.
    _dragDistance += std::fabs(d) * kPageSpacing / kReferencePageWidth;
    // Positive d is a finger moving left, towards higher pages. At d = 20 the speed eases towards
    // 60 * 20 - 400 = 800 units per second, at -20 towards -800; within the dead zone it keeps its
    // value.
    if (d > kDeadZone)
      _panelSpeed = engine::Lerp(_panelSpeed, 60 * d - 400, 4 * dt);
    else if (d < -kDeadZone)
      _panelSpeed = engine::Lerp(_panelSpeed, 60 * d + 400, 4 * dt);
  } else {
    _panelSpeed = engine::Lerp(_panelSpeed, 0, 4 * dt);
  }
  _wasHeld = held;
  // Held within half a page of the first and the last page.
  float lowest = -kPageSpacing * static_cast<float>(std::max(0, static_cast<int>(LevelSelectBlueprints.size()) - 1));
  // With three pages lowest is -960, so x stays between -1200 and 240.
  SetPanelX(std::clamp(PanelX() - _panelSpeed * dt, lowest - kOverscroll, kOverscroll));
  _lastPanelPosition = PointerPosition();
}

engine::Routine LevelSelectController::WaitForSceneLoad(engine::Ref<SceneObject> parent) {
  // The page scenes load at the end of this frame; their pages register as they are made.
  co_await engine::Wait::NextFrame();
  co_await engine::Wait::NextFrame();
  if (!parent) co_return;
  // Numbers run on from page to page in the order the pages registered: a first page of 12 buttons
  // takes 1 to 12 and returns 13 for the second.
  int n = 1;
  for (size_t p = 0; p < LevelSelectBlueprints.size(); ++p)
    if (auto* page = LevelSelectBlueprints[p].get()) n = page->Activate(parent.get(), n, static_cast<int>(p));
  // Nothing to swipe to on a single page.
  if (LevelSelectBlueprints.size() < 2)
    if (SceneObject* hint = parent->Parent() ? parent->Parent()->Parent() : nullptr)
      if (SceneObject* h = hint->FindChild("SwipeHint")) h->SetActive(false);
  ShowPage(StartPage);
}

engine::Routine LevelSelectController::ControlLevelSelectPanels() {
  const float T = kSettleSeconds;
  float timer = T;
  engine::Vec2 start;
  int target = 0;
  // Tested again after each wait, before any member is touched, since the controller may go while
  // the routine sleeps.
  engine::Ref<LevelSelectController> self(this);
  while (self) {
    int pages = static_cast<int>(LevelSelectBlueprints.size());
    // Never an empty page: the nearest page is one of the pages.
    int k = pages > 0 ? std::clamp(NearestPage(-PanelX()), 0, pages - 1) : 0;
    FocusLevelSelect(k);
    if (_inputTimer > 0) {
      // Comes on top of the slowing in OnUpdate, so a released panel loses its speed faster during
      // the wait.
      if (!InputHeld()) _panelSpeed = engine::Lerp(_panelSpeed, 0, 8 * engine::Time::DeltaTime());
    } else if (pages > 0) {
      auto* r = _levelSelectPanel ? _levelSelectPanel->GetComponent<engine::RectTransform>() : nullptr;
      if (!r) co_return;
      // Start and target are fixed once per settle. From x = -600 the nearest page is 1, so the
      // target is -480; with 0.2 s left the fraction is 0.6 and x is -528.
      if (!_isSMoothingLevelSelect) {
        start = r->anchoredPosition;
        timer = T;
        target = k;
        _isSMoothingLevelSelect = true;
        // OnUpdate goes on moving the panel by this speed; any rest of it would pull against the
        // settle.
        _panelSpeed = 0;
      }
      while (timer > 0) {
        if (!self || !_levelSelectPanel) co_return;
        engine::Vec2 to{-kPageSpacing * static_cast<float>(target), r->anchoredPosition.y};
        r->anchoredPosition = engine::Lerp(start, to, (T - timer) / T);
        timer -= engine::Time::DeltaTime();
        co_await engine::Wait::NextFrame();
        if (!self || !_levelSelectPanel) co_return;
        if (_inputTimer > 0 && !_isSMoothingLevelSelect) break;  // a new touch takes the panel back
      }
      // The last step of the loop ends short of the target, so x is set exactly. The flag stays
      // true afterwards, and each later pass holds the panel there until a touch clears it.
      if (_isSMoothingLevelSelect) {
        r->anchoredPosition.x = -kPageSpacing * static_cast<float>(target);
        co_await engine::Wait::NextFrame();
      }
    }
    if (!self) co_return;
    _inputTimer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
}

// ---------------------------------------------------------------- pages

void LevelSelectBlueprint::OnCreate() {
  for (auto& o : Extras)
    if (o) o->SetActive(false);
  _buttonAnimators.clear();
  // A button without an animator still gets an entry, so the fades keep the buttons' order and
  // pace.
  for (auto& b : LevelButtons) _buttonAnimators.emplace_back(b ? b->GetComponent<engine::Animator>() : nullptr);
  if (LevelSelectCanvas) LevelSelectCanvas->SetActive(false);
  if (LevelSelectPanel) LevelSelectPanel->SetActive(false);
  if (LevelSelectController::Instance) LevelSelectController::AddBluePrint(this);
  _focused = false;
}

int LevelSelectBlueprint::Activate(SceneObject* parent, int startSceneIndex, int levelSelectIndex) {
  // A page without a panel still uses up its numbers, so the pages after it keep theirs.
  if (!LevelSelectPanel) return startSceneIndex + static_cast<int>(LevelButtons.size());
  LevelSelectPanel->SetParent(parent, false);
  int last = BaseSceneController::LastLevelIndex();
  _numbers.clear();
  for (size_t i = 0; i < LevelButtons.size(); ++i) {
    SceneObject* b = LevelButtons[i].get();
    int number = startSceneIndex + static_cast<int>(i);
    // Stored before the null test, so _numbers[i] always belongs to LevelButtons[i].
    _numbers.push_back(number);
    if (!b) continue;
    b->SetName("Level" + std::to_string(number));
    if (auto* button = b->GetComponent<engine::UIButton>()) {
      // Drops earlier handlers, so placing the page again does not make one press ask for a level
      // twice.
      button->onClick.Clear();
      button->onClick.Add([number] { LevelButtonClicked(number); });
    }
    if (SceneObject* label = b->FindChild("LevelText"))
      if (auto* t = label->GetComponent<engine::UIText>()) t->text = std::to_string(number);
    // A page's buttons past the last level stay hidden.
    b->SetActive(number <= last);
  }
  // Needs _numbers filled by the loop above; with none it would mark nothing.
  RefreshWonMarks();
  LevelSelectPanel->SetActive(true);
  if (auto* r = LevelSelectPanel->GetComponent<engine::RectTransform>()) {
    // Stretched to the size of the moving panel, then shifted by whole pages: index 2 lands at x =
    // 960.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    float x = LevelSelectController::kPageSpacing * static_cast<float>(levelSelectIndex);
    r->anchoredPosition = {x, 0};
    r->sizeDelta = {0, 0};
    r->scale = {1, 1};
  }
  return startSceneIndex + static_cast<int>(LevelButtons.size());
}

void LevelSelectBlueprint::RefreshWonMarks() {
  // The level the player reached is the one to press next: the accent colour.
  int reached = GamePrefs::GetInt(Prefs::LastPlayedLevel);
  for (size_t i = 0; i < LevelButtons.size() && i < _numbers.size(); ++i) {
    SceneObject* b = LevelButtons[i].get();
    if (!b) continue;
    bool won = GamePrefs::LevelWon(_numbers[i]);
    if (SceneObject* mark = b->FindChild("WonMark")) mark->SetActive(won);
    // The best stars under the number, which moves up to make room for them.
    int best = GamePrefs::LevelStars(_numbers[i]);
    if (SceneObject* row = b->FindChild("LevelStars")) {
      row->SetActive(best > 0);
      for (int k = 1; k <= 3; ++k)
        if (SceneObject* star = row->FindChild("LevelStar" + std::to_string(k))) star->SetActive(k <= best);
    }
    if (SceneObject* label = b->FindChild("LevelText"))
      if (auto* r = label->GetComponent<engine::RectTransform>()) r->anchoredPosition.y = best > 0 ? 12.0f : 2.0f;
    // Once the reached level is won, no button carries the accent.
    bool next = _numbers[i] == reached && !won;
    if (auto* look = b->GetComponent<engine::UIImage>()) look->color = next ? InterfaceStyle::kCoral : InterfaceStyle::kPanelSolid;
    if (SceneObject* label = b->FindChild("LevelText"))
      if (auto* t = label->GetComponent<engine::UIText>()) t->color = next ? InterfaceStyle::kNavy : InterfaceStyle::kCream;
  }
}

void LevelSelectBlueprint::Focus() {
  if (_focused) return;
  _focused = true;
  // Ends a fade still under way, or both routines would send triggers to the same buttons.
  StopRoutine(_fade);
  _fade = StartRoutine(AsyncButtonFadeIn());
}

void LevelSelectBlueprint::UnFocus() {
  if (!_focused) return;
  _focused = false;
  StopRoutine(_fade);
  _fade = StartRoutine(AsyncButtonFadeOut());
}

engine::Routine LevelSelectBlueprint::AsyncButtonFadeIn() {
  co_await engine::Wait::EndOfFrame();
  for (size_t i = 0; i < _buttonAnimators.size(); ++i) {
    if (auto* a = _buttonAnimators[i].get()) a->SetTrigger("FadeIn");
    // Twelve buttons start over about 1.1 s, first to last.
    co_await engine::Wait::Seconds(LevelSelectController::kButtonFadeStep);
  }
}

engine::Routine LevelSelectBlueprint::AsyncButtonFadeOut() {
  co_await engine::Wait::EndOfFrame();
  for (size_t i = 0; i < _buttonAnimators.size(); ++i) {
    if (auto* a = _buttonAnimators[i].get()) a->SetTrigger("FadeOut");
    co_await engine::Wait::Seconds(LevelSelectController::kButtonFadeStep);
  }
}

void LevelSelectBlueprint::LevelButtonClicked(int levelIndex) {
  // The release of a swipe lands on some button: only a press picks a level.
  if (LevelSelectController::Instance && LevelSelectController::Instance->TouchIsDrag()) return;
  // The menu clamps the number and ignores the press while its main panel is up or a level is
  // already on its way.
  MainMenuController::LoadLevelWithFadeOut(levelIndex);
}
