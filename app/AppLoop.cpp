/*
 * Runs engine frames until quit is requested or Tick() returns false, calling the hook before each
 * one.
 */
#include "app/AppLoop.h"

bool AppLoop::Step() {
  if (engine_.QuitRequested()) return false;
  if (beforeFrame_) beforeFrame_();
  return engine_.Tick();
}

void AppLoop::Run() {
  while (Step()) {
  }
}
