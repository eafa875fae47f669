// A small card near the top of the screen that says, once at start, that this
// run's progress will not be saved; it goes after a few seconds or when tapped.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UiRun.h"

namespace engine {
class SceneObject;
class UIText;
}  // namespace engine

/// In the interface scene.
class NoticeCard : public engine::Component {
 public:
  static inline engine::KeptRef<&UiRun::noticeCard> Instance;
  static constexpr float kShowSeconds = 6.0f;
  /// The card's title when it says that this run's progress will not be saved.
  static constexpr const char* kNotSavingTitle = "Progress will not be saved";

  static bool IsShowing();
  /// The text on the card now.
  static std::string Text();
  /// The card's title now.
  static std::string Title();

  void Show(const std::string& title, const std::string& text);
  void Hide();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine HideLater();
  engine::Ref<engine::SceneObject> _card;
  engine::UIText* _title = nullptr;
  engine::UIText* _text = nullptr;
  engine::UIText* _text2 = nullptr;
  engine::RoutineHandle _hide;
};
