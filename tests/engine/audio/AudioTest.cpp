#include "engine/audio/Audio.hpp"
#include "engine/audio/EspeakVoice.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/text/Languages.hpp"
#include "engine/text/StringTable.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace candy {
namespace {

ClipPtr constantClip(float value, size_t samples) {
    auto c = std::make_shared<AudioClip>();
    c->samples.assign(samples, value);
    return c;
}

// A stand-in for espeak-ng: each line is a constant as loud as its length (so lines can be told
// apart in the mix), a tenth of a second long, and every synthesis is counted by the mixer.
void fakeSpeech(Audio& audio) {
    audio.setSynthesizer([](const std::string& text, const SpeechVoice&, std::vector<float>& out) {
        out.assign(Audio::kRate / 10, static_cast<float>(text.size()) / 100.0f);
        return true;
    });
}

float mixOne(Audio& audio) {
    float sample = 0;
    audio.mix(&sample, 1);
    return sample;
}

TEST(Audio, OffUnlessRecordingOrADevice) {
    // A headless run without --audio-out loads, synthesises and mixes nothing.
    test::TestWorld w;
    Audio& audio = w->service<Audio>();
    fakeSpeech(audio);
    EXPECT_FALSE(audio.active());
    EXPECT_EQ(audio.play(constantClip(0.5f, 100), AudioBus::Sound), 0u);
    EXPECT_EQ(audio.speak("Hello", {}), 0u);
    EXPECT_EQ(audio.synthesisCount(), 0);
    w.frames(3);
    EXPECT_TRUE(audio.recorded().empty());
}

TEST(Audio, BusVolumesComeFromTheSettingsAndScaleEachVoice) {
    struct Case {
        AudioBus bus;
        const char* key;
        double setting;
        float voiceVolume;
    };
    const Case cases[] = {{AudioBus::Music, "audio.music", 0.5, 1.0f},
                          {AudioBus::Sound, "audio.sound", 0.25, 0.5f},
                          {AudioBus::Voice, "audio.voice", 0.0, 1.0f},
                          {AudioBus::Sound, "audio.sound", 3.0, 1.0f}}; // above 1 counts as 1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        test::TestWorld w;
        Settings settings;
        settings.set(c.key, c.setting);
        w->service<Platform>().install(settings, "");
        Audio& audio = w->service<Audio>();
        audio.record("");
        const float expected = 0.8f * std::min(1.0, c.setting) * c.voiceVolume;
        EXPECT_FLOAT_EQ(audio.busVolume(c.bus), std::min(1.0f, static_cast<float>(c.setting)));
        audio.play(constantClip(0.8f, 10), c.bus, c.voiceVolume);
        EXPECT_NEAR(mixOne(audio), expected, 1e-6);
        audio.setBusVolume(c.bus, 1);
        EXPECT_NEAR(mixOne(audio), 0.8f * c.voiceVolume, 1e-6);
    }
}

TEST(Audio, RecordingFollowsGameFramesAndVoicesEndOrLoop) {
    test::TestWorld w;
    Audio& audio = w->service<Audio>();
    audio.record("");
    const size_t frame = Audio::kRate / 60; // 367.5: frames are counted from the frame's time
    audio.play(constantClip(0.5f, frame), AudioBus::Sound);
    const VoiceId loop = audio.play(constantClip(0.25f, 10), AudioBus::Sound, 1, true);
    w.frames(60);
    const auto& rec = audio.recorded();
    ASSERT_EQ(rec.size(), static_cast<size_t>(Audio::kRate));
    EXPECT_NEAR(rec[0] / 32767.0, 0.75, 1e-3);
    EXPECT_NEAR(rec[frame + 5] / 32767.0, 0.25, 1e-3); // the one-shot has ended, the loop plays on
    EXPECT_NEAR(rec.back() / 32767.0, 0.25, 1e-3);
    EXPECT_TRUE(audio.playing(loop));
    audio.stop(loop);
    w.frames(1);
    EXPECT_EQ(rec.back(), 0);
}

TEST(Audio, VoicesThatAddUpPastFullScaleAreTurnedDownNotCut) {
    test::TestWorld w;
    Audio& audio = w->service<Audio>();
    audio.record("");
    // Three loud sounds at once (a chime, a cheer and the music, say) would sum to 2.1.
    const size_t loud = Audio::kRate / 10;
    audio.play(constantClip(0.8f, loud), AudioBus::Sound);
    audio.play(constantClip(0.75f, loud), AudioBus::Sound);
    audio.play(constantClip(0.55f, loud), AudioBus::Music);
    std::vector<float> out(Audio::kRate, 0.0f);
    audio.mix(out.data(), out.size());
    float peak = 0;
    for (float v : out)
        peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, Audio::kCeiling);
    EXPECT_NEAR(out[0], Audio::kCeiling, 1e-6);
    EXPECT_NEAR(out[loud - 1], Audio::kCeiling, 1e-6); // held there, not cut to full scale
    // A moment later the gain is back, and a quiet sound plays as it was made.
    audio.play(constantClip(0.5f, 1), AudioBus::Sound);
    EXPECT_FLOAT_EQ(mixOne(audio), 0.5f);
    // Below the ceiling nothing changes at all.
    audio.play(constantClip(0.45f, 10), AudioBus::Sound);
    audio.play(constantClip(0.4f, 10), AudioBus::Sound);
    EXPECT_FLOAT_EQ(mixOne(audio), 0.85f);
}

TEST(Audio, EveryCommittedSoundPeaksBelowTheMixersCeiling) {
    // One sound alone never needs the limiter; the loudest are made at most 0.8 of full scale.
    size_t checked = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(CANDY_SOURCE_DIR) + "/assets/sounds")) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 44u);
        std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
        std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
        int peak = 0;
        for (std::int16_t v : samples)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 0);
        EXPECT_LE(peak, static_cast<int>(0.8 * 32767) + 1);
        ++checked;
    }
    EXPECT_GT(checked, 10u);
}

TEST(Audio, ALineIsSynthesisedOncePerVoiceAndStopsWhenStopped) {
    test::TestWorld w;
    Audio& audio = w->service<Audio>();
    audio.record("");
    fakeSpeech(audio);
    const VoiceId first = audio.speak("Hello", {50, 150});
    audio.speak("Hello", {50, 150});
    EXPECT_EQ(audio.synthesisCount(), 1);
    audio.speak("Hello", {70, 150}); // another character's voice is another recording
    EXPECT_EQ(audio.synthesisCount(), 2);
    audio.stop(first);
    EXPECT_FALSE(audio.playing(first));
    EXPECT_NEAR(mixOne(audio), 0.10f, 1e-6); // the two that were not stopped
}

TEST(Audio, EachLanguageSpeaksInItsOwnEspeakVoiceAndIsSynthesisedApart) {
    // espeak-ng has a voice for every language the game speaks ...
    std::vector<float> english;
    for (const Language& l : languages()) {
        std::vector<float> out;
        std::string error;
        ASSERT_TRUE(synthesizeWithEspeak("Bagger", {50, 150}, std::string(l.voice), out, error)) << error;
        EXPECT_EQ(error, "") << l.code;
        EXPECT_GT(out.size(), static_cast<size_t>(Audio::kRate / 10)) << l.code;
        if (l.code == "en")
            english = out;
        else
            EXPECT_NE(out, english) << l.code << " sounds as English does"; // ... and uses it
    }
    std::vector<float> out;
    std::string error;
    EXPECT_TRUE(synthesizeWithEspeak("Bagger", {50, 150}, "xx-nowhere", out, error));
    EXPECT_NE(error.find("no voice \"xx-nowhere\""), std::string::npos) << error;

    // A line said in two languages is two recordings.
    test::TestWorld w;
    Audio& audio = w->service<Audio>();
    audio.record("");
    fakeSpeech(audio);
    audio.speak("Donut", {50, 150});
    w->service<StringTable>().setLanguage("de");
    audio.speak("Donut", {50, 150});
    EXPECT_EQ(audio.synthesisCount(), 2);
}

TEST(Audio, LineBreaksAreSpokenAsPauses) {
    EXPECT_EQ(spokenText("Wow Thats Tasty \n :)"), "Wow Thats Tasty ,  :)");
    EXPECT_EQ(spokenText("Hello"), "Hello");
}

} // namespace
} // namespace candy
