/*
 * Serves good pictures, broken bytes and error replies from a loopback server and checks what the
 * HTTP service makes of them, then tests the header reader alone on bytes built by hand. A fetch
 * finishes while the world's frames run, so a network test starts it, steps the world until it is
 * done and then reads its error, body or texture. The byte builders claim huge sizes in very few
 * bytes, which tests the size checks without making a huge picture. Limits are set before the
 * fetch they are to govern.
 */
#include "HttpSteps.hpp"
#include "LoopbackServer.hpp"
#include "TestPictures.hpp"

#include "engine/platform/Http.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/PictureHeader.hpp"
#include "engine/render/Texture.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

using namespace candy;
using candy::test::LoopbackServer;
using candy::test::pngBytes;
using candy::test::stepUntilDone;
using candy::test::TestWorld;

namespace {

// The bitwise CRC-32 that PNG chunks use. Subtracting the low bit from zero gives a mask of all
// ones or all zeros, so the polynomial is mixed in only when the bit shifted out was 1.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Most significant byte first, the order PNG uses: 640 becomes 00 00 02 80.
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// A well-formed PNG start (signature and header chunk with its checksum) claiming w x h pixels.
std::string pngHeaderClaiming(std::uint32_t w, std::uint32_t h) {
    // The chunk's data is 4 + 4 + 5 = 13 bytes, the length written below. The checksum covers the
    // chunk's name and data but not that length. The last five bytes contain zeros, so their count
    // is given, as a plain literal would end at the first zero.
    const std::string chunk = "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(crc32(chunk)) +
           std::string(64, '\0');
}

std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list)
        out += static_cast<char>(b);
    return out;
}

// A GIF whose screen is 16 x 16 and whose one frame claims w x h: 42 bytes in all, with a
// two-colour table, a graphic control extension and a tiny image block.
std::string gifWithFrame(int w, int h) {
    // The header takes bytes 0 to 12, the colour table 13 to 18, the control extension 19 to 26,
    // and the frame starts at 27 with its width at 32. The closing ";" is byte 41. Tests below cut
    // and join at these offsets, so changing the layout means changing them too.
    return "GIF89a" + bytes({16,  0,    16,       0,      0x80,     0,      0, 0, 0, 0,    255, 255,
                             255, 0x21, 0xF9,     4,      0,        0,      0, 0, 0, 0x2C, 0,   0,
                             0,   0,    w & 0xFF, w >> 8, h & 0xFF, h >> 8, 0, 2, 1, 0x44, 0}) +
           ";";
}

bool isFailedPicture(const Texture& t) {
    Texture failed;
    makeFailedPicture(failed);
    return t.width() == failed.width() && t.height() == failed.height() && t.pixels() == failed.pixels();
}

} // namespace

TEST(HttpPicture, DownloadsAndDecodesAPictureWhileFramesRun) {
    LoopbackServer server;
    server.put("/pic.png", pngBytes(5, 3));
    TestWorld w;
    auto& http = w->service<Http>();
    http.setLimits(candy::test::loopbackLimits());
    auto fetch = http.fetchPicture(server.url("/pic.png"));
    // No frame has run yet, so even a quick server cannot have finished the fetch.
    EXPECT_FALSE(fetch->isDone);
    EXPECT_EQ(fetch->texture, nullptr);
    stepUntilDone(w, fetch);
    ASSERT_TRUE(fetch->isDone);
    EXPECT_EQ(fetch->error, "");
    EXPECT_EQ(fetch->progress(), 1.0);
    ASSERT_NE(fetch->texture, nullptr);
    EXPECT_EQ(fetch->texture->width(), 5);
    EXPECT_EQ(fetch->texture->height(), 3);
    // Two opposite corners and the centre have different colours, so a picture turned half round
    // would fail.
    EXPECT_EQ(fetch->texture->getPixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(fetch->texture->getPixel(4, 2), (Color{0, 0, 1, 1}));
    EXPECT_EQ(fetch->texture->getPixel(2, 1), (Color{1, 1, 0, 1}));
}

TEST(HttpPicture, BytesComeAsTheyWereSent) {
    // Zero bytes, a line break pair and a byte above 127 would show up a body cut at a zero,
    // changed at line ends or treated as text. The length 9 keeps what follows the first zero.
    const std::string sent = std::string("\0\x01\xff\r\n\0end", 9);
    LoopbackServer server;
    server.put("/blob", sent, "application/octet-stream");
    TestWorld w;
    auto fetch = w->service<Http>().fetchBytes(server.url("/blob"));
    stepUntilDone(w, fetch);
    EXPECT_EQ(fetch->error, "");
    EXPECT_EQ(fetch->body, sent);
    EXPECT_EQ(fetch->texture, nullptr);
}

// A picture that cannot be had still gives a picture (the failed stand-in), an error that says
// why, one logged line, and no full progress; no frame waits for it.
TEST(HttpPicture, HostilePicturesEndInAFailedPictureAndALoggedError) {
    LoopbackServer server;
    // The error is only a part of the expected message. Sizes sit in the bytes: 0x88 0x13 is 5000,
    // low byte first, in the GIF, and 0xEA 0x60 is 60000, high byte first, in the JPEG. The BMP
    // height is the signed number -70000, whose sign only gives the row order, so it is reported
    // as 70000. The GIF frame of 30000 x 1 on a 16 x 16 screen counts as 30000 x 16, the larger of
    // each side.
    struct Case {
        std::string path, body, error;
    } cases[] = {
        {"/huge-sides.png", pngHeaderClaiming(100000, 100000), "100000x100000 pixels is larger than 64"},
        {"/wide.png", pngBytes(65, 2), "65x2 pixels is larger than 64"},
        {"/high.png", pngBytes(1, 65), "1x65 pixels is larger than 64"},
        {"/jpeg.jpg", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0,    4,    0, 0, 0xFF, 0xC2, 0,
                             11,   8,    0xEA, 0x60, 0xEA, 0x60, 3, 0, 0,    0}),
         "60000x60000 pixels is larger"},
        {"/gif.gif", "GIF89a" + bytes({0x88, 0x13, 1, 0, 0, 0, 0}), "5000x1 pixels is larger"},
        // A small screen does not hide a huge frame: refused before the decoder reserves it.
        {"/gif-frame.gif", gifWithFrame(16000, 16000), "16000x16000 pixels is larger"},
        {"/gif-wide-frame.gif", gifWithFrame(30000, 1), "30000x16 pixels is larger"},
        {"/bmp.bmp", "BM" + std::string(12, '\0') + bytes({40, 0, 0, 0, 2, 0, 0, 0, 0x90, 0xEE, 0xFE, 0xFF}),
         "2x70000 pixels is larger"},
        {"/garbage.png", "<html>not a picture at all</html>", "not a picture"},
        {"/zero.png", pngHeaderClaiming(0, 10), "has no pixels"},
        {"/cut.png", pngBytes(8, 8).substr(0, 60), ""},
        {"/slow", "", "timed out"},
        {"/missing.png", "", "server answered 404"},
    };
    for (const auto& c : cases)
        if (!c.body.empty()) server.put(c.path, c.body);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TestWorld w;
        auto& http = w->service<Http>();
        http.setLimits(candy::test::loopbackLimits());
        // The server's count runs on across cases, so only the difference belongs to this fetch.
        const int slowBefore = server.slowBytesSent();
        auto fetch = http.fetchPicture(server.url(c.path));
        const long frames = stepUntilDone(w, fetch);
        ASSERT_TRUE(fetch->isDone);
        EXPECT_NE(fetch->error, "");
        // The cut PNG expects an empty text, which is found in anything; the line before still
        // demands some error.
        EXPECT_NE(fetch->error.find(c.error), std::string::npos) << fetch->error;
        EXPECT_LT(fetch->progress(), 1.0);
        ASSERT_NE(fetch->texture, nullptr);
        EXPECT_TRUE(isFailedPicture(*fetch->texture));
        EXPECT_TRUE(w.log().contains("HTTP " + server.url(c.path) + ": " + fetch->error));
        if (c.path == "/slow") {
            // The server pauses between bytes, so a world that waited for each one would run about
            // one frame a byte. Well over two shows that frames do not block on the transfer.
            EXPECT_GT(frames, 2L * (server.slowBytesSent() - slowBefore));
        }
    }
}

TEST(HttpPicture, TheCapOnSidesIsASetting) {
    LoopbackServer server;
    server.put("/pic.png", pngBytes(40, 40));
    // The cap is inclusive: a picture of side 40 is refused at 39 and taken at 40.
    for (int cap : {39, 40}) {
        SCOPED_TRACE(cap);
        TestWorld w;
        Settings settings = Settings::defaults();
        settings.set("http.maxPictureSide", cap);
        w->service<Platform>().install(std::move(settings), "");
        auto fetch = w->service<Http>().fetchPicture(server.url("/pic.png"));
        stepUntilDone(w, fetch);
        EXPECT_EQ(fetch->error.empty(), cap == 40) << fetch->error;
        EXPECT_EQ(fetch->texture->width(), cap == 40 ? 40 : 32);
    }
}

TEST(PictureHeader, ReadsTheSizeOfEachFormatOrSaysWhatIsWrong) {
    // In the first JPEG the length 6 counts its own two bytes, so four more are skipped, then a
    // fill byte; the frame gives height 200 before width 1 * 256 + 44 = 300. The GIF with two
    // frames drops the first one's closing ";" and joins the second from byte 19, past its header
    // and table; the larger sides are 16 and 500. The GIF cut at byte 32 loses its frame size, so
    // the screen's 16 x 16 stands.
    struct Case {
        std::string name, bytes;
        const char* format;
        long long width, height;
        std::string error;
    } cases[] = {
        {"png", pngHeaderClaiming(640, 480), "PNG", 640, 480, ""},
        {"png cut short", pngHeaderClaiming(640, 480).substr(0, 20), "PNG", 0, 0, "ends before its size"},
        {"png without its header chunk",
         std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IDAT" + be32(1) + be32(1), "PNG", 0, 0,
         "header chunk"},
        {"jpeg after an app marker and fill bytes",
         bytes({0xFF, 0xD8, 0xFF, 0xE1, 0, 6, 1, 2, 3, 4, 0xFF, 0xFF, 0xC0, 0, 11, 8, 0, 200, 1, 44, 3}),
         "JPG", 300, 200, ""},
        {"jpeg whose tables come first",
         bytes({0xFF, 0xD8, 0xFF, 0xC4, 0, 4, 9, 9, 0xFF, 0xC1, 0, 11, 8, 0, 16, 0, 32, 3}), "JPG", 32, 16,
         ""},
        {"jpeg without a frame", bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 4, 0, 0}), "JPG", 0, 0, "no frame header"},
        {"jpeg with a zero length", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0xFF, 0xC0}), "JPG", 0, 0, "broken"},
        {"jpeg cut inside a marker", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 40, 1}), "JPG", 0, 0, "ends before"},
        {"gif", "GIF87a" + bytes({10, 0, 20, 0}), "GIF", 10, 20, ""},
        {"gif whose frame is larger than its screen", gifWithFrame(300, 7), "GIF", 300, 16, ""},
        {"gif with a frame after another", gifWithFrame(8, 8).substr(0, 41) + gifWithFrame(9, 500).substr(19),
         "GIF", 16, 500, ""},
        {"gif cut inside its frame", gifWithFrame(900, 900).substr(0, 32), "GIF", 16, 16, ""},
        {"bmp", "BM" + std::string(12, '\0') + bytes({40, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0}), "BMP", 3, 5, ""},
        {"bmp with the old header", "BM" + std::string(12, '\0') + bytes({12, 0, 0, 0, 7, 0, 9, 0}) + "pad",
         "BMP", 7, 9, ""},
        {"bmp of no width", "BM" + std::string(12, '\0') + bytes({40, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}),
         "BMP", 0, 5, "no pixels"},
        {"text", "hello", "", 0, 0, "not a picture"},
        {"nothing", "", "", 0, 0, "not a picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureHeader h;
        std::string error;
        const bool ok = readPictureHeader(c.bytes, h, error);
        EXPECT_EQ(ok, c.error.empty()) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The format is set even when reading fails, so an error can name it; it stays empty when
        // no signature matches.
        EXPECT_STREQ(h.format, c.format);
        // Sizes in the failing rows are not compared, so callers should not count on them after a
        // failure.
        if (ok) {
            EXPECT_EQ(h.width, c.width);
            EXPECT_EQ(h.height, c.height);
        }
    }
}

// However many pictures a page of entries asks for at once: one fetch an address, no more
// transfers running than the limit (the rest wait their turn), and one picture decoded a frame.
TEST(HttpPicture, FetchesAreSharedQueuedAndDecodedOneAFrame) {
    LoopbackServer server;
    for (int i = 0; i < 6; ++i)
        server.put("/p" + std::to_string(i) + ".png", pngBytes(4, 4));
    TestWorld w;
    auto& http = w->service<Http>();
    HttpLimits limits = candy::test::loopbackLimits();
    limits.maxTransfers = 2;
    http.setLimits(limits);
    std::vector<std::shared_ptr<HttpFetch>> fetches;
    // Asks for all six addresses three times, so entries i, i + 6 and i + 12 are the same address.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 6; ++i)
            fetches.push_back(http.fetchPicture(server.url("/p" + std::to_string(i) + ".png")));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(fetches[i], fetches[i + 6]) << "the same address is the same fetch";
        EXPECT_EQ(fetches[i], fetches[i + 12]);
    }
    size_t mostRunning = 0, doneBefore = 0;
    candy::test::stepUntil(w, [&] {
        // The condition runs once before each frame, so this samples the running transfers between
        // frames.
        mostRunning = std::max(mostRunning, http.runningCount());
        size_t done = 0;
        for (int i = 0; i < 6; ++i)
            done += fetches[i]->isDone ? 1 : 0;
        // Two calls are one frame apart, so the difference is what a single frame finished.
        EXPECT_LE(done - doneBefore, 1u) << "at most one picture decoded a frame";
        doneBefore = done;
        return done == 6;
    });
    EXPECT_LE(mostRunning, 2u);
    // Eighteen requests for six addresses start six transfers; the server's own count below
    // confirms it. Both must be read before the repeated fetch at the end.
    EXPECT_EQ(http.transfersStarted(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(fetches[i]->error, "");
        EXPECT_EQ(server.requests("/p" + std::to_string(i) + ".png"), 1);
    }
    // Once done, the address may be fetched again (a later pass wants a fresh picture).
    EXPECT_NE(http.fetchPicture(server.url("/p0.png")), fetches[0]);
}
