/*
 * Takes log lines from any thread, makes each a single line of bounded length, and hands it to
 * every sink in turn. Both line() and error() go through the private write(), which cleans the
 * text first and then holds the log's mutex while the sinks write. The memory sink has a mutex of
 * its own, since its lines are read back while others are being added; the stdout and file sinks
 * have none and lean on the log's.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace candy {

void MemoryLogSink::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(text)});
    while (entries_.size() > capacity_) {
        entries_.pop_front();
        // Counts the lines gone from the front, so the entry at index i is always line number
        // dropped_ + i.
        ++dropped_;
    }
}

std::vector<MemoryLogSink::Entry> MemoryLogSink::entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

std::vector<MemoryLogSink::Entry> MemoryLogSink::since(std::uint64_t first) const {
    std::lock_guard lock(mutex_);
    const std::uint64_t skip = first > dropped_ ? first - dropped_ : 0;
    if (skip >= entries_.size()) return {};
    return {entries_.begin() + static_cast<std::ptrdiff_t>(skip), entries_.end()};
}

std::uint64_t MemoryLogSink::written() const {
    std::lock_guard lock(mutex_);
    return dropped_ + entries_.size();
}

bool MemoryLogSink::contains(std::string_view text) const {
    // Matches a whole entry, not a part of one.
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == text; });
}

size_t MemoryLogSink::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void MemoryLogSink::clear() {
    std::lock_guard lock(mutex_);
    // Cleared lines count as dropped, so line numbers run on and a number from written() still
    // works with since().
    dropped_ += entries_.size();
    entries_.clear();
}

void StdoutLogSink::write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) std::fputs("ERROR: ", stdout);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, so that what was logged is not left in the buffer if the program dies.
    std::fflush(stdout);
}

FileLogSink::FileLogSink(const std::string& path) {
    // Appends to what the file holds. If it can't be opened, file_ stays null and write() does
    // nothing.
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

std::string Log::oneLine(std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), kMaxLineBytes) + 16);
    size_t used = 0;
    // The bound is on the escaped output, so text full of control characters is cut sooner. The
    // last escape and the cut mark may run a little past it.
    for (; used < text.size() && out.size() < kMaxLineBytes; ++used) {
        const char ch = text[used];
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            // Two hex digits, high half first: 0x1b gives 1 and b, written \x1b.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    if (used < text.size()) {
        // Cut between characters, never inside one.
        while (used > 0 && (static_cast<unsigned char>(text[used]) & 0xC0) == 0x80) {
            // Bytes from 0x80 up were copied one for one, so in valid UTF-8 dropping one from each
            // side keeps the two in step.
            --used;
            out.pop_back();
        }
        out += "\xE2\x80\xA6 [" + std::to_string(text.size() - used) + " more bytes cut]";
    }
    return out;
}

namespace {
// Lets an ordinary line through without a copy; it must refuse whatever oneLine() would change.
bool isPlainLine(std::string_view text) {
    if (text.size() > Log::kMaxLineBytes) return false;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}
} // namespace

void Log::write(LogLevel level, std::string_view text) {
    std::string bounded;
    if (!isPlainLine(text)) {
        bounded = oneLine(text);
        // The view now points into bounded, which is why that string is declared outside the
        // block.
        text = bounded;
    }
    // Held through the sinks' writes, so lines from two threads don't mix. A sink must not log to
    // this same Log, as the mutex can't be locked twice by one thread.
    std::lock_guard lock(mutex_);
    for (auto& sink : sinks_)
        sink->write(level, text);
}

} // namespace candy
