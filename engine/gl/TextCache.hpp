#pragma once
// Texts rasterised with SDL2_ttf into GL textures, kept while they are drawn: a label that
// stays the same costs one upload, a text that changes every frame (a typewriter) one per change.
// Entries not drawn for a while are freed.
//
// Fonts: DejaVu Sans (bold or regular) from assets/fonts if bundled there, else from Debian's
// fonts-dejavu-core.

#include "engine/gl/GlApi.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace candy::gl {

enum class TextAlign { Left, Center, Right };

struct TextImage {
    GLuint texture = 0; // white glyphs on clear, rows bottom-up like every texture
    int width = 0, height = 0;
};

class TextCache {
  public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // No text lays out more glyphs than this, nor into a picture higher than kMaxHeight pixels:
    // a longer one (a caption from a feed, say) shows its start, so no text can make one frame
    // take longer than another or the picture take more memory.
    static constexpr size_t kMaxGlyphs = 600;
    static constexpr int kMaxHeight = 2048;
    // The start of `text` that is laid out: at most kMaxGlyphs characters, cut between them.
    static std::string_view laidOut(std::string_view text);

    // False when no font file can be found or opened.
    bool init(const std::string& assetRoot, std::string& error);
    // The text at `pixels` size, wrapped at `wrapWidth` pixels (0: only at line breaks); null
    // for an empty text.
    const TextImage* get(const std::string& text, int pixels, bool bold, int wrapWidth, TextAlign align);
    // Size the text would have, without making a texture.
    void measure(const std::string& text, int pixels, bool bold, int wrapWidth, int& w, int& h);
    // Whether the text, wrapped at the rect's width, fits it: no more lines than its height holds
    // and no word wider than it.
    bool fits(const std::string& text, int pixels, bool bold, int rectW, int rectH);
    // The largest size from `pixels` down to kSmallestShare of it at which the text fits the rect
    // (the smallest when none does), so that a longer translation shrinks rather than spills
    // out of its bubble or button. Kept per text and rect.
    static constexpr float kSmallestShare = 0.5f;
    int fittedPixels(const std::string& text, int pixels, bool bold, int rectW, int rectH);
    // Frees entries that were not used for a while (call once a frame).
    void endFrame();
    size_t size() const { return entries_.size(); }

  private:
    using Key = std::tuple<std::string, int, bool, int, int>;
    struct Entry {
        TextImage image;
        std::uint64_t lastUsed = 0;
    };
    TTF_Font* font(int pixels, bool bold);

    std::string regularPath_, boldPath_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<Key, Entry, std::less<>> entries_; // found by a key of the text's view
    std::map<std::tuple<std::string, int, bool, int, int>, int, std::less<>> fitted_;
    std::uint64_t frame_ = 0;
};

} // namespace candy::gl
