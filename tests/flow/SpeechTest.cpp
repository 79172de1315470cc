/*
 * Checks that bubbles and notifications speak their text, each with its own voice, and that a
 * replaced or stopped line falls silent. A fake synthesiser notes each request and returns a
 * constant signal, so one sample of the mix shows which lines are playing and how many overlap.
 * Lines go from Say or Show through the synthesiser into the mix.
 */
#include "engine/audio/Audio.hpp"
#include "flow/NotificationSystem.hpp"
#include "flow/ThoughtBouble.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

const char* kScene = R"({
  "nodes": [
    {"name": "Customer", "children": [{"name": "Bubble", "components": [{"class": "ThoughtBouble"}]}]},
    {"name": "Baker", "children": [{"name": "Bubble", "components": [
      {"class": "ThoughtBouble", "fields": {"voicePitch": 80, "voiceSpeed": 170}}]}]},
    {"name": "Panel", "components": [{"class": "NotificationSystem"}],
     "children": [{"name": "Message", "components": [{"class": "Text", "fields": {"text": "Serve them!"}}]}]}]
})";

struct Spoken {
    std::string text;
    SpeechVoice voice;
};

// Each line sounds as a constant as loud as its length, so the mix tells which one plays.
struct SpeechWorld {
    TestWorld w;
    Audio* audio = nullptr;
    std::vector<Spoken> spoken;

    SpeechWorld() {
        audio = &w->service<Audio>();
        audio->record("");
        // The callback keeps a pointer to this object, so a SpeechWorld must not be copied or
        // moved.
        audio->setSynthesizer([this](const std::string& text, const SpeechVoice& v, std::vector<float>& out) {
            spoken.push_back({text, v});
            // Two seconds of text length / 100: "Hi" plays at 0.02 and "Thanks!" at 0.07. The line
            // is long enough not to run out while a test takes its samples.
            out.assign(Audio::kRate * 2, static_cast<float>(text.size()) / 100.0f);
            return true;
        });
        candy::test::loadSceneText(w, kScene);
        w.frames(1);
    }
    ThoughtBouble* bubble(const char* character) {
        return w->find(std::string(character) + "/Bubble")->getComponent<ThoughtBouble>();
    }
    float level() {
        float s = 0;
        audio->mix(&s, 1);
        return s;
    }
};

} // namespace

TEST(Speech, ABubbleSpeaksItsLineAndALineReplacedOrStoppedFallsSilent) {
    SpeechWorld s;
    ThoughtBouble* b = s.bubble("Customer");
    b->Say("Hi");
    EXPECT_NEAR(s.level(), 0.02f, 1e-6);
    b->Say("Thanks!"); // the new line replaces the old one
    EXPECT_NEAR(s.level(), 0.07f, 1e-6);
    b->stopSaying();
    EXPECT_EQ(s.level(), 0.0f);
    b->Say("Hi"); // already synthesised
    // Three lines were said but two were synthesised: the second "Hi" reuses the first result.
    EXPECT_EQ(s.audio->synthesisCount(), 2);
    // Hiding the parent has to silence the bubble too, although nobody calls stopSaying.
    s.bubble("Customer")->node().parent()->setActive(false); // the character leaves
    EXPECT_EQ(s.level(), 0.0f);
}

TEST(Speech, EachCharacterHasItsOwnVoiceAndNotificationsAreRead) {
    SpeechWorld s;
    s.bubble("Customer")->Say("Hello");
    s.bubble("Baker")->Say("Hello");
    NotificationSystem::Instance(s.w.world())->Show();
    // "Hello" is synthesised twice because the voices differ; sharing one result between them
    // would give 2 here.
    ASSERT_EQ(s.spoken.size(), 3u);
    EXPECT_EQ(s.spoken[2].text, "Serve them!");
    EXPECT_FLOAT_EQ(s.spoken[1].voice.pitch, 80);
    EXPECT_FLOAT_EQ(s.spoken[1].voice.speed, 170);
    EXPECT_TRUE(s.spoken[0].voice.pitch != 80 || s.spoken[0].voice.speed != 170);
    // All three lines play together, so their levels add up: 5, 5 and 11 characters give 0.21.
    EXPECT_NEAR(s.level(), 0.05f + 0.05f + 0.11f, 1e-6);
}
