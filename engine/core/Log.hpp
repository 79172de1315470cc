#pragma once
// Diagnostic log: plain lines and error lines, written exactly as given, to any number of sinks.
// Thread-safe: HTTP and loader workers may log while the main thread does.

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

// Keeps every line in memory; tests and play scripts read it back.
class MemoryLogSink : public LogSink {
  public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    void write(LogLevel level, std::string_view text) override;
    std::vector<Entry> entries() const;
    bool contains(std::string_view text) const;
    size_t size() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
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
