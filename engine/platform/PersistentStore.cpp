#include "engine/platform/PersistentStore.hpp"

#include "engine/core/Log.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fmt/format.h>
#include <system_error>
#include <utility>
#include <vector>

namespace candy {

namespace {

namespace fs = std::filesystem;

// Owns one prepared statement for the length of a scope.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool prepared() const { return rc_ == SQLITE_OK; }
    int prepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    // Keys are always bound, never spliced into the SQL text.
    void bindKey(int index, std::string_view key) {
        sqlite3_bind_text(stmt_, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Codes by which SQLite says the file is not a store it can read, as opposed to a file it cannot
// reach right now (locked, no permission, disk trouble) which must never be thrown away.
bool meansDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

std::string errorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// SQLite's integrity report spans several lines; the log wants one.
std::string oneLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "; ";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

constexpr const char* kUpsert = "INSERT INTO store (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kRemove = "DELETE FROM store WHERE key = ?1";

// Whether the table "store" has exactly the columns key (the primary key) and value, so that
// every statement a save runs can run on it.
bool hasStoreShape(sqlite3* db, std::string& why) {
    Statement columns(db, "SELECT name, pk FROM pragma_table_info('store')");
    if (!columns.prepared()) {
        why = errorText(db);
        return false;
    }
    std::vector<std::pair<std::string, int>> found;
    while (sqlite3_step(columns.get()) == SQLITE_ROW && found.size() < 16) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
        found.emplace_back(name ? name : "", sqlite3_column_int(columns.get(), 1));
    }
    const bool shaped = found.size() == 2 && found[0] == std::pair<std::string, int>{"key", 1} &&
                        found[1] == std::pair<std::string, int>{"value", 0};
    for (const char* sql : {kUpsert, kRemove}) {
        if (!shaped) break;
        Statement statement(db, sql);
        if (!statement.prepared()) {
            why = "its store table cannot be written: " + errorText(db);
            return false;
        }
    }
    if (!shaped) why = "its store table has another shape than (key, value)";
    return shaped;
}

} // namespace

PersistentStore::PersistentStore(std::string path, Log& log) : path_(std::move(path)), log_(log) {
    std::string why;
    const OpenOutcome outcome = open(why);
    if (outcome == OpenOutcome::Opened) return;
    if (outcome == OpenOutcome::Failed) {
        log_.error(fmt::format("Cannot open persistent store {}: {}; progress is kept for this run only",
                               path_, why));
        return;
    }
    const std::string aside = moveDamagedFilesAside();
    if (aside.empty()) {
        log_.error(fmt::format("Persistent store {} is damaged ({}) and could not be moved aside; progress "
                               "is kept for this run only",
                               path_, why));
        return;
    }
    std::string whyNew;
    if (open(whyNew) != OpenOutcome::Opened) {
        close();
        log_.error(
            fmt::format("Persistent store {} was damaged ({}) and moved to {}, but a new one cannot be "
                        "created ({}); progress is kept for this run only",
                        path_, why, aside, whyNew));
        return;
    }
    log_.error(fmt::format("Persistent store {} was damaged ({}); moved it to {} and started empty", path_,
                           why, aside));
}

PersistentStore::~PersistentStore() {
    save();
    close();
}

PersistentStore::OpenOutcome PersistentStore::open(std::string& why) {
    values_.clear();
    std::error_code ec;
    const fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        why = fmt::format("cannot create folder {}: {}", parent.string(), ec.message());
        return OpenOutcome::Failed;
    }

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = errorText(db_);
        close();
        return OpenOutcome::Failed;
    }
    // Another copy of the game holding a write lock for a moment is not a reason to fail.
    sqlite3_busy_timeout(db_, 2000);

    auto fail = [&](int code) {
        why = errorText(db_);
        close();
        return meansDamaged(code) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    };

    // Journal mode stays the default rollback journal; FULL makes each commit durable.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    {
        // A damaged page may only show when read, so the whole file is checked once here.
        Statement check(db_, "PRAGMA quick_check(1)");
        if (!check.prepared()) return fail(check.prepareCode());
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok") {
            why = verdict ? oneLine(verdict) : "integrity check failed";
            close();
            return OpenOutcome::Damaged;
        }
    }

    rc = sqlite3_exec(
        db_,
        "CREATE TABLE IF NOT EXISTS store (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
        "WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    // A store table of another shape (made by hand or by another program) could be read but never
    // saved to: it is set aside like a damaged file.
    if (!hasStoreShape(db_, why)) {
        close();
        return OpenOutcome::Damaged;
    }

    Statement select(db_, "SELECT key, value FROM store");
    if (!select.prepared()) return fail(select.prepareCode());
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const int length = sqlite3_column_bytes(select.get(), 0);
        const sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
        // A row edited by hand to hold something that is not a 32-bit integer is skipped rather
        // than silently cut down to one.
        if (!text || sqlite3_column_type(select.get(), 1) != SQLITE_INTEGER || value < INT_MIN ||
            value > INT_MAX) {
            log_.error(
                fmt::format("Persistent store {}: ignoring key \"{}\", its value is not a 32-bit integer",
                            path_, text ? std::string_view(text, static_cast<size_t>(length)) : ""));
            continue;
        }
        values_.emplace(std::string(text, static_cast<size_t>(length)), static_cast<int>(value));
    }
    if (rc != SQLITE_DONE) {
        values_.clear();
        return fail(rc);
    }
    return OpenOutcome::Opened;
}

void PersistentStore::close() {
    // The _v2 form also closes when a statement is still alive (an open that failed part-way);
    // the plain form would refuse and leak the connection.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Renames the file (and any journal beside it, so SQLite never pairs an old journal with a new
// file) to the first free "<path>.damaged[-N]". Returns the new name, or empty on failure.
std::string PersistentStore::moveDamagedFilesAside() {
    std::string aside;
    std::error_code ec;
    for (int n = 1; n <= 1000; ++n) {
        std::string candidate = path_ + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        if (!fs::exists(candidate, ec)) {
            aside = std::move(candidate);
            break;
        }
    }
    if (aside.empty()) return {};
    fs::rename(path_, aside, ec);
    if (ec) return {};
    for (const char* sidecar : {"-journal", "-wal", "-shm"}) {
        const std::string from = path_ + sidecar;
        if (fs::exists(from, ec)) fs::rename(from, aside + sidecar, ec);
    }
    return aside;
}

int PersistentStore::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void PersistentStore::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (it->second == value) {
        return;
    } else {
        it->second = value;
    }
    changedKeys_.emplace(key);
}

bool PersistentStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PersistentStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changedKeys_.emplace(key);
}

void PersistentStore::deleteAll() {
    values_.clear();
    changedKeys_.clear();
    clearPending_ = true;
}

bool PersistentStore::save() {
    if (!clearPending_ && changedKeys_.empty()) return true;
    std::string why;
    if (!db_) {
        why = "no store file is open";
    } else if (writePending(why)) {
        changedKeys_.clear();
        clearPending_ = false;
        saveFailureLogged_ = false; // a store that works again says so again when it next fails
#ifdef __EMSCRIPTEN__
        // In the browser the file lives in memory: the page writes it through to IndexedDB.
        EM_ASM({
            if (Module.candySyncStore) Module.candySyncStore();
        });
#endif
        return true;
    }
    // A store that cannot be used says so once a run, not at every save.
    if (!saveFailureLogged_)
        log_.error(fmt::format(
            "Cannot save persistent store {}: {}; later saves that fail are not logged again", path_, why));
    saveFailureLogged_ = true;
    return false;
}

// One transaction for all pending changes, so a crash part-way through leaves the last save intact.
bool PersistentStore::writePending(std::string& why) {
    auto failed = [&] {
        why = errorText(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = errorText(db_);
        return false;
    }
    if (clearPending_ && sqlite3_exec(db_, "DELETE FROM store", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed();

    Statement upsert(db_, kUpsert);
    if (!upsert.prepared()) return failed();
    Statement remove(db_, kRemove);
    if (!remove.prepared()) return failed();
    for (const std::string& key : changedKeys_) {
        auto it = values_.find(key);
        Statement& statement = it == values_.end() ? remove : upsert;
        sqlite3_reset(statement.get());
        statement.bindKey(1, key);
        if (it != values_.end()) sqlite3_bind_int(statement.get(), 2, it->second);
        if (sqlite3_step(statement.get()) != SQLITE_DONE) return failed();
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
    return true;
}

} // namespace candy
