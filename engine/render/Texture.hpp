#pragma once
// A picture in memory: RGBA8 pixels that game code may read and write (box painting) and that
// the renderer uploads. Scene files declare one as {"class": "Texture", "fields": {"file": ...}}.
//
// Pixel (0, 0) is the bottom-left corner and rows are stored bottom-up, as texture coordinates
// run (v = 0 at the bottom): a mesh's (u, v) maps to pixel (u * width, v * height). Loading a
// PNG turns its top-down rows over accordingly.

#include "engine/core/Asset.hpp"
#include "engine/core/Math.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class PictureCache;
// Decodes a picture file into RGBA8 rows, bottom row first; false with `error`.
bool decodePictureFile(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& out,
                       std::string& error);

class Texture : public Asset {
  public:
    // Relative to the asset root, e.g. "sprites/play.png"; empty for textures made in code.
    std::string file;

    static void bind(ClassBuilder<Texture>& c);

    // Reads `file` under `assetRoot`. A missing or broken file leaves a 1x1 magenta texture,
    // and validate() then refuses the scene that declares it, naming the file.
    void loaded(const std::string& assetRoot) override;
    bool validate(DecodeContext& ctx) override;

    // Replaces the pixels with a picture file or encoded bytes; false (and `error`, with the
    // magenta stand-in) when they cannot be read.
    bool loadFile(const std::string& path, std::string& error);
    // The same through a cache of decoded pictures (null: read the file).
    bool loadFile(const std::string& path, std::string& error, PictureCache* cache);
    // `format` names the decoder to use ("PNG", "JPG", ...); null lets it tell from the bytes.
    bool loadEncoded(const void* data, std::size_t size, std::string& error, const char* format = nullptr);
    // Writes the pixels as a PNG file.
    bool savePng(const std::string& path, std::string& error) const;

    // A texture of code's own, every pixel `fill`.
    void create(int width, int height, Color fill = Color::clear());
    void copyFrom(const Texture& other);

    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    // Out-of-range reads give the nearest edge pixel; out-of-range writes are ignored.
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    // Every pixel of the w x h rectangle with its lower left corner at (x, y), clipped to the
    // texture, set to `c` (a brush stamp: one conversion, rows written straight).
    void fillRect(int x, int y, int w, int h, Color c);
    // Bilinear sample at texture coordinates (u, v), each 0..1 (clamped at the edges).
    Color getPixelBilinear(float u, float v) const;

    // Marks pixel changes as finished, so that the renderer uploads them again.
    void apply();
    std::uint64_t version() const { return version_; }

    // A rect of pixels, (x, y) its bottom-left pixel.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
        bool operator==(const PixelRect&) const = default;
    };
    // What the applies after `version` changed: the rect around the pixels set (empty when none
    // were), or the whole texture when that is not known (a picture loaded or made, or more
    // applies since than are remembered). The renderer uploads only this part.
    PixelRect changedSince(std::uint64_t version) const;

    // RGBA8, width * height * 4 bytes, bottom row first. Valid until the pixels next change
    // (pixels shared with other textures or the picture cache are copied on the first write).
    const std::vector<std::uint8_t>& pixels() const { return *pixels_; }

  private:
    void setMissing();
    // The pixels to write into: a copy of their own first while they are shared (with the
    // picture cache or a texture copied from).
    std::vector<std::uint8_t>& ownPixels();
    void changedWhole();
    // Grows the rect of pixels set since the last apply by [x0, x1) x [y0, y1).
    void addPending(int x0, int y0, int x1, int y1);

    int width_ = 0, height_ = 0;
    // Shared until written (copy on write); never null.
    std::shared_ptr<const std::vector<std::uint8_t>> pixels_ = std::make_shared<std::vector<std::uint8_t>>();
    std::uint64_t version_ = 1;
    // Pixels set since the last apply (x1, y1 one past), and what the last applies changed.
    int pendingX0_ = 0, pendingY0_ = 0, pendingX1_ = 0, pendingY1_ = 0;
    bool pendingWhole_ = false;
    struct Change {
        std::uint64_t version = 0; // the version the apply made
        PixelRect rect;
        bool whole = true;
    };
    static constexpr int kChangesKept = 8;
    std::array<Change, kChangesKept> changes_{};
    std::string fileProblem_;
};

} // namespace candy
