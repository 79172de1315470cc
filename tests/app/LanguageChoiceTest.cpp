// Which language a run speaks: a given setting, else the store's choice, else (the first start)
// the system's, kept from then on; and a scene loaded after the choice changed speaks the new one.

#include "app/LanguageChoice.hpp"

#include "engine/core/Settings.hpp"
#include "engine/platform/PersistentStore.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/text/StringTable.hpp"
#include "engine/ui/Text.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

TEST(LanguageChoice, TheSettingThenTheStoreThenTheSystemWhichTheStoreThenKeeps) {
    const struct {
        const char* setting;
        int stored; // -1: nothing stored yet
        const char* system;
        const char* want;
        int storedAfter;
    } cases[] = {
        {"fr", 1, "tr", "fr", 1},       // a run's setting leaves the player's choice alone
        {"pt_BR", 1, "tr", "pt-BR", 1}, // written as a locale
        {"", 1, "tr", "de", 1},         // the player's choice
        {"", -1, "tr", "tr", 5},        // the first start: the system's, kept
        {"", -1, "en", "en", 0},        //
        {"", 99, "pt-BR", "pt-BR", 4},  // a value no language has: as a first start
    };
    for (const auto& c : cases) {
        TestWorld w;
        const auto dir = test::scratchDir();
        PersistentStore store((dir / "prefs.sqlite").string(), w->log());
        store.deleteAll();
        if (c.stored >= 0) store.setInt("app.language", c.stored);
        Settings settings = Settings::defaults();
        settings.set("app.language", c.setting);
        EXPECT_EQ(chosenLanguage(settings, store, c.system), c.want) << c.setting << " " << c.stored;
        EXPECT_EQ(store.getInt("app.language", -1), c.storedAfter) << c.setting << " " << c.stored;
    }
}

TEST(LanguageChoice, ASceneLoadedAfterAChangeSpeaksTheNewLanguage) {
    // As the grown-ups' corner does: the choice written to the store, a scene loaded again.
    TestWorld w;
    w->service<Platform>().install(Settings::defaults(), test::scratchDir().string());
    chooseLanguageAtEachLoad(w.world());
    auto& loader = w->service<SceneLoader>();
    std::string error;
    ASSERT_TRUE(loader.configure(std::string(CANDY_SOURCE_DIR) + "/levels",
                                 std::string(CANDY_SOURCE_DIR) + "/assets", error))
        << error;
    auto title = [&w] {
        for (Text* t : w->findComponents<Text>())
            if (t->key == "menu.chooseLevel") return t->text;
        return std::string("(no such label)");
    };
    w->service<Platform>().store().setInt("app.language", 0);
    ASSERT_TRUE(loader.loadImmediately(1));
    w.frames(1);
    EXPECT_EQ(title(), "Choose a level");
    w->service<Platform>().store().setInt("app.language", 1);
    w.frames(1);
    EXPECT_EQ(title(), "Choose a level"); // the scene on show stays as it is
    ASSERT_TRUE(loader.loadImmediately(1));
    w.frames(1);
    EXPECT_EQ(title(), "W\u00e4hle ein Level");
    EXPECT_EQ(w->service<StringTable>().voice(), "de");
}
