// The rope-length meter: the straight rope laid out so far, shown as
// "Rope Length : <b>12.34m</b> " on an interface text. Completed pieces are
// added as the rope wraps each circle and taken off as it unwraps, the
// current piece is read every frame, and the count freezes at the win; the
// number shown moves in steps every tenth of a second. Wrapped arcs do not count.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
class UIText;
}  // namespace engine
namespace Geometry {
class Circle;
}
class Pointer;

class RopeLengthCalculator : public engine::Component {
 public:
  static constexpr float kSampleSeconds = 0.1f;

  /// Carries the text widget to write; set when built.
  engine::Ref<engine::SceneObject> UiTextGo;
  float TotalRopeLength = 0;
  float CurrentRopeLength = 0;

  /// The meter's text as the game writes it (with its bold markup).
  const std::string& Text() const { return _text; }
  /// The number shown now.
  float Shown() const { return _shown; }
  bool Counting() const { return _calculateRopeLength; }

  /// Two decimals with a point, whatever the machine's locale ("-1.50", "0.00").
  static std::string FormatMeters(float value);
  /// "Rope Length : <b>" + FormatMeters(value) + "m</b> ".
  static std::string MeterText(float value);
  /// What the meter freezes at when the rope closes: every straight piece of
  /// the loop, the closing one included (the measure stars are given for).
  static float WonLength(const Pointer& pointer);

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  /// A new level brings a new pointer: listen to it and start again from 0.
  void Follow(Pointer* pointer);
  void Unfollow();
  void OnWin();
  void OnPostAttach();
  void OnPreDetach();
  /// The completed straight pieces along the rope, from the first circle to the
  /// current one; closed (a won loop): every piece but the current circle's.
  static float ChainTotal(const Pointer& pointer, bool closed);

  bool _calculateRopeLength = true;
  engine::UIText* _textCo = nullptr;
  engine::Ref<Pointer> _pointer;
  engine::Ref<Geometry::Circle> _seenCurrent;
  int _winId = -1, _attachId = -1, _detachId = -1;
  // The smoothing: the sampled value, the interval timer and the value shown.
  float _sample = 0, _interval = kSampleSeconds, _shown = 0;
  std::string _text;
};
