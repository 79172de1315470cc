/*
 * Plays a picture queue from its first picture to the level-complete screen and judges it by the
 * colours and sprites left on the scene's images. Each test builds a scene as text, loads it into
 * a Queue and steps simulated time, with a call to UpdateImages standing for one drop. Two delays
 * shape the checks: 0.35 s before the current picture appears and 3 s before the end screen.
 */
#include "flow/ImageManagment.hpp"
#include "engine/ui/Image.hpp"
#include "flow/Tutorial.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// Ids and references come from the same counter, so they stay in step: two pictures give the
// assets p0 and p1 and the list "#p0","#p1". Zero pictures leave both arrays empty, which is still
// valid JSON. Done starts inactive so that its activation can mark the end of the level.
std::string queueScene(int pictures) {
    std::string assets, list;
    for (int k = 0; k < pictures; ++k) {
        assets +=
            (k ? "," : "") + std::string(R"({"id": "p)") + std::to_string(k) + R"(", "class": "Sprite"})";
        list += (k ? "," : "") + std::string("\"#p") + std::to_string(k) + "\"";
    }
    return R"({"assets": [)" + assets + R"(], "nodes": [
      {"name": "Hand", "components": [{"class": "Tutorial"}]},
      {"id": "panel", "name": "Panel", "components": [{"class": "Image"},
        {"class": "ImageManagment", "fields": {"image1": "#i1/Image", "image2": "#i2/Image", "image3": "#i3/Image",
          "image4": "#i4/Image", "all_images": [)" +
           list + R"(], "levelComplete": "#done"}}],
       "children": [{"id": "i1", "name": "Current", "components": [{"class": "Image"}]},
                    {"id": "i2", "name": "Next1", "components": [{"class": "Image"}]},
                    {"id": "i3", "name": "Next2", "components": [{"class": "Image"}]},
                    {"id": "i4", "name": "Next3", "components": [{"class": "Image"}]}]},
      {"id": "done", "name": "Done", "active": false}]})";
}

struct Queue {
    TestWorld w;
    explicit Queue(int pictures) { candy::test::loadSceneText(w, queueScene(pictures)); }
    ImageManagment& im() { return *w->find("Panel")->getComponent<ImageManagment>(); }
    Image& image(const char* name) { return *w->find(name)->getComponent<Image>(); }
    // The picture an image shows: its index in the queue, or -1 when it is transparent.
    int shows(const char* name) {
        Image& i = image(name);
        // Transparency is tested first, so a hidden image counts as -1 whatever sprite it holds. A
        // visible image whose sprite is not in the queue falls through to -2, which no test
        // expects.
        if (i.color.a == 0) return -1;
        const auto& all = im().all_images;
        for (size_t k = 0; k < all.size(); ++k)
            if (all[k].get() == i.sprite.get()) return static_cast<int>(k);
        return -2;
    }
    std::vector<int> shown() { return {shows("Current"), shows("Next1"), shows("Next2"), shows("Next3")}; }
    bool hintShown() { return w->find("Hand")->activeSelf(); }
    bool complete() { return w->find("Done")->activeSelf(); }
};

} // namespace

TEST(PictureQueue, FourPicturesAdvanceWithEachDropAndEndWithTheLevelCompleteScreen) {
    Queue q(4);
    q.w.frames(1);
    EXPECT_EQ(q.im().currIndex, 0);
    EXPECT_TRUE(q.hintShown());
    // The current picture shows up 0.35 s after it became current.
    EXPECT_EQ(q.shown(), (std::vector<int>{-1, 1, 2, 3}));
    // At 60 frames a second, 0.35 s is 21 frames. The first frame and these 20 reach that mark
    // with the picture still hidden; two more carry the clock past it.
    q.w.frames(20);
    EXPECT_EQ(q.shown(), (std::vector<int>{-1, 1, 2, 3}));
    q.w.frames(2);
    EXPECT_EQ(q.shown(), (std::vector<int>{0, 1, 2, 3}));

    q.im().UpdateImages();
    EXPECT_FALSE(q.hintShown());
    EXPECT_EQ(q.shown(), (std::vector<int>{-1, 2, 3, -1}));
    q.w.seconds(0.4);
    EXPECT_EQ(q.shown(), (std::vector<int>{1, 2, 3, -1}));
    // A hint the level shows again later is not hidden by later drops.
    Tutorial::Instance(q.w.world())->Show();
    // Two drops with no frame between them both count: the index goes from 1 to 3, and the last
    // picture stands alone.
    q.im().UpdateImages();
    q.im().UpdateImages();
    EXPECT_TRUE(q.hintShown());
    q.w.seconds(0.4);
    EXPECT_EQ(q.shown(), (std::vector<int>{3, -1, -1, -1}));
    EXPECT_EQ(q.image("Panel").color.a, 1);

    q.im().UpdateImages();
    q.w.seconds(0.4);
    EXPECT_EQ(q.shown(), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(q.image("Panel").color.a, 0);
    // The 0.4 s above belong to the 3 s wait: 0.4 + 2.5 = 2.9 s is too early, and 0.15 s more
    // makes 3.05 s.
    q.w.seconds(2.5);
    EXPECT_FALSE(q.complete());
    q.w.seconds(0.15);
    EXPECT_TRUE(q.complete());
}

TEST(PictureQueue, WithoutPicturesTheLevelEndsAfterTheWait) {
    Queue q(0);
    q.w.frames(1);
    EXPECT_EQ(q.shown(), (std::vector<int>{-1, -1, -1, -1}));
    // An empty queue needs no drop to finish, so the same 3 s wait runs from the start.
    q.w.seconds(2.9);
    EXPECT_FALSE(q.complete());
    q.w.seconds(0.2);
    EXPECT_TRUE(q.complete());
}
