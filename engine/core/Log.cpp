/*
 * Passes each log line to the registered sinks and implements the sinks for memory, standard
 * output and a file. A line goes through Log::write, which calls the sinks in the order they were
 * added while it holds the log's mutex. The memory sink has a mutex of its own because its readers
 * do not pass through the Log.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace candy {

void MemoryLogSink::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(text)});
}

// Returns a copy, so the caller can walk it while other threads go on logging.
std::vector<MemoryLogSink::Entry> MemoryLogSink::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

// Matches a whole entry, not a part of one: "load" does not find "load done".
bool MemoryLogSink::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == text; });
}

size_t MemoryLogSink::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void MemoryLogSink::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void StdoutLogSink::write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) std::fputs("ERROR: ", stdout);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Append mode keeps what the file already holds. If opening fails, file_ stays null and write
// drops its lines.
FileLogSink::FileLogSink(const std::string& path) {
    file_ = std::fopen(path.c_str(), "a");
}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::write(LogLevel level, std::string_view text) {
    if (!file_) return;
    if (level == LogLevel::Error) std::fputs("ERROR: ", file_);
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(mutex_);
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void Log::line(std::string_view text) {
    write(LogLevel::Line, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

// The mutex is not recursive and is held during the sink calls, so a sink must not log to this Log
// from its write.
void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    for (auto& sink : sinks_)
        sink->write(level, text);
}

} // namespace candy
