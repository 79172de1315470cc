#include "app/Game.hpp"
#include "app/Options.hpp"
#include "engine/platform/ScratchDir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace candy {
namespace {

constexpr int kRate = 22050;

// The samples of a mono 16-bit WAV file as the mixer writes it (a 44-byte header).
std::vector<std::int16_t> readWav(const std::filesystem::path& path) {
    const std::string bytes = test::readFile(path);
    std::vector<std::int16_t> samples;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return samples;
    samples.resize((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

// Root mean square of samples [from, to) seconds, from 0 to 32767.
double loudness(const std::vector<std::int16_t>& s, double from, double to) {
    const auto a = static_cast<size_t>(std::max(0.0, from) * kRate);
    const auto b = std::min(s.size(), static_cast<size_t>(to * kRate));
    if (b <= a) return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

// Plays Level 1 headless under `script` with --audio-out and returns the recorded samples.
// `log`, when given, receives what the run logged.
std::vector<std::int16_t> recordLevelOne(const std::string& script, std::vector<std::string> overrides = {},
                                         std::string* log = nullptr, const std::string& name = "run") {
    const auto dir = test::scratchDir() / name;
    std::filesystem::create_directories(dir);
    test::writeFile(dir / "run.play", script);
    Options options;
    options.headless = true;
    options.scene = 3;
    options.script = (dir / "run.play").string();
    options.dataDir = (dir / "data").string();
    options.levelsDir = std::string(CANDY_SOURCE_DIR) + "/levels";
    options.audioOut = (dir / "mix.wav").string();
    options.overrides = std::move(overrides);
    testing::internal::CaptureStdout();
    const int code = Game().run(options);
    const std::string out = testing::internal::GetCapturedStdout();
    if (log) *log = out;
    EXPECT_EQ(code, Game::kOk);
    return readWav(dir / "mix.wav");
}

TEST(AudioOut, LevelOnesFirstRequestIsSpokenWhenItsBubbleOpens) {
    // Three seconds after the first customer asks (the frame in which the request opens), the
    // voice alone over the level's music.
    const auto samples = recordLevelOne("until @DirectorLevel1.paused == true timeout 60\n"
                                        "expect Customer1/Bubble/Line.Text.text == \"I need a donut for my 2 "
                                        "years old.\"\nwait 3\n",
                                        {"audio.music=0"});
    const double end = static_cast<double>(samples.size()) / kRate;
    ASSERT_GT(end, 30.0);
    const double open = end - 3.0;
    const double silence = 30, speech = 600;
    // Quiet while the customer walks up, after the notification's line has ended.
    EXPECT_LT(loudness(samples, open - 1.5, open - 0.05), silence);
    // Speech from the moment the bubble opens, for about the line's length, then quiet again.
    double spoken = 0;
    for (double t = open; t < end - 0.1; t += 0.1)
        if (loudness(samples, t, t + 0.1) > silence) spoken = t + 0.1 - open;
    EXPECT_GT(loudness(samples, open, open + 0.5), speech);
    EXPECT_GT(spoken, 1.2);
    EXPECT_LT(spoken, 2.9);
}

TEST(AudioOut, InGermanTheFirstRequestIsSaidInGermanAndTheLogIsUnchanged) {
    // Up to three seconds after the first request, and a tap on the donut, in each language.
    const auto script = [](const char* request) {
        return fmt::format(
            "until @DirectorLevel1.paused == true timeout 60\n"
            "expect Customer1/Bubble/Line.Text.text == \"{}\"\nwait 3\ntap CandyDonut\nwait 1\n",
            request);
    };
    std::string englishLog, germanLog;
    const auto english =
        recordLevelOne(script("I need a donut for my 2 years old."), {"audio.music=0"}, &englishLog, "en");
    const auto german = recordLevelOne(script("Ich brauche einen Donut für meinen Kleinen. Er ist zwei!"),
                                       {"audio.music=0", "app.language=de"}, &germanLog, "de");
    ASSERT_GT(german.size(), 4u * kRate);
    const double open = static_cast<double>(german.size()) / kRate - 4.0;
    EXPECT_GT(loudness(german, open, open + 0.5), 600);
    // Another voice says other words: the two recordings part where the request is said.
    const auto from = static_cast<std::ptrdiff_t>(open * kRate);
    ASSERT_GT(english.size(), static_cast<size_t>(from + kRate));
    EXPECT_FALSE(std::equal(english.begin() + from, english.begin() + from + kRate, german.begin() + from));
    // The log says what it said in English, line for line ("Tap name: donut" among them).
    EXPECT_NE(germanLog.find("Tap name: donut"), std::string::npos);
    EXPECT_EQ(germanLog, englishLog);
}

TEST(AudioOut, HandingOverCandyChimesOrBoingsAndTheMusicPlays) {
    // A wrong candy, then the right one, each a second after the last sound died away.
    const auto samples = recordLevelOne("until @DirectorLevel1.paused == true timeout 60\nwait 4\n"
                                        "call @DirectorLevel1.GiveCandy PurplePop\nwait 1\n"
                                        "call @DirectorLevel1.GiveCandy Donut\nwait 1\n");
    const double end = static_cast<double>(samples.size()) / kRate;
    const double music = loudness(samples, end - 2.6, end - 2.1); // before the boing
    EXPECT_GT(music, 30);
    EXPECT_GT(loudness(samples, end - 2.0, end - 1.6), music * 1.5); // the boing
    EXPECT_GT(loudness(samples, end - 1.0, end - 0.6), music * 1.5); // the chime
}

TEST(AudioOut, AWonLevelsChimeCheerAndStarsOverTheMusicNeverClip) {
    // The complete screen's chime, the celebration's cheer and its stars ring out together over
    // the music: the mix gets loud but never reaches full scale.
    const auto samples = recordLevelOne("wait 2\nset LevelComplete.active true\n"
                                        "until $ads.fullscreenOpen == false timeout 3\nwait 3\n");
    ASSERT_GT(samples.size(), static_cast<size_t>(4 * kRate));
    int peak = 0;
    for (std::int16_t v : samples)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 16000);
    EXPECT_LT(peak, 32767 * 0.91);
}

} // namespace
} // namespace candy
