// Bezier path queries as the game uses them: enemies steer by point-at-distance and two
// closest-distance queries per frame; food layout walks a path by both.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/path/BezierPath.h"

namespace {

// A winding track-like path of `anchors` points, 5 units apart along +z.
platform::BezierPath MakeTrack(int anchors) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < anchors; ++i) {
        float z = 5.0f * static_cast<float>(i);
        points.push_back({3.0f * std::sin(z * 0.1f), 0.5f * std::sin(z * 0.03f), z});
    }
    return platform::BezierPath(points);
}

void BM_PathPointAtDistance(benchmark::State& state) {
    platform::BezierPath path = MakeTrack(static_cast<int>(state.range(0)));
    float length = path.Length();
    float d = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.GetPointAtDistance(d, platform::EndOfPathInstruction::Stop));
        d += 0.37f;
        if (d > length)
            d -= length;
    }
}
BENCHMARK(BM_PathPointAtDistance)->Arg(8)->Arg(32)->Arg(128);

void BM_PathDirectionAtDistance(benchmark::State& state) {
    platform::BezierPath path = MakeTrack(static_cast<int>(state.range(0)));
    float d = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            path.GetDirectionAtDistance(d, platform::EndOfPathInstruction::Loop));
        d += 0.37f;
    }
}
BENCHMARK(BM_PathDirectionAtDistance)->Arg(32);

void BM_PathClosestDistance(benchmark::State& state) {
    platform::BezierPath path = MakeTrack(static_cast<int>(state.range(0)));
    float length = path.Length();
    float d = 0.0f;
    for (auto _ : state) {
        // A point beside the path, as a snake a little off its route would be.
        glm::vec3 p = path.GetPointAtDistance(d, platform::EndOfPathInstruction::Stop) +
                      glm::vec3(0.8f, 0.2f, 0.0f);
        benchmark::DoNotOptimize(path.GetClosestDistanceAlongPath(p));
        d += 0.37f;
        if (d > length)
            d -= length;
    }
}
BENCHMARK(BM_PathClosestDistance)->Arg(8)->Arg(32)->Arg(128);

void BM_PathRebuild(benchmark::State& state) {
    platform::BezierPath path = MakeTrack(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        path.Rebuild();
        benchmark::DoNotOptimize(path.Length());
    }
}
BENCHMARK(BM_PathRebuild)->Arg(32);

}  // namespace
