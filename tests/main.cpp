#include "app/Registration.hpp"
#include "engine/text/StringTable.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // A game started here with a fresh store takes its language from the system: English, as the
    // tests expect, whatever the machine's locale.
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    candy::registerAllClasses();
    // Worlds of tests speak with the game's own tables.
    candy::StringTable::setDefaultFolder(CANDY_SOURCE_DIR "/levels/strings");
    return RUN_ALL_TESTS();
}
