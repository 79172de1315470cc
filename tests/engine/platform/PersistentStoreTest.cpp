/*
 * Drives the SQLite-backed key/value store through its public calls and through the file it leaves
 * behind. Log entries are captured in memory, so a test can check both what was stored and how
 * many error lines it cost. The usual path is to open a store, change it, save or close it, then
 * open another store on the same path and read back. Trouble is made from outside the store: a
 * killed child process, triggers added over a second SQLite connection, damaged bytes, and a path
 * that runs through a plain file.
 */
#include "engine/platform/PersistentStore.hpp"

#include "ScratchDir.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace candy;
namespace fs = std::filesystem;

namespace {

// Member order matters: path is built from dir, so dir must be declared first. The constructor
// body runs after the member initialisers, so sink already exists when it is attached to log.
struct LoggedTest : testing::Test {
    LoggedTest() { log.addSink(sink); }
    std::vector<MemoryLogSink::Entry> errors() const {
        std::vector<MemoryLogSink::Entry> out;
        for (auto& e : sink->entries())
            if (e.level == LogLevel::Error) out.push_back(e);
        return out;
    }
    Log log;
    std::shared_ptr<MemoryLogSink> sink = std::make_shared<MemoryLogSink>();
    fs::path dir = test::scratchDir();
    // The scratch folder exists by now but its "progress" subfolder does not, so opening a store
    // here also requires the store to make the missing folder.
    std::string path = (dir / "progress" / "store.sqlite").string();
};

using PersistentStoreTest = LoggedTest;

// The bytes of a sound SQLite file made by `sql` (a store table of some other shape).
std::string databaseBytes(const fs::path& scratch, const char* sql) {
    const std::string file = (scratch / "made.sqlite").string();
    // Several cases build their database under this one name. A leftover file would already hold a
    // table or view called store, and the next CREATE would fail.
    fs::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return test::readFile(file);
}

} // namespace

TEST_F(PersistentStoreTest, SavedChangesSurviveReopening) {
    {
        PersistentStore store(path, log);
        EXPECT_TRUE(store.isBackedByFile());
        // The fallback -7 is a value this test never stores, so getting it back means the key is
        // absent.
        EXPECT_EQ(store.getInt("level1", -7), -7);
        store.setInt("level1", 1);
        store.setInt("levelToLoad", 3);
        store.setInt("min", INT_MIN);
        store.setInt("max", INT_MAX);
        store.setInt("gone", 5);
        store.deleteKey("gone");
        // Reads see writes at once, before any save.
        EXPECT_EQ(store.getInt("levelToLoad", 0), 3);
        EXPECT_FALSE(store.hasKey("gone"));
        EXPECT_TRUE(store.save());
    }
    {
        PersistentStore store(path, log);
        EXPECT_EQ(store.getInt("level1", 0), 1);
        EXPECT_EQ(store.getInt("levelToLoad", 0), 3);
        EXPECT_EQ(store.getInt("min", 0), INT_MIN);
        EXPECT_EQ(store.getInt("max", 0), INT_MAX);
        EXPECT_FALSE(store.hasKey("gone"));

        // The order is the point here: deleteAll() must drop both the saved rows and this unsaved
        // change, while level2, set after it, must survive the same save.
        store.setInt("levelToLoad", 4);
        store.deleteAll();
        store.setInt("level2", 1);
        EXPECT_TRUE(store.save());
    }
    {
        PersistentStore store(path, log);
        EXPECT_FALSE(store.hasKey("level1"));
        EXPECT_FALSE(store.hasKey("levelToLoad"));
        EXPECT_EQ(store.getInt("level2", 0), 1);
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(PersistentStoreTest, KeysAreStoredVerbatim) {
    using namespace std::string_literals;
    // Keys that break if they are pasted into SQL, folded or trimmed. The s suffix keeps the NUL
    // inside the string, making it 10 characters long; cut at the NUL it would collide with the
    // plain "nul" that follows.
    const std::vector<std::string> keys = {
        "it's",   "\"quoted\"", "'); DROP TABLE store; --", "x' OR '1'='1", "50%_off", "", "level1",
        "LEVEL1", "level1 ",    "caramelo dulce \xc3\xb1",  "nul\0inside"s, "nul",
    };
    {
        PersistentStore store(path, log);
        // Each key gets its own number, so two keys that fall together show up as a wrong value:
        // "level1" is 106, "LEVEL1" 107 and "level1 " 108.
        for (size_t i = 0; i < keys.size(); ++i)
            store.setInt(keys[i], static_cast<int>(i) + 100);
        ASSERT_TRUE(store.save());
    }
    PersistentStore store(path, log);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store.getInt(keys[i], -1), static_cast<int>(i) + 100);
    }
    EXPECT_FALSE(store.hasKey("level1  "));
    EXPECT_TRUE(errors().empty());
}

TEST_F(PersistentStoreTest, ProcessKilledRightAfterSaveKeepsEverySavedValue) {
    constexpr int kSaves = 40;
    // The parent opens its store only after the child is gone, because an SQLite connection must
    // not be carried across a fork.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Log childLog;
        PersistentStore store(path, childLog);
        for (int i = 0; i < kSaves; ++i) {
            store.setInt("count", i);
            store.setInt("level" + std::to_string(i), 1);
            // _exit skips static destructors and exit handlers. A normal exit in the child could
            // remove the temporary folder the parent is about to read. Code 3 means a save failed,
            // and 4 below means the kill did not take effect.
            if (!store.save()) _exit(3);
        }
        store.setInt("unsaved", 1);
        // SIGKILL cannot be caught, so the store's destructor gets no chance to write the pending
        // change.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Separates death by the signal from an exit with code 3 or 4. The child's log has no sink, so
    // this status is the only word of a failed save there.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    PersistentStore store(path, log);
    EXPECT_EQ(store.getInt("count", -1), kSaves - 1);
    for (int i = 0; i < kSaves; ++i)
        EXPECT_EQ(store.getInt("level" + std::to_string(i), 0), 1) << i;
    // The file holds exactly what the last save left: the change made after it died with the
    // process (an orderly close would have saved it; a kill is not one).
    EXPECT_FALSE(store.hasKey("unsaved"));
    EXPECT_TRUE(errors().empty());
}

TEST_F(PersistentStoreTest, AnOrderlyCloseSavesWhatIsPending) {
    {
        PersistentStore store(path, log);
        store.setInt("level1", 1);
        store.setInt("levelToLoad", 3);
        ASSERT_TRUE(store.save());
        // One new key and one deletion of a row already in the file, both left unsaved so that
        // only the destructor can write them.
        store.setInt("level2", 1);
        store.deleteKey("levelToLoad");
    }
    PersistentStore store(path, log);
    EXPECT_EQ(store.getInt("level1", 0), 1);
    EXPECT_EQ(store.getInt("level2", 0), 1);
    EXPECT_FALSE(store.hasKey("levelToLoad"));
    EXPECT_TRUE(errors().empty());
}

namespace {

// A second connection to the store's file, as another program (or a full disk) would be: here it
// makes every write to the table fail until it is told to stop.
struct RefusingWrites {
    explicit RefusingWrites(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Triggers are part of the file's schema, so they also bind the connection the store
        // already has open. RAISE(ABORT) undoes only the current statement; earlier ones in the
        // same transaction stand until the saver rolls back.
        exec(
            "CREATE TRIGGER refuse_insert BEFORE INSERT ON store BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
            "CREATE TRIGGER refuse_update BEFORE UPDATE ON store BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
            "CREATE TRIGGER refuse_delete BEFORE DELETE ON store BEGIN SELECT RAISE(ABORT, 'disk full'); "
            "END;");
    }
    // Closing leaves the triggers in the file; only stop() removes them.
    ~RefusingWrites() { sqlite3_close(db); }
    void stop() {
        exec("DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update; DROP TRIGGER refuse_delete;");
    }
    void exec(const char* sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        // SQLite allocates the message, so it is released with sqlite3_free, after the expectation
        // above has finished printing it.
        sqlite3_free(message);
    }
    sqlite3* db = nullptr;
};

} // namespace

TEST_F(PersistentStoreTest, AFailedSaveKeepsItsChangesForTheNextSave) {
    struct Case {
        const char* name;
        bool clearAll;
    } cases[] = {{"changed and deleted keys", false}, {"everything deleted, then a key set", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is built once per test, not once per case, so the file and the captured log
        // are reset by hand.
        fs::remove_all(dir / "progress");
        sink->clear();
        {
            PersistentStore store(path, log);
            store.setInt("level1", 1);
            store.setInt("levelToLoad", 3);
            ASSERT_TRUE(store.save());
        }
        PersistentStore store(path, log);
        // Must come after the block above: the triggers can only be created on a store table that
        // already exists.
        RefusingWrites refusing(path);
        // Both cases end with level2 set and levelToLoad gone. They differ in level1, which
        // survives single deletions but not deleteAll().
        if (c.clearAll) store.deleteAll();
        store.setInt("level2", 1);
        if (!c.clearAll) store.deleteKey("levelToLoad");

        EXPECT_FALSE(store.save());
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].text.find("Cannot save persistent store " + path), std::string::npos)
            << errors()[0].text;
        // Nothing of the failed save reached the file, and reads still see the changes.
        {
            // A separate store sees only what is in the file, so it shows the state of the last
            // good save: no level2, and levelToLoad still 3.
            PersistentStore reader(path, log);
            EXPECT_FALSE(reader.hasKey("level2"));
            EXPECT_EQ(reader.getInt("levelToLoad", 0), 3);
        }
        EXPECT_EQ(store.getInt("level2", 0), 1);
        EXPECT_FALSE(store.hasKey("levelToLoad"));

        refusing.stop();
        // No change is repeated before this save, so it can succeed only with what the store kept
        // from the failed one.
        EXPECT_TRUE(store.save());
        PersistentStore reopened(path, log);
        EXPECT_EQ(reopened.getInt("level2", 0), 1);
        EXPECT_FALSE(reopened.hasKey("levelToLoad"));
        EXPECT_EQ(reopened.hasKey("level1"), !c.clearAll);
        EXPECT_EQ(errors().size(), 1u);
    }
}

TEST_F(PersistentStoreTest, DamagedFileIsSetAsideWithOneErrorLine) {
    // A real store with its table page overwritten, beside a file that was never a database.
    {
        PersistentStore store(path, log);
        for (int i = 0; i < 20; ++i)
            store.setInt("level" + std::to_string(i), i);
        ASSERT_TRUE(store.save());
    }
    std::string brokenStore = test::readFile(path);
    ASSERT_GE(brokenStore.size(), 8192u);
    // With 4096-byte pages this wipes page 2 and leaves page 1, with the file header and schema,
    // intact. The file still looks like a database, and the damage shows only when the table is
    // read. The size check above keeps the fill within the string.
    std::fill(brokenStore.begin() + 4096, brokenStore.begin() + 8192, '\xff');

    struct Case {
        const char* name;
        std::string bytes;
        bool earlierDamagedFile;
    };
    const Case cases[] = {
        {"text file", "levelToLoad=3\nthis is not a database\n", false},
        {"broken page", brokenStore, false},
        {"earlier damaged file is kept", "garbage", true},
        // Sound databases whose store table no save could write to.
        {"a store table without a primary key",
         databaseBytes(
             dir, "CREATE TABLE store (key TEXT, value INTEGER); INSERT INTO store VALUES ('level1', 7)"),
         false},
        {"a store table of three columns",
         databaseBytes(dir, "CREATE TABLE store (key TEXT PRIMARY KEY, value INTEGER, note TEXT)"), false},
        {"a store that is a view",
         databaseBytes(dir, "CREATE VIEW store AS SELECT 'level1' AS key, 7 AS value"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path caseDir = dir / "cases";
        // Without a fresh folder, the second case would find the first one's ".damaged" file and
        // its own would go to ".damaged-2".
        fs::remove_all(caseDir);
        fs::create_directories(caseDir);
        const std::string casePath = (caseDir / "store.sqlite").string();
        test::writeFile(casePath, c.bytes);
        std::string expectedAside = casePath + ".damaged";
        if (c.earlierDamagedFile) {
            test::writeFile(expectedAside, "older");
            expectedAside = casePath + ".damaged-2";
        }
        sink->clear();

        {
            PersistentStore store(casePath, log);
            EXPECT_TRUE(store.isBackedByFile());
            // Some of the damaged inputs do hold level1 or levelToLoad, such as the table without
            // a primary key with its 7. Nothing is carried over from them.
            EXPECT_FALSE(store.hasKey("level1"));
            EXPECT_FALSE(store.hasKey("levelToLoad"));
            store.setInt("level1", 1);
            EXPECT_TRUE(store.save());
        }
        const auto entries = sink->entries();
        // Counts entries of every level, so an extra warning or information line fails too.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, LogLevel::Error);
        EXPECT_NE(entries[0].text.find(casePath), std::string::npos) << entries[0].text;
        EXPECT_EQ(entries[0].text.find('\n'), std::string::npos) << entries[0].text;
        // The file set aside must match the original byte for byte.
        EXPECT_EQ(test::readFile(expectedAside), c.bytes);
        if (c.earlierDamagedFile) {
            EXPECT_EQ(test::readFile(casePath + ".damaged"), "older");
        }

        sink->clear();
        PersistentStore reopened(casePath, log);
        EXPECT_EQ(reopened.getInt("level1", 0), 1);
        // The replacement file is sound, so opening it again logs nothing.
        EXPECT_EQ(sink->size(), 0u);
    }
}

TEST_F(PersistentStoreTest, UnusableFolderKeepsValuesForTheRunAndSaveReportsFailure) {
    // A plain file in the folder's place stops the store whoever runs the test; permissions alone
    // would not stop root.
    test::writeFile(dir / "file", "a file where a folder should be");
    const std::string blocked = (dir / "file" / "store.sqlite").string();

    PersistentStore store(blocked, log);
    EXPECT_FALSE(store.isBackedByFile());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].text.find(blocked), std::string::npos);

    store.setInt("level1", 1);
    EXPECT_EQ(store.getInt("level1", 0), 1);
    EXPECT_FALSE(store.save());
    // Opening logged the first line and the first failed save adds the second.
    EXPECT_EQ(errors().size(), 2u);
    // Every later save fails too, but the store said so once.
    for (int i = 2; i < 6; ++i) {
        store.setInt("level" + std::to_string(i), 1);
        EXPECT_FALSE(store.save());
    }
    EXPECT_EQ(errors().size(), 2u);
}
