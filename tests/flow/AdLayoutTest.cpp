// Where the shipped scenes' ads fall on landscape screens from 4:3 to 19.5:9: the loading screen's
// native panel (and the banner, when it stays up) leaves the loading bar and its text in view, and the level
// selection's banner covers no level button, nor anything on one (number, caption, picture).

#include "adkit/FacadeFixture.hpp"
#include "engine/ads/AdClient.hpp"
#include "engine/core/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/RectLayout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace candy;
using namespace candy::test;

namespace {

bool overlaps(const AdRect& ad, const Rect& r) {
    return ad.width > 0 && ad.height > 0 && r.x < ad.x + ad.width && ad.x < r.xMax() &&
           r.y < ad.y + ad.height && ad.y < r.yMax();
}

struct Screens : FacadeHarness {

    void load(int scene, Vector2 screen) {
        w->input().setScreenSize(screen);
        std::string error;
        auto& loader = w->service<SceneLoader>();
        if (loader.sceneCount() == 0) {
            ASSERT_TRUE(loader.configure(std::string(CANDY_SOURCE_DIR) + "/levels",
                                         std::string(CANDY_SOURCE_DIR) + "/assets", error))
                << error;
        }
        ASSERT_TRUE(loader.loadImmediately(scene));
        w.frames(10); // ads load and show
    }

    // The view of that format that is shown, or none.
    std::shared_ptr<AdView> shown(AdFormat format) {
        for (auto& v : w->service<AdClient>().views())
            if (v->format() == format && v->visible()) return v;
        return nullptr;
    }
    AdRect rectOf(const AdView& v) { return w->service<AdClient>().viewRect(v); }

    // Every node at or below `root` with a rect, and its screen rect.
    void rects(Node* root, std::vector<std::pair<std::string, Rect>>& out) {
        if (!root->activeInHierarchy()) return;
        if (auto* r = root->getComponent<RectLayout>()) out.emplace_back(root->name(), r->screenRect());
        for (const auto& c : root->children())
            rects(c.get(), out);
    }
};

const Vector2 kScreens[] = {{1280, 720},  {1920, 1080}, {1024, 768}, {2048, 1536},
                            {2340, 1080}, {800, 480},   {1280, 800}};

// Runs `check` on `scene`, reached from the main menu (where the ad kit starts), on each screen.
template <class F> void onEveryScreen(int scene, F check) {
    for (Vector2 screen : kScreens) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        Screens s;
        s.load(0, screen);
        s.load(scene, screen);
        check(s, screen);
    }
}

} // namespace

TEST(AdLayout, TheLoadingScreensNativePanelLeavesTheComingLevelAndTheDriveInView) {
    onEveryScreen(2, [](Screens& s, Vector2 screen) {
        auto native = s.shown(AdFormat::NativeExpress);
        ASSERT_NE(native, nullptr) << "the loading screen shows its native panel";
        const AdRect ad = s.rectOf(*native);
        auto banner = s.shown(AdFormat::Banner);
        for (const char* name : {"ComingPicture", "Road", "RoadFill", "Mover"}) {
            Node* n = s.w->find(name);
            ASSERT_NE(n, nullptr) << name;
            const Rect r = n->getComponent<RectLayout>()->screenRect();
            if (banner) {
                EXPECT_FALSE(overlaps(s.rectOf(*banner), r)) << name << " under the banner";
            }
            EXPECT_FALSE(overlaps(ad, r))
                << name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                << " under the panel at " << ad.x << "," << ad.y << " " << ad.width << "x" << ad.height;
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.xMax(), screen.x);
        }
    });
}

TEST(AdLayout, TheBannerCoversNoLevelButton) {
    onEveryScreen(1, [](Screens& s, Vector2) {
        auto banner = s.shown(AdFormat::Banner);
        ASSERT_NE(banner, nullptr) << "the level selection shows the banner";
        const AdRect ad = s.rectOf(*banner);
        int buttons = 0;
        for (int level = 1; level <= 10; ++level) {
            Node* b = s.w->find("Level" + std::to_string(level) + "Button");
            ASSERT_NE(b, nullptr) << level;
            ++buttons;
            std::vector<std::pair<std::string, Rect>> parts;
            s.rects(b, parts);
            for (auto& [name, r] : parts) {
                EXPECT_FALSE(overlaps(ad, r)) << "level " << level << ": " << name << " at y " << r.y
                                              << " to " << r.yMax() << ", the banner from y " << ad.y;
                EXPECT_GE(r.y, 0) << "level " << level << ": " << name << " above the screen";
            }
        }
        EXPECT_EQ(buttons, 10);
    });
}
