#pragma once
// The player's progress across runs: 32-bit integers by key in one SQLite file.
//
// Reads come from an in-memory copy that writes keep in step, so a per-frame getInt costs no SQL.
// Writes wait in memory until save(), which commits them all in one transaction (rollback journal,
// synchronous FULL): after a crash at any moment the file holds exactly what the last completed
// save left there. A file that is not a store (or is damaged, or whose table has another shape)
// is set aside and replaced, with one error line; if no file can be used at all, the store keeps working in
// memory for this run. Main thread only.

#include <map>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;

namespace candy {

class Log;

class PersistentStore {
  public:
    PersistentStore(std::string path, Log& log);
    // An orderly close commits what is still pending, as the device's own store does at quit.
    ~PersistentStore();
    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    int getInt(std::string_view key, int defaultValue) const;
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    // Commits every change since the last save. False when the changes could not be written (said
    // in an error line, the first time in a run); they stay pending and the next save tries again.
    bool save();

    const std::string& path() const { return path_; }
    // False when no file could be opened and values live only as long as this object.
    bool isBackedByFile() const { return db_ != nullptr; }

  private:
    enum class OpenOutcome { Opened, Damaged, Failed };
    OpenOutcome open(std::string& why);
    void close();
    std::string moveDamagedFilesAside();
    bool writePending(std::string& why);

    std::string path_;
    Log& log_;
    sqlite3* db_ = nullptr;
    std::map<std::string, int, std::less<>> values_;
    std::set<std::string, std::less<>> changedKeys_;
    bool clearPending_ = false;
    bool saveFailureLogged_ = false;
};

} // namespace candy
