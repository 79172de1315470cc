#pragma once
// Diagnostic log: plain lines and error lines, to any number of sinks. Thread-safe: HTTP and
// loader workers may log while the main thread does.
//
// A line is written as given, except that it is always one line of bounded length, whatever text
// from outside (a feed, a file, a server's reply) it quotes: control characters are written as
// escapes (\n, \r, \t, \x1b), so no quoted text can start a line of its own, and a line longer
// than kMaxLineBytes is cut, the cut marked with how much was left out.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace candy {

enum class LogLevel { Line, Error };

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
};

// Keeps the latest lines in memory, at most `capacity` of them (the oldest go first); tests and
// play scripts read them back.
class MemoryLogSink : public LogSink {
  public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    static constexpr size_t kDefaultCapacity = 20000;
    explicit MemoryLogSink(size_t capacity = kDefaultCapacity) : capacity_(capacity ? capacity : 1) {}
    void write(LogLevel level, std::string_view text) override;
    std::vector<Entry> entries() const;
    // The kept lines numbered `first` and after, counting every line ever written from 0.
    std::vector<Entry> since(std::uint64_t first) const;
    // Lines ever written (kept or gone).
    std::uint64_t written() const;
    bool contains(std::string_view text) const;
    size_t size() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    size_t capacity_;
    std::deque<Entry> entries_;
    std::uint64_t dropped_ = 0;
};

// One line per entry on standard output; error lines go there too, prefixed so they stand out.
class StdoutLogSink : public LogSink {
  public:
    void write(LogLevel level, std::string_view text) override;
};

class FileLogSink : public LogSink {
  public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    void write(LogLevel level, std::string_view text) override;
    bool isOpen() const { return file_ != nullptr; }

  private:
    std::FILE* file_ = nullptr;
};

class Log {
  public:
    static constexpr size_t kMaxLineBytes = 2048;
    // `text` as one bounded line: control characters escaped, cut past kMaxLineBytes (marked).
    static std::string oneLine(std::string_view text);

    void addSink(std::shared_ptr<LogSink> sink);
    void removeSink(const std::shared_ptr<LogSink>& sink);
    void line(std::string_view text);
    void error(std::string_view text);

  private:
    void write(LogLevel level, std::string_view text);
    std::mutex mutex_;
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

} // namespace candy
