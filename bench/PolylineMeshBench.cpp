// The rope's per-frame mesh work: about 15 polylines of 21 points, reusing buffers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/PolylineMesh.h"

namespace {

void BM_RopeFrameMeshes(benchmark::State& state) {
  std::vector<std::vector<engine::Vec2>> lines(15);
  for (size_t l = 0; l < lines.size(); ++l)
    for (int i = 0; i < 21; ++i) {
      // Each line is an arc of radius 3 made of 20 steps of 0.15, so it spans 3 radians, and each
      // is shifted and turned a little from the one before.
      float a = 0.15f * i + 0.3f * l;
      lines[l].push_back({3.f * std::cos(a) + l, 3.f * std::sin(a)});
    }
  // Declared outside the loop so later calls can reuse their capacity.
  std::vector<engine::Vertex2D> verts;
  std::vector<int> indices;
  for (auto _ : state) {
    for (const auto& pts : lines) {
      engine::BuildPolylineMesh(pts, 0.2f, 4, 4, {1, 1, 1, 1}, verts, indices);
      benchmark::DoNotOptimize(verts.data());
    }
  }
}
BENCHMARK(BM_RopeFrameMeshes);

}  // namespace
