// Every text of every language fits where the game shows it: each keyed label of every scene, the
// speech bubbles and the notification with every line of their level, the tap label with every
// name, the finale's caption and the grown-ups' gate with its title and every question. A text
// fits when the renderer's wrap and shrink (TextCache::fittedPixels) leave no line below the rect
// and no word past its side, at no less than 70 % of its size. And every key of every table is in
// every language.

#include "engine/ads/ParentalGate.hpp"
#include "engine/gl/TextCache.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/text/Languages.hpp"
#include "engine/text/StringTable.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/Text.hpp"
#include "flow/Finale.hpp"
#include "flow/TapLabel.hpp"
#include "flow/ThoughtBouble.hpp"
#include "story/LD8.hpp"
#include "support/TestWorld.hpp"

#include <SDL_ttf.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

using namespace candy;
using candy::test::TestWorld;

namespace {

const std::string kLevels = std::string(CANDY_SOURCE_DIR) + "/levels";
const std::string kAssets = std::string(CANDY_SOURCE_DIR) + "/assets";

std::map<std::string, StringTable::Entries> allTables() {
    std::map<std::string, StringTable::Entries> out;
    for (const Language& l : languages()) {
        std::string error;
        EXPECT_TRUE(StringTable::readLanguage(kLevels + "/strings", l.code, out[std::string(l.code)], error))
            << error;
    }
    return out;
}

// Where a text is shown: its rect in canvas units and its type.
struct Place {
    std::string where;
    float w = 0, h = 0;
    int fontSize = 0;
    bool bold = false;
};

Place placeOf(const Text& t, std::string where) {
    const auto* r = t.getComponent<RectLayout>();
    const Vector2 size = r ? r->size() : Vector2{};
    return {std::move(where), size.x, size.y, t.fontSize, t.bold};
}

class TextFit : public testing::Test {
  protected:
    static void SetUpTestSuite() { ttf_ = TTF_WasInit() || TTF_Init() == 0; }

    void SetUp() override {
        ASSERT_TRUE(ttf_) << TTF_GetError();
        std::string error;
        ASSERT_TRUE(cache_.init(kAssets, error)) << error;
    }

    // Every text of `keys` in every language at `place` (as wide as `widen` makes it for the text).
    void expectFits(const Place& place, const std::vector<std::string>& keys,
                    const std::function<float(const std::string&)>& widen = {}) {
        ASSERT_GT(place.w, 0) << place.where;
        ASSERT_GT(place.h, 0) << place.where;
        const int h = static_cast<int>(place.h);
        for (const auto& [code, table] : tables_)
            for (const std::string& key : keys) {
                auto it = table.find(key);
                if (it == table.end()) continue; // the key test names it
                const int w = static_cast<int>(widen ? widen(it->second) : place.w);
                const int px = cache_.fittedPixels(it->second, place.fontSize, place.bold, w, h);
                EXPECT_TRUE(cache_.fits(it->second, px, place.bold, w, h))
                    << place.where << " (" << w << " x " << h << ", size " << place.fontSize << "): " << code
                    << " " << key << " \"" << it->second << "\" does not fit even at size " << px;
                // Made smaller, it still reads: a translation too long for that is written shorter.
                EXPECT_GE(px * 10, place.fontSize * 7) << place.where << ": " << code << " " << key << " \""
                                                       << it->second << "\" only fits at size " << px;
                ++checked_;
            }
    }

    std::vector<std::string> keysStarting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& [key, text] : tables_.at("en"))
            if (key.rfind(prefix, 0) == 0) out.push_back(key);
        return out;
    }

    static inline bool ttf_ = false;
    gl::TextCache cache_;
    std::map<std::string, StringTable::Entries> tables_ = allTables();
    size_t checked_ = 0;
};

} // namespace

TEST_F(TextFit, EveryTextOfEveryLanguageFitsWhereItIsShown) {
    TestWorld w;
    auto& loader = w->service<SceneLoader>();
    std::string error;
    ASSERT_TRUE(loader.configure(kLevels, kAssets, error)) << error;
    std::set<std::string> keyed;
    for (int scene = 0; scene < loader.sceneCount(); ++scene) {
        ASSERT_TRUE(loader.loadImmediately(scene)) << scene;
        w.frames(1);
        const std::string name = std::filesystem::path(loader.scenePath(scene)).filename().string();
        for (Text* t : w->findComponents<Text>(true))
            if (!t->key.empty()) {
                expectFits(placeOf(*t, name + ": " + t->node().name()), {t->key});
                keyed.insert(t->key);
            }
        // What directors say into bubbles and the notification: every line of the level.
        if (loader.isLevel(scene)) {
            const auto lines = keysStarting(fmt::format("level{}.", scene - loader.firstLevel() + 1));
            for (ThoughtBouble* b : w->findComponents<ThoughtBouble>(true))
                if (b->RefernceOfOBJTEX)
                    expectFits(placeOf(*b->RefernceOfOBJTEX, name + ": a bubble"), lines);
            for (LD8* d : w->findComponents<LD8>(true))
                if (d->notificationText)
                    expectFits(placeOf(*d->notificationText, name + ": the notice"), lines);
        }
        for (TapLabel* l : w->findComponents<TapLabel>(true))
            if (l->label) {
                const Place p = placeOf(*l->label, name + ": the tap label");
                expectFits(p, keysStarting("tap."), [&p](const std::string& text) {
                    return TapLabel::widthFor(text, p.fontSize, p.w);
                });
            }
        for (Finale* f : w->findComponents<Finale>(true))
            if (f->caption)
                expectFits(placeOf(*f->caption, name + ": the finale's caption"), keysStarting("finale."));
    }
    // Labels the level data ties to keys were all found in some scene.
    for (const char* key :
         {"menu.chooseLevel", "menu.leaveGame", "ui.paused", "ui.wellDone", "level1.instruction"})
        EXPECT_TRUE(keyed.count(key)) << key;

    auto& gate = w->service<ParentalGate>();
    ASSERT_TRUE(gate.openAfterGate("https://example.org/"));
    for (const char* part : {"GateTitle", "GateQuestion"})
        ASSERT_NE(w->find(part), nullptr) << part;
    expectFits(placeOf(*w->find("GateTitle")->getComponent<Text>(), "the gate's title"), {"gate.title"});
    // The question with each number in it.
    const Place question = placeOf(*w->find("GateQuestion")->getComponent<Text>(), "the gate's question");
    for (const auto& [code, table] : tables_)
        for (int n = 10; n < 100; ++n) {
            std::string q = table.at("gate.question");
            q.replace(q.find("{number}"), 8, table.at(fmt::format("gate.number.{}", n)));
            const int px = cache_.fittedPixels(q, question.fontSize, true, static_cast<int>(question.w),
                                               static_cast<int>(question.h));
            EXPECT_TRUE(cache_.fits(q, px, true, static_cast<int>(question.w), static_cast<int>(question.h)))
                << code << ": \"" << q << "\"";
        }
    EXPECT_GT(checked_, 1000u);
}

TEST_F(TextFit, TheFontHasEveryLetterOfEveryLanguage) {
    // DejaVu Sans, regular and bold, as the renderer opens it (Turkish ı ğ ş, Portuguese ã õ ç...).
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const std::string path =
            std::filesystem::exists(kAssets + "/fonts/" + file) ? kAssets + "/fonts/" + file : dir + file;
        TTF_Font* font = TTF_OpenFont(path.c_str(), 20);
        ASSERT_NE(font, nullptr) << path;
        for (const auto& [code, table] : tables_)
            for (const auto& [key, text] : table) {
                // UTF-8 to code points.
                for (size_t i = 0; i < text.size();) {
                    const auto c = static_cast<unsigned char>(text[i]);
                    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                    Uint32 cp = n == 1 ? c : c & (0x3F >> (n - 1));
                    for (int k = 1; k < n && i + static_cast<size_t>(k) < text.size(); ++k)
                        cp =
                            (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
                    i += static_cast<size_t>(n);
                    if (cp < 0x20) continue; // a line break
                    EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
                        << file << " has no U+" << std::hex << cp << " for " << code << " " << key;
                }
            }
        TTF_CloseFont(font);
    }
}

TEST(StringTables, EveryKeyOfEveryTableIsInEveryLanguage) {
    namespace fs = std::filesystem;
    const fs::path root = kLevels + "/strings";
    auto read = [](const fs::path& file) {
        std::ifstream in(file);
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        return doc.is_object() && doc.contains("strings") ? doc["strings"] : nlohmann::json::object();
    };
    // File by file: a level's lines are in that level's table in every language.
    for (const auto& file : fs::directory_iterator(root / "en")) {
        const std::string name = file.path().filename().string();
        const nlohmann::json english = read(file.path());
        ASSERT_FALSE(english.empty()) << name;
        for (const Language& l : languages()) {
            const fs::path path = root / std::string(l.code) / name;
            ASSERT_TRUE(fs::exists(path)) << path;
            const nlohmann::json table = read(path);
            for (const auto& [key, text] : english.items()) {
                ASSERT_TRUE(table.contains(key)) << l.code << "/" << name << " has no " << key;
                const std::string said = table[key].get<std::string>();
                EXPECT_FALSE(said.empty()) << l.code << "/" << name << ": " << key;
                EXPECT_EQ(text.get<std::string>().find("{number}") != std::string::npos,
                          said.find("{number}") != std::string::npos)
                    << l.code << ": " << key;
            }
            for (const auto& [key, text] : table.items())
                EXPECT_TRUE(english.contains(key))
                    << l.code << "/" << name << ": " << key << " is not in English";
        }
    }
}
