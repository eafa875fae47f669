// Destroys its object once the frame time summed since creation reaches the
// given seconds: short-lived effects clean up after themselves, whoever made them.
#pragma once
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

class DestroyAfter : public Component {
 public:
  float seconds = 1;
  /// Seconds left before the object goes.
  float Remaining() const { return seconds; }
  void OnUpdate() override {
    seconds -= Time::DeltaTime();
    if (seconds <= 0 && !done_) {
      done_ = true;
      GetEngine().Destroy(Owner());
    }
  }

 private:
  bool done_ = false;
};

}  // namespace engine
