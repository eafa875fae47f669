// Input that level and game sessions feed through the engine's own path:
// mouse events in screen pixels (the first touch), keys, and the drags, taps
// and script events built from them. Shared so that both sessions play input
// exactly alike.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/Engine.h"
#include "engine/Math.h"

enum class SessionPhase { Down, Move, Up };

/// Queues a mouse event for the next frame at a screen pixel (y up).
void QueueSessionTouch(engine::Engine& e, SessionPhase phase, engine::Vec2 screenPx);
/// Queues a key event for the next frame.
void QueueSessionKey(engine::Engine& e, const std::string& name, bool down);
/// Queues the down (or up) of a tap at the centre of the active widget named
/// name; the up goes where the down went. False with a message naming it when
/// no active widget has that name.
bool QueueSessionPress(engine::Engine& e, const std::string& name, bool down, std::string& error);

/// Down and one frame, moves of at most step world units one frame each, up and one frame.
template <class Session>
void PlaySessionDrag(Session& s, const std::vector<engine::Vec2>& points, float step) {
  if (points.empty()) return;
  s.Touch(SessionPhase::Down, points.front());
  s.RunFrame();
  engine::Vec2 at = points.front();
  for (size_t i = 1; i < points.size(); ++i) {
    engine::Vec2 to = points[i];
    float len = (to - at).Length();
    int n = step > 0 ? std::max(1, static_cast<int>(std::ceil(len / step))) : 1;
    for (int k = 1; k <= n; ++k) {
      s.Touch(SessionPhase::Move, at + (to - at) * (static_cast<float>(k) / n));
      s.RunFrame();
    }
    at = to;
  }
  s.Touch(SessionPhase::Up, at);
  s.RunFrame();
}

/// Presses and releases a key over two frames.
template <class Session>
void PlaySessionKeyTap(Session& s, const std::string& name) {
  s.Key(name, true);
  s.RunFrame();
  s.Key(name, false);
  s.RunFrame();
}

/// Hands one script event to the session, before the frame it names runs;
/// false with a message when it cannot be delivered (a press of no widget).
template <class Session>
bool DeliverScriptEvent(Session& s, const ScriptEvent& e, std::string& error) {
  using K = ScriptEvent::Kind;
  switch (e.kind) {
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp: {
      auto phase = e.kind == K::TouchDown ? SessionPhase::Down : e.kind == K::TouchMove ? SessionPhase::Move : SessionPhase::Up;
      // World points go through whichever camera is the main one at that frame.
      if (e.world) s.Touch(phase, e.position);
      else s.TouchScreen(phase, e.position);
      break;
    }
    case K::KeyDown: s.Key(e.key, true); break;
    case K::KeyUp: s.Key(e.key, false); break;
    case K::PressDown:
    case K::PressUp:
      if (!QueueSessionPress(s.Engine(), e.key, e.kind == K::PressDown, error)) {
        error = "frame " + std::to_string(e.frame) + ": " + error;
        return false;
      }
      break;
    case K::Snapshot: break;  // taken by the run loop, which knows where states go
  }
  return true;
}

/// Runs `frames` frames, handing each frame's events over before it runs and
/// calling snapshot(name) for every snapshot once its frame count has run
/// (a snapshot at `frames` is taken after the last frame). A game that asks
/// to quit ends the run after that frame; later events and snapshots are
/// dropped. False with a
/// message when an event cannot be delivered or a snapshot not written.
template <class Session, class TakeSnapshot>
bool PlayScript(Session& s, const InputScript& script, long long frames, TakeSnapshot snapshot, std::string& error) {
  size_t next = 0;
  auto handOver = [&](long long f) {
    for (; next < script.events.size() && script.events[next].frame == f; ++next) {
      const ScriptEvent& e = script.events[next];
      if (e.kind == ScriptEvent::Kind::Snapshot ? !snapshot(e.key, error) : !DeliverScriptEvent(s, e, error))
        return false;
    }
    return true;
  };
  for (long long f = 0; f < frames; ++f) {
    if (!handOver(f)) return false;
    s.RunFrame();
    // The game quit (the main menu's Quit): the run ends there, as a window closes.
    if (s.Engine().QuitRequested()) return true;
  }
  // Only snapshots are left to take at the end; later input is never delivered.
  for (; next < script.events.size() && script.events[next].frame == frames; ++next) {
    const ScriptEvent& e = script.events[next];
    if (e.kind == ScriptEvent::Kind::Snapshot && !snapshot(e.key, error)) return false;
  }
  return true;
}

/// The first snapshot the run cannot reach (its frame past `frames`), or null.
inline const ScriptEvent* SnapshotPastTheEnd(const InputScript& script, long long frames) {
  for (const ScriptEvent& e : script.events)
    if (e.kind == ScriptEvent::Kind::Snapshot && e.frame > frames) return &e;
  return nullptr;
}

/// The same where a failed delivery needs no message (tests that replay scripts).
template <class Session>
bool DeliverScriptEvent(Session& s, const ScriptEvent& e) {
  std::string error;
  return DeliverScriptEvent(s, e, error);
}
