// Box painting: one 10 x 10 stamp into a 1024 x 1024 texture and the painted share measured
// after it, first by summing the blue of every texel again, then by the running blue sum that
// the painter keeps (the stamp's own texels only). Run both together to compare:
//   candyshop_bench --benchmark_filter=PaintStamp

#include "engine/render/Texture.hpp"
#include "minigames/BlueSums.hpp"

#include <benchmark/benchmark.h>

using namespace candy;

namespace {

constexpr int kSize = 1024, kBrush = 10;

// Stamp k lands somewhere else each time and alternates two paints, so every stamp changes texels.
struct Stamps {
    Texture tex;
    int k = 0;
    Stamps() { tex.create(kSize, kSize, Color::white()); }
    void next(int& x, int& y, Color& c) {
        ++k;
        x = (k * 97) % (kSize - kBrush - 1);
        y = (k * 61) % (kSize - kBrush - 1);
        c = k % 2 ? Color{1, 0.3f, 0.6f, 1} : Color{0.2f, 0.8f, 0.1f, 1};
    }
};

void BM_PaintStampFullResum(benchmark::State& state) {
    Stamps s;
    for (auto _ : state) {
        int x, y;
        Color c;
        s.next(x, y, c);
        s.tex.fillRect(x, y, kBrush, kBrush, c);
        s.tex.apply();
        benchmark::DoNotOptimize(blueByteSum(s.tex));
    }
}
BENCHMARK(BM_PaintStampFullResum);

void BM_PaintStampRunningSum(benchmark::State& state) {
    Stamps s;
    BlueSums sums;
    benchmark::DoNotOptimize(sums.sum(s.tex)); // the one full sum, at the first measure
    for (auto _ : state) {
        int x, y;
        Color c;
        s.next(x, y, c);
        sums.stamp(s.tex, x, y, kBrush, kBrush, c);
        benchmark::DoNotOptimize(sums.sum(s.tex));
    }
}
BENCHMARK(BM_PaintStampRunningSum);

} // namespace
