// Animators: a small state machine of clips driven by triggers and bool flags.
// Clips key the RectTransform's offset, scale, rotation and alpha and the
// graphic's colour of the animator's object or of its children, with an easing
// per key, and fire named events at set times. Controllers and clips are JSON
// files under assets/ (docs/ui-animation.md gives the format), loaded once and
// shared by every animator that names them.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/Event.h"

namespace engine {

class SceneObject;

/// What a track writes.
enum class AnimProperty { Position, Scale, Rotation, Color, Alpha };

struct AnimKey {
  float time = 0;
  /// Up to four numbers: position and scale x, y; rotation degrees; colour r, g, b, a; alpha.
  float value[4] = {0, 0, 0, 0};
  /// The value the property had when the state began, instead of value.
  bool fromCurrent = false;
  /// Easing from the previous key to this one.
  Ease ease = Ease::Linear;
};

struct AnimTrack {
  /// Child path from the animator's object ("" for the object itself).
  std::string target;
  AnimProperty property = AnimProperty::Alpha;
  std::vector<AnimKey> keys;  // sorted by time
};

struct AnimClipEvent {
  float time = 0;
  std::string name;
};

struct AnimationClip {
  std::string name;
  /// Seconds; at least the last key or event time.
  float length = 0;
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimClipEvent> events;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: the state writes nothing
  float speed = 1;
};

struct AnimTransition {
  /// A state name, or "*" for any state (re-entering the same state too).
  std::string from = "*";
  std::string to;
  /// A trigger the transition waits for and consumes; empty for none.
  std::string trigger;
  /// Bool flags that must have these values.
  std::vector<std::pair<std::string, bool>> when;
  /// Waits for the end of the current state's clip.
  bool atEnd = false;
};

/// One state machine. Layers of a controller play side by side, each in its
/// own state, so that one can pop a button in while another fades it.
struct AnimatorLayer {
  std::string name;
  std::string start;
  std::vector<AnimatorState> states;
  std::vector<AnimTransition> transitions;
  const AnimatorState* State(const std::string& name) const;
};

struct AnimatorController {
  std::vector<std::string> triggers;
  std::map<std::string, bool> bools;  // name -> value at start
  /// The file's top-level states form the first layer ("Base"); "layers" add more.
  std::vector<AnimatorLayer> layers;

  /// A state of any layer by name.
  const AnimatorState* State(const std::string& name) const;
  /// Reads a controller file, its clips relative to its folder. Cached by path:
  /// the same file is read once. Null with the file and field in error on failure.
  static std::shared_ptr<const AnimatorController> Load(const std::string& path, std::string& error);
};

/// Reads one clip file; false with the file and field in error.
bool LoadAnimationClip(const std::string& path, AnimationClip& out, std::string& error);

/// Plays a controller on its object. Triggers stay set until a transition
/// takes them (or ResetTrigger); each layer takes at most one transition per
/// frame, the first that matches in file order, and a trigger taken by one
/// layer is still seen by the others in that frame. Runs after the frame updates, so a
/// trigger set in an update shows in the same frame.
class Animator : public Component {
 public:
  /// Starts the controller's start state; null stops animating.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  /// Loads a controller file; false (and an error logged) if it cannot be read.
  bool Load(const std::string& path);
  const AnimatorController* Controller() const { return controller_.get(); }
  /// Back to the start states with no trigger set and the flags at their start values.
  void Restart() { SetController(controller_); }

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool TriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;

  /// The state of the first layer, or of the named one ("" if there is no such layer).
  const std::string& CurrentState() const;
  const std::string& CurrentState(const std::string& layer) const;
  /// Seconds into the first layer's current state.
  float StateTime() const { return layers_.empty() ? 0 : layers_.front().time; }
  /// Raised with the event's name when the clip passes it.
  Event<const std::string&> ClipEvent;

  /// Advances by dt now (the frame loop calls it with the frame time).
  void Advance(float dt);

  void OnLateUpdate() override;

 private:
  struct LayerRun {
    const AnimatorLayer* layer = nullptr;
    std::string state;
    float time = 0;
    // The values each track of the current clip found at state entry, for
    // keys that start from the current value.
    std::vector<std::vector<float>> entryValues;
  };
  void Enter(LayerRun& run, const std::string& state);
  void Apply(LayerRun& run);
  void Step(LayerRun& run, float dt, std::vector<std::string>& taken);
  bool Known(const std::vector<std::string>& names, const std::string& n) const;
  SceneObject* Target(const std::string& path) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<LayerRun> layers_;
  std::map<std::string, int> triggers_;
  std::map<std::string, bool> bools_;
};

}  // namespace engine
