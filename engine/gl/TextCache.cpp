/*
 * Turns strings into GL textures of white glyphs and keeps them while they are in use. get() looks
 * a text up by string, size, weight, wrap width and alignment, renders it on a miss and stamps it
 * with the frame number; endFrame() advances that number and frees what has gone stale. measure(),
 * fits() and fittedPixels() find a size for a rect beforehand, cutting the text with the same
 * laidOut() so that sizes and pictures agree. init() must succeed first, since it finds the font
 * files that font() opens.
 */
#include "engine/gl/TextCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <tuple>
#include <vector>

namespace candy::gl {

namespace {

constexpr std::uint64_t kKeepFrames = 120;
// Bounds both the images and the fitted sizes, though either map may pass it for a while before it
// is trimmed.
constexpr size_t kMaxEntries = 1024;

std::string findFont(const std::string& assetRoot, const char* file) {
    for (const std::string& dir : {assetRoot + "/fonts", std::string("/usr/share/fonts/truetype/dejavu")}) {
        std::string p = dir + "/" + file;
        if (std::filesystem::exists(p)) return p;
    }
    return {};
}

} // namespace

// The result points into the argument and must not outlive it. With 601 characters the cut falls
// at the first byte of the 601st, so no multi-byte character is split.
std::string_view TextCache::laidOut(std::string_view text) {
    size_t glyphs = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is not a UTF-8 continuation byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++glyphs > kMaxGlyphs)
            return text.substr(0, i);
    }
    return text;
}

TextCache::~TextCache() {
    for (auto& [k, e] : entries_)
        glDeleteTextures(1, &e.image.texture);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

bool TextCache::init(const std::string& assetRoot, std::string& error) {
    boldPath_ = findFont(assetRoot, "DejaVuSans-Bold.ttf");
    regularPath_ = findFont(assetRoot, "DejaVuSans.ttf");
    if (regularPath_.empty()) regularPath_ = boldPath_;
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (boldPath_.empty()) {
        error = "no DejaVu Sans font in " + assetRoot + "/fonts or /usr/share/fonts/truetype/dejavu";
        return false;
    }
    if (!TTF_WasInit()) {
        error = "SDL_ttf is not running";
        return false;
    }
    // A trial open, since findFont() only sees that a file exists. The font stays in fonts_ for
    // later use.
    if (!font(16, true)) {
        error = std::string("cannot open ") + boldPath_ + ": " + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* TextCache::font(int pixels, bool bold) {
    auto key = std::make_pair(pixels, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixels);
    // A failed open is stored as null and not tried again, so callers must test the result. The
    // cache owns the fonts until its destructor closes them.
    fonts_.emplace(key, f);
    return f;
}

void TextCache::measure(const std::string& whole, int pixels, bool bold, int wrapWidth, int& w, int& h) {
    w = h = 0;
    TTF_Font* f = font(std::clamp(pixels, 4, 512), bold);
    if (!f || whole.empty()) return;
    const std::string text(laidOut(whole));
    // One unwrapped line can be measured without rendering. Other text is rendered and thrown away
    // just to learn its size, which costs much more.
    if (wrapWidth <= 0 && text.find('\n') == std::string::npos) {
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
        return;
    }
    if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), {255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(0, wrapWidth)))) {
        w = s->w;
        h = std::min(s->h, kMaxHeight);
        SDL_FreeSurface(s);
    }
}

bool TextCache::fits(const std::string& whole, int pixels, bool bold, int rectW, int rectH) {
    int w = 0, h = 0;
    measure(whole, pixels, bold, rectW, w, h);
    if (w > rectW || h > rectH) return false;
    TTF_Font* f = font(std::clamp(pixels, 4, 512), bold);
    // Nothing can be measured without a font; answering true stops fittedPixels() from shrinking
    // in vain.
    if (!f) return true;
    // A word wider than the rect is not broken by the wrap: it would stick out.
    const std::string text(laidOut(whole));
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of(" \n", start), text.size());
        if (end > start) {
            const std::string word = text.substr(start, end - start);
            int ww = 0, wh = 0;
            TTF_SizeUTF8(f, word.c_str(), &ww, &wh);
            if (ww > rectW) return false;
        }
        start = end + 1;
    }
    return true;
}

int TextCache::fittedPixels(const std::string& text, int pixels, bool bold, int rectW, int rectH) {
    if (text.empty() || rectW < 1 || rectH < 1) return pixels;
    // A view as key lets the map search without copying the string; the copy is made only when a
    // result is stored.
    const std::tuple<std::string_view, int, bool, int, int> look{text, pixels, bold, rectW, rectH};
    if (auto it = fitted_.find(look); it != fitted_.end()) return it->second;
    if (fitted_.size() > kMaxEntries) fitted_.clear();
    const int smallest = std::max(4, static_cast<int>(static_cast<float>(pixels) * kSmallestShare));
    int size = pixels;
    // About six steps down to the smallest: few measures, and each size reads as a step.
    const int step = std::max(1, (pixels - smallest) / 6);
    // For 40 pixels the smallest is 20 and the step 3: 40, 37, 34 and so on to 22, then 20. The
    // smallest is taken without being tested.
    while (size > smallest && !fits(text, size, bold, rectW, rectH))
        size = std::max(smallest, size - step);
    fitted_.emplace(std::tuple<std::string, int, bool, int, int>{text, pixels, bold, rectW, rectH}, size);
    return size;
}

const TextImage* TextCache::get(const std::string& text, int pixels, bool bold, int wrapWidth,
                                TextAlign align) {
    if (text.empty()) return nullptr;
    pixels = std::clamp(pixels, 4, 512);
    wrapWidth = std::max(0, wrapWidth);
    const std::tuple<std::string_view, int, bool, int, int> look{text, pixels, bold, wrapWidth,
                                                                 static_cast<int>(align)};
    auto it = entries_.find(look);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        // A text that failed to render has an entry without a texture: it yields null and is not
        // tried again until endFrame() drops it.
        return it->second.image.texture ? &it->second.image : nullptr;
    }
    Entry e;
    e.lastUsed = frame_;
    const std::string shown(laidOut(text));
    if (TTF_Font* f = font(pixels, bold)) {
        // Set before every render because one font object serves texts of all alignments.
        TTF_SetFontWrappedAlign(f, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_LEFT);
        SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(f, shown.c_str(), {255, 255, 255, 255},
                                                          static_cast<Uint32>(wrapWidth));
        SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (s) {
            const int height = std::min(s->h, kMaxHeight); // the top lines
            const size_t row = static_cast<size_t>(s->w) * 4;
            std::vector<std::uint8_t> px(row * static_cast<size_t>(height));
            SDL_LockSurface(s);
            // SDL's first row is the top one, GL's the bottom one, so row 0 goes to height - 1.
            // Source rows are stepped by pitch, which may include padding.
            for (int y = 0; y < height; ++y)
                std::memcpy(&px[static_cast<size_t>(height - 1 - y) * row],
                            static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                            row);
            SDL_UnlockSurface(s);
            glGenTextures(1, &e.image.texture);
            glBindTexture(GL_TEXTURE_2D, e.image.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Drawn by the user interface's sampler, which reads level 0 alone: no mipmaps.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s->w, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            e.image.width = s->w;
            e.image.height = height;
            SDL_FreeSurface(s);
        }
    }
    auto [pos, inserted] = entries_.emplace(Key{text, pixels, bold, wrapWidth, static_cast<int>(align)}, e);
    // Map nodes do not move, so the pointer holds until endFrame() erases the entry.
    return pos->second.image.texture ? &pos->second.image : nullptr;
}

void TextCache::endFrame() {
    ++frame_;
    const bool full = entries_.size() > kMaxEntries;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry used in the frame just ended has an age of 1. Entries normally go at 121; when
        // the map is over its limit, all but those of the last frame go at once.
        const std::uint64_t age = frame_ - it->second.lastUsed;
        if (age <= kKeepFrames && !(full && age > 1)) {
            ++it;
            continue;
        }
        if (it->second.image.texture) glDeleteTextures(1, &it->second.image.texture);
        it = entries_.erase(it);
    }
}

} // namespace candy::gl
