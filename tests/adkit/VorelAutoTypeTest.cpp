#include "adkit/VorelAutoType.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

struct Typewriter {
    TestWorld w;
    Text* text = nullptr;
    VorelAutoType* typer = nullptr;
    explicit Typewriter(float pause) {
        Node* n = w.node("Title");
        text = n->addComponent<Text>();
        text->text = "left over";
        typer = n->addComponent<VorelAutoType>();
        typer->letterPause = pause;
        w.frames(1);
    }
    // The text after each frame, one entry per change, with the frames each step lasted.
    struct Steps {
        std::vector<std::string> texts;
        std::vector<int> frames;
    };
    Steps run(int maxFrames) {
        Steps s{{text->text}, {}};
        int since = 0;
        for (int i = 0; i < maxFrames; ++i) {
            w.frames(1);
            ++since;
            if (text->text != s.texts.back()) {
                s.texts.push_back(text->text);
                s.frames.push_back(since);
                since = 0;
            }
        }
        s.frames.push_back(since); // frames after the last change
        return s;
    }
};

} // namespace

TEST(VorelAutoType, TypesOneCharacterAFrameAndAPauseApart) {
    struct Case {
        float pause;
        int framesPerStep; // one frame, then the pause
    } cases[] = {{0.2f, 13}, {0.05f, 4}, {0.5f, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pause);
        Typewriter t(c.pause);
        t.typer->typeText(t.text, "Candy");
        EXPECT_EQ(t.typer->message, "Candy");
        EXPECT_EQ(t.text->text, "C"); // the first character at once
        const auto steps = t.run(10 * c.framesPerStep);
        EXPECT_EQ(steps.texts, (std::vector<std::string>{"C", "Ca", "Can", "Cand", "Candy"}));
        for (size_t i = 0; i + 1 < steps.frames.size(); ++i)
            EXPECT_EQ(steps.frames[i], c.framesPerStep) << "step " << i;
    }
}

TEST(VorelAutoType, AnEmptyMessageEmptiesTheTextAndWholeLettersAppearEachStep) {
    Typewriter empty(0.2f);
    empty.typer->typeText(empty.text, "");
    EXPECT_EQ(empty.text->text, "");
    EXPECT_EQ(empty.run(60).texts, std::vector<std::string>{""});

    // Letters of more than one byte never show in halves; a stray byte counts as one letter.
    Typewriter letters(0.05f);
    letters.typer->typeText(letters.text, "S\xC3\xBC\xC3\x9F\xF0\x9F\x8D\xAD\xFF!");
    EXPECT_EQ(letters.run(60).texts, (std::vector<std::string>{"S", "S\xC3\xBC", "S\xC3\xBC\xC3\x9F",
                                                               "S\xC3\xBC\xC3\x9F\xF0\x9F\x8D\xAD",
                                                               "S\xC3\xBC\xC3\x9F\xF0\x9F\x8D\xAD\xFF",
                                                               "S\xC3\xBC\xC3\x9F\xF0\x9F\x8D\xAD\xFF!"}));
}

TEST(VorelAutoType, ASecondMessageWhileTypingInterleavesWithTheFirst) {
    Typewriter t(0.2f);
    t.typer->typeText(t.text, "abc");
    t.typer->typeText(t.text, "xyz"); // empties "a", then both go on
    EXPECT_EQ(t.typer->message, "xyz");
    // Both writers wake in the same frame, the first one first.
    EXPECT_EQ(t.run(120).texts, (std::vector<std::string>{"x", "xby", "xbycz"}));
}

TEST(VorelAutoType, StopsWhenItsTextGoesAwayAndRefusesNoText) {
    TestWorld w;
    Node* label = w.node("Label");
    Text* text = label->addComponent<Text>();
    auto* typer = w.node("Typer")->addComponent<VorelAutoType>();
    typer->typeText(text, "a long message");
    w.frames(30);
    w->destroy(label);
    w.frames(300); // the routine finds its text gone and ends

    typer->typeText(nullptr, "nothing");
    EXPECT_EQ(w.log().entries().back().text, "VorelAutoType: no text to type into");
}
