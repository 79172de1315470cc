// Downloaded promotion pictures are decoded on the main thread in the frame their download ends;
// this is what that frame pays, for our own 320 x 320 sample picture and for a picture at the
// default cap on its sides (1024 x 1024, detailed enough that it compresses poorly):
//   candyshop_bench --benchmark_filter=DecodeDownloadedPicture

#include "engine/render/PictureHeader.hpp"
#include "engine/render/Texture.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

using namespace candy;

namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string noisyPng(int side) {
    Texture t;
    t.create(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            t.setPixel(x, y,
                       Color{(x * 7 % 256) / 255.0f, (y * 13 % 256) / 255.0f, ((x ^ y) % 256) / 255.0f, 1});
    t.apply();
    const auto path = std::filesystem::temp_directory_path() /
                      ("candyshop-picture-bench-" + std::to_string(getpid()) + ".png");
    std::string error;
    t.savePng(path.string(), error);
    std::string bytes = readBytes(path.string());
    std::filesystem::remove(path);
    return bytes;
}

void decode(benchmark::State& state, const std::string& bytes) {
    Texture into;
    std::string error;
    for (auto _ : state) {
        if (!decodeDownloadedPicture(bytes, 1024, into, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(into.pixels().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_DecodeDownloadedPictureSample(benchmark::State& state) {
    decode(state, readBytes(std::string(CANDY_SOURCE_DIR) + "/assets/promo/pictures/jellyfarm.png"));
}
BENCHMARK(BM_DecodeDownloadedPictureSample)->Unit(benchmark::kMillisecond);

void BM_DecodeDownloadedPictureAtTheCap(benchmark::State& state) {
    decode(state, noisyPng(1024));
}
BENCHMARK(BM_DecodeDownloadedPictureAtTheCap)->Unit(benchmark::kMillisecond);

} // namespace
