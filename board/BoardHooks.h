// What the board asks of the game around it, and what it tells the game.
// board/ includes nothing above itself: the game fills the hooks in when it
// starts (the flow's part with the board templates, the sound and analytics
// part in app/GameHooks.cpp) and subscribes to the events. An empty hook is
// skipped, so a board built by hand needs none of it. The hooks hold no state
// of a game: they only say where the running game's parts are found.
#pragma once
#include <functional>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Template.h"

namespace engine {
class Camera;
}

struct BoardHooks {
  /// The running level's main camera: touches become world points through it.
  std::function<engine::Camera*()> mainCamera;
  /// The rope piece a circle makes, the curve that draws a piece, and the
  /// indicator at the rope end.
  std::function<engine::Template()> ropeTemplate, ropeCurveTemplate, indicatorTemplate;
  /// The level holds the rope still (a modal panel is open over it).
  std::function<bool()> ropeHeld;

  /// The rope wrapped a peg (or closed on the first one): the attach sound.
  engine::Event<> Attached;
  /// The level is won: the win sequence starts.
  engine::Event<> Won;
  /// The player turned the first circle's winding.
  engine::Event<> FirstCircleTurned;
  /// The rope end is held back at this point (a wall or the rope).
  engine::Event<engine::Vec2> RopeBlocked;
  /// The rope end runs free again.
  engine::Event<> RopeFreed;
  /// The rope was cut: where the rope end was, where it is held, the finger's pull.
  engine::Event<engine::Vec2, engine::Vec2, engine::Vec2> RopeCut;

  /// The hooks of this process's game.
  static BoardHooks& Get();

  engine::Camera* MainCamera() const { return mainCamera ? mainCamera() : nullptr; }
  static engine::Template TemplateOf(const std::function<engine::Template()>& hook) {
    return hook ? hook() : engine::Template();
  }
  bool RopeHeld() const { return ropeHeld && ropeHeld(); }
};
