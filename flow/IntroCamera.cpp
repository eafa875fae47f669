#include "flow/IntroCamera.h"

#include "board/Pointer.h"
#include "engine/Time.h"
#include "flow/BaseSceneController.h"

void IntroCamera::OnStart() { Target = Owner()->Position(); }

void IntroCamera::OnUpdate() {
  Init();
  Owner()->SetPosition(engine::Lerp(Owner()->Position(), Target, engine::Time::DeltaTime()));
}

void IntroCamera::Init() {
  // Every level brings its own pointer, so a win of level 1 replayed later is heard too.
  Pointer* pointer = Pointer::Instance.get();
  if (_initialized && _registeredOn.get() == pointer) return;
  if (!pointer) return;
  _initialized = true;
  _registeredOn = pointer;
  engine::Ref<IntroCamera> self(this);
  pointer->GameWinEvent.Add([self] {
    if (self && BaseSceneController::CurrentLevelIndex() == 1) self->Target = self->Target + engine::Vec3{0, kWinLift, 0};
  });
}
