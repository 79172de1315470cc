// Rows of the store file edited by hand (a parent "unlocking" levels with a database tool): a
// row the game can read as a 32-bit whole number is read; any other is skipped with one error
// line naming its key, and the rest of the store stays as it was.

#include "engine/platform/PersistentStore.hpp"

#include "ScratchDir.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>

using namespace candy;

TEST(StoreRows, RowsEditedByHandAreReadOnlyAsThirtyTwoBitWholeNumbers) {
    struct Row {
        const char* key;
        const char* value; // SQL, as a database tool would write it
        std::optional<int> read;
    } rows[] = {
        {"level2", "1", 1},
        {"max", "2147483647", INT_MAX},
        {"min", "-2147483648", INT_MIN},
        {"level3", "'1'", 1}, // text that is a whole number: the column's integer affinity takes it
        {"level4", "2.0", 2}, // a real with no fraction, likewise
        {"level5", "'yes'", std::nullopt},
        {"level6", "1.5", std::nullopt},
        {"level7", "2147483648", std::nullopt},
        {"level8", "-2147483649", std::nullopt},
        {"level9", "x'01'", std::nullopt},
        {"level10", "' 1 '", 1}, // blanks around it too
        {"stars1", "9.9e99", std::nullopt},
    };
    Log log;
    auto sink = std::make_shared<MemoryLogSink>();
    log.addSink(sink);
    const std::string path = (test::scratchDir() / "store.sqlite").string();
    {
        PersistentStore store(path, log);
        store.setInt("levelToLoad", 3);
        ASSERT_TRUE(store.save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const Row& r : rows) {
        const std::string sql =
            std::string("INSERT INTO store (key, value) VALUES ('") + r.key + "', " + r.value + ")";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);

    PersistentStore store(path, log);
    int skipped = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " = " + r.value);
        EXPECT_EQ(store.hasKey(r.key), r.read.has_value());
        EXPECT_EQ(store.getInt(r.key, -7), r.read.value_or(-7));
        const std::string line = "Persistent store " + path + ": ignoring key \"" + r.key +
                                 "\", its value is not a 32-bit integer";
        EXPECT_EQ(sink->contains(line), !r.read.has_value());
        skipped += !r.read.has_value();
    }
    EXPECT_EQ(store.getInt("levelToLoad", 0), 3);
    EXPECT_EQ(sink->entries().size(), static_cast<size_t>(skipped));
    // Each skipped key can be written again as a whole number, and reads back.
    store.setInt("level5", 1);
    ASSERT_TRUE(store.save());
    PersistentStore again(path, log);
    EXPECT_EQ(again.getInt("level5", 0), 1);
}
