/*
 * Reads a named file whole into a string, or refuses it with a short reason. The path is checked
 * for kind and size before it is opened, the kind is checked again through the descriptor, and the
 * read loop applies the size cap once more to the bytes that really arrive. After a refusal the
 * output string is empty, and each return past the open closes the descriptor.
 */
#include "engine/core/InputFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace candy {

namespace {

std::string megabytes(std::size_t bytes) {
    // Whole megabytes, rounded down: 16777216 bytes give "16 MB".
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

} // namespace

bool readInputFile(const std::string& path, std::string& out, std::string& error, std::size_t maxBytes) {
    out.clear();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = std::string("is ") + kindOf(info.st_mode) + ", not a file";
        return false;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = "is larger than " + megabytes(maxBytes);
        return false;
    }
    // Not blocking on open either, should the path have become a FIFO since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The path may name something else by now, so the kind is asked again of the descriptor that
    // will be read.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        error = "is not a regular file";
        return false;
    }
    out.reserve(static_cast<std::size_t>(opened.st_size));
    char buffer[64 * 1024];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal broke in before any data came, so the read is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        // Checked before appending, so out never holds more than the cap; exactly maxBytes still
        // passes.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            out.clear();
            error = "is larger than " + megabytes(maxBytes);
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace candy
