// The rope-length meter on screen: small print under the top bar, on a canvas
// of its own in the interface scene, driven by a RopeLengthCalculator.
#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine
class RopeLengthCalculator;

RopeLengthCalculator* BuildRopeLengthMeter(engine::Engine& e, engine::Scene& scene);
