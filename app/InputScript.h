// Input scripts of headless runs: timed touches, drags and keys (format in
// docs/headless.md). Drags are expanded here into touch down, moves and up.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

/// One input step, delivered to the engine before the frame it names runs.
struct ScriptEvent {
  enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, PressDown, PressUp, Snapshot };
  /// Frames count from 0, the first frame run.
  long long frame = 0;
  Kind kind = Kind::TouchDown;
  /// Touches: a world point when true, else screen pixels (y up from the bottom-left).
  bool world = true;
  engine::Vec2 position;
  /// Keys: the engine's key name ("S", "D", "Escape", ...). Presses: the widget's name.
  /// Snapshots: the name the state written once `frame` frames have run is filed under.
  std::string key;
};

/// A parsed script, events ordered by frame (file order within a frame).
struct InputScript {
  std::vector<ScriptEvent> events;
  /// Frames a run needs to deliver every event: one past the frame of the
  /// last input, and at least the frame of the last snapshot (taken once that
  /// many frames have run); 0 for an empty script.
  long long FramesNeeded() const;
  bool HasSnapshots() const;
};

/// Where a snapshot goes: beside the state file, its name between the state
/// file's stem and ".json" (out/state.json, "won" -> out/state.won.json).
std::string SnapshotPath(const std::string& stateOut, const std::string& name);

/// Default distance a drag moves per frame, in world units.
constexpr float kDefaultDragStep = 0.05f;

/// Reads and checks a script. On failure returns false with one message
/// naming the file, the event and the field ("s.json: events[2].touch: ...").
bool LoadInputScript(const std::string& path, InputScript& out, std::string& error);
bool ParseInputScript(const std::string& text, const std::string& fileName, InputScript& out, std::string& error);

/// The touches of a drag along a world polyline starting at frame: down at the
/// first point, then one move per frame of at most step along the path (each
/// corner is visited), then up at the last point on the frame after.
std::vector<ScriptEvent> ExpandDrag(long long frame, const std::vector<engine::Vec2>& points, float step);
/// The touches ExpandDrag would make (down, moves, up), counted without
/// building them; limit when there would be limit or more.
long long DragTouchCount(const std::vector<engine::Vec2>& points, float step, long long limit);
