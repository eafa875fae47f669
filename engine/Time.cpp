/*
 * Forwards each call to the current engine. With none, times and the frame count read zero, the
 * physics step 0.02 and the target rate 60, and setting the rate does nothing.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

namespace engine {

float Time::DeltaTime() { return Engine::Current() ? Engine::Current()->DeltaTime() : 0.0f; }
float Time::FixedDeltaTime() { return Engine::Current() ? Engine::Current()->FixedDeltaTime() : 0.02f; }
double Time::Now() { return Engine::Current() ? Engine::Current()->Time() : 0.0; }
long long Time::FrameCount() { return Engine::Current() ? Engine::Current()->FrameCount() : 0; }
int Time::TargetFrameRate() { return Engine::Current() ? Engine::Current()->TargetFrameRate() : 60; }
void Time::SetTargetFrameRate(int fps) {
  if (Engine::Current()) Engine::Current()->SetTargetFrameRate(fps);
}

}  // namespace engine
