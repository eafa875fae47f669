// What the effects show after the last frame, for the state file's `effects`
// block (docs/headless.md): aura pulses, particles, bloom, vignette, the
// frame-rate decision and the rope-length meter.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

struct EffectsState {
  struct Pulse {
    std::string circle;
    float timeLeft = 0;
  };
  struct Emitter {
    std::string name;
    bool playing = false;
    int count = 0;
  };
  struct Tutorial {
    std::string component;
    float alpha = 0;
  };
  /// Every running aura pulse, oldest first within a circle.
  std::vector<Pulse> auraPulses;
  /// Every particle emitter with its live particles.
  std::vector<Emitter> particles;
  /// Falling pieces of a rope cut still flying.
  int cutPieces = 0;
  bool bloom = false;
  float vignetteAlpha = 0;
  /// Opacity of the dimming behind panels.
  float dimAlpha = 0;
  /// The stored frame-rate decision: 1 keeps bloom, 0 switched it off.
  int shouldSleek = 1;
  /// The rope-length meter's text; empty without a meter.
  std::string ropeLengthText;
  /// The level's tutorial hands and arrows with the opacity they are drawn at.
  std::vector<Tutorial> tutorials;
};

/// Reads the effects of the engine (the running one when null).
EffectsState ReadEffectsState(engine::Engine* engine = nullptr);

nlohmann::ordered_json EffectsToJson(const EffectsState& s);
