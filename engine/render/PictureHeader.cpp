#include "engine/render/PictureHeader.hpp"

#include "engine/render/Texture.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace candy {

namespace {

std::uint32_t be16(std::string_view b, std::size_t at) {
    // Goes through unsigned char because a plain char may be signed, and a byte such as 0xFF would
    // then spread its sign over the upper bits.
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8) |
           static_cast<unsigned char>(b[at + 1]);
}
std::uint32_t be32(std::string_view b, std::size_t at) {
    return (be16(b, at) << 16) | be16(b, at + 2);
}
std::uint32_t le16(std::string_view b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}
std::uint32_t le32(std::string_view b, std::size_t at) {
    return le16(b, at) | (le16(b, at + 2) << 16);
}

bool cutShort(const char* format, std::string& error) {
    error = fmt::format("{} picture ends before its size", format);
    return false;
}

// The size is in the first frame header (SOF0 … SOF15, leaving out the table markers C4, C8
// and CC); markers before it carry their own lengths.
bool readJpeg(std::string_view b, PictureHeader& out, std::string& error) {
    // Starts after the two-byte start marker, which the caller has already matched.
    std::size_t at = 2;
    while (true) {
        if (at >= b.size()) return cutShort("JPG", error);
        if (static_cast<unsigned char>(b[at]) != 0xFF) {
            error = "JPG picture has a broken marker";
            return false;
        }
        while (at < b.size() && static_cast<unsigned char>(b[at]) == 0xFF)
            ++at; // the marker's 0xFF and any fill bytes
        if (at >= b.size()) return cutShort("JPG", error);
        const unsigned marker = static_cast<unsigned char>(b[at++]);
        // These markers stand alone; reading a length after them would take the next marker's
        // bytes for it.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        // The image data or the end of the file comes next, so no frame header can still precede
        // them.
        if (marker == 0xD9 || marker == 0xDA) {
            error = "JPG picture has no frame header";
            return false;
        }
        if (at + 2 > b.size()) return cutShort("JPG", error);
        const std::uint32_t length = be16(b, at);
        // The length counts its own two bytes, so less than 2 is invalid, and 0 would leave `at`
        // on the length field instead of moving past the segment.
        if (length < 2) {
            error = "JPG picture has a broken marker";
            return false;
        }
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Seven bytes are needed: length (2), sample precision (1), height (2) and width (2).
            // Height comes before width.
            if (at + 7 > b.size()) return cutShort("JPG", error);
            out.height = be16(b, at + 3);
            out.width = be16(b, at + 5);
            return true;
        }
        at += length;
    }
}

// A GIF's screen size says nothing of its frames: each image descriptor gives its own sides, and
// the decoder reserves a frame's pixels from those. So every frame is walked to, over the colour
// tables and extension blocks, and the largest side of screen and frames is the picture's size.
// A walk that runs out of bytes stops there: the decoder fails on the same cut.
void widenToGifFrames(std::string_view b, PictureHeader& out) {
    std::size_t at = 13;
    const unsigned screenFlags = static_cast<unsigned char>(b[10]);
    if (screenFlags & 0x80) at += 3u << ((screenFlags & 7) + 1);
    auto skipSubBlocks = [&] {
        while (at < b.size()) {
            const std::size_t length = static_cast<unsigned char>(b[at++]);
            if (length == 0) return true;
            at += length;
        }
        return false;
    };
    while (at < b.size()) {
        const unsigned block = static_cast<unsigned char>(b[at++]);
        if (block == 0x21) { // extension: its label, then sub-blocks
            ++at;
            if (!skipSubBlocks()) return;
        } else if (block == 0x2C) { // image descriptor: left, top, width, height, flags
            if (at + 9 > b.size()) return;
            out.width = std::max<long long>(out.width, le16(b, at + 4));
            out.height = std::max<long long>(out.height, le16(b, at + 6));
            const unsigned flags = static_cast<unsigned char>(b[at + 8]);
            at += 9;
            if (flags & 0x80) at += 3u << ((flags & 7) + 1);
            ++at; // the code size
            if (!skipSubBlocks()) return;
        } else {
            return; // the trailer (0x3B) or bytes the decoder stops at too
        }
    }
}

} // namespace

bool readPictureHeader(std::string_view b, PictureHeader& out, std::string& error) {
    out = {};
    if (b.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8))) {
        out.format = "PNG";
        if (b.size() < 24) return cutShort(out.format, error);
        if (b.substr(12, 4) != "IHDR") {
            error = "PNG picture does not start with its header chunk";
            return false;
        }
        out.width = be32(b, 16);
        out.height = be32(b, 20);
    } else if (b.size() >= 3 && b.starts_with("\xFF\xD8\xFF")) {
        out.format = "JPG";
        if (!readJpeg(b, out, error)) return false;
    } else if (b.starts_with("GIF87a") || b.starts_with("GIF89a")) {
        out.format = "GIF";
        if (b.size() < 10) return cutShort(out.format, error);
        out.width = le16(b, 6);
        out.height = le16(b, 8);
        if (b.size() >= 13) widenToGifFrames(b, out);
    } else if (b.starts_with("BM")) {
        out.format = "BMP";
        const bool oldHeader = b.size() >= 18 && le32(b, 14) == 12; // with 16-bit sides
        if (b.size() < (oldHeader ? 22u : 26u)) return cutShort(out.format, error);
        if (oldHeader) {
            out.width = le16(b, 18);
            out.height = le16(b, 20);
        } else {
            out.width = static_cast<std::int32_t>(le32(b, 18));
            out.height = std::llabs(static_cast<std::int32_t>(le32(b, 22))); // negative: rows top-down
        }
    } else {
        error = "not a picture (expected PNG, JPEG, GIF or BMP)";
        return false;
    }
    if (out.width <= 0 || out.height <= 0) {
        error = fmt::format("{} picture of {}x{} pixels has no pixels", out.format, out.width, out.height);
        return false;
    }
    return true;
}

bool decodeDownloadedPicture(std::string_view bytes, int maxSide, Texture& into, std::string& error) {
    auto tooLarge = [&](long long w, long long h) {
        error = fmt::format("picture of {}x{} pixels is larger than {} pixels a side", w, h, maxSide);
        makeFailedPicture(into);
        return false;
    };
    PictureHeader header;
    if (!readPictureHeader(bytes, header, error)) {
        makeFailedPicture(into);
        return false;
    }
    // Comes before loadEncoded, so a header claiming 60000x60000 is refused without any pixels
    // being reserved for it.
    if (header.width > maxSide || header.height > maxSide) return tooLarge(header.width, header.height);
    if (!into.loadEncoded(bytes.data(), bytes.size(), error, header.format)) {
        makeFailedPicture(into);
        return false;
    }
    // A header may understate what the decoder then finds (a later frame, a lying field).
    if (into.width() > maxSide || into.height() > maxSide) return tooLarge(into.width(), into.height());
    return true;
}

// Fills the whole tile first and then lays four 3-pixel strips over its edges; create also
// replaces whatever size and pixels a failed decode left in `into`.
void makeFailedPicture(Texture& into) {
    constexpr int kSide = 32;
    into.create(kSide, kSide, Color{1.0f, 0.82f, 0.88f, 1});
    const Color frame{1, 1, 1, 1};
    into.fillRect(0, 0, kSide, 3, frame);
    into.fillRect(0, kSide - 3, kSide, 3, frame);
    into.fillRect(0, 0, 3, kSide, frame);
    into.fillRect(kSide - 3, 0, 3, kSide, frame);
    into.apply();
}

} // namespace candy
