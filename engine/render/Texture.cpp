/*
 * Holds pictures as shared, bottom-up RGBA8 buffers and keeps a short history of what changed in
 * them. Loading, creating and copying replace the buffer and call apply() themselves, marking the
 * whole picture as changed. setPixel() and fillRect() only grow a pending rect, so their caller
 * must call apply() to publish it as a new version. A renderer passes the version it last saw to
 * changedSince() to learn what to upload.
 */
#include "engine/render/Texture.hpp"

#include "engine/core/World.hpp"
#include "engine/render/PictureCache.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/TypeInfo.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace candy {

namespace {

// Clamping first keeps the product within 0..255, so the narrowing cast cannot wrap. Halves round
// up: 0.5 gives 127.5 and so 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

// SDL surfaces hold rows top-down; the texture keeps them bottom-up.
bool readSurface(SDL_Surface* loaded, int& w, int& h, std::vector<std::uint8_t>& out, std::string& error) {
    // Takes ownership of the loaded surface and frees it on each path. Null stands for a failed
    // decode, so callers can pass an SDL_image result straight in. The size and pixels are written
    // only on success.
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    w = rgba->w;
    h = rgba->h;
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const size_t row = static_cast<size_t>(w) * 4;
    // Rows are copied one at a time because the surface's pitch may be wider than its pixels. With
    // h = 3, source row 0 lands in row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[static_cast<size_t>(h - 1 - y) * row], src + static_cast<size_t>(y) * rgba->pitch,
                    row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace

bool decodePictureFile(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& out,
                       std::string& error) {
    return readSurface(IMG_Load(path.c_str()), w, h, out, error);
}

void Texture::bind(ClassBuilder<Texture>& c) {
    c.field("file", &Texture::file);
}

void Texture::loaded(const std::string& assetRoot) {
    if (file.empty()) return;
    std::string path = assetRoot.empty() ? file : assetRoot + "/" + file;
    std::string error;
    fileProblem_.clear();
    if (!loadFile(path, error, world() ? &world()->service<PictureCache>() : nullptr))
        fileProblem_ = "cannot read the picture " + path + ": " + error;
}

bool Texture::validate(DecodeContext& ctx) {
    return fileProblem_.empty() || ctx.failMessage(fileProblem_);
}

// With a cache, the texture shares the decoded buffer instead of copying it; ownPixels() makes a
// private copy before the first write, so the cached picture stays as decoded.
bool Texture::loadFile(const std::string& path, std::string& error, PictureCache* cache) {
    if (!cache) return loadFile(path, error);
    const PictureCache::Picture* p = cache->find(path, error);
    if (!p) {
        setMissing();
        return false;
    }
    width_ = p->width;
    height_ = p->height;
    pixels_ = p->pixels;
    changedWhole();
    apply();
    return true;
}

bool Texture::loadFile(const std::string& path, std::string& error) {
    auto decoded = std::make_shared<std::vector<std::uint8_t>>();
    if (readSurface(IMG_Load(path.c_str()), width_, height_, *decoded, error)) {
        pixels_ = std::move(decoded);
        changedWhole();
        apply();
        return true;
    }
    setMissing();
    return false;
}

bool Texture::loadEncoded(const void* data, std::size_t size, std::string& error, const char* format) {
    // SDL takes the size as an int, so anything larger is turned away before the cast could change
    // its value.
    SDL_RWops* rw = size <= static_cast<std::size_t>(INT_MAX)
                        ? SDL_RWFromConstMem(data, static_cast<int>(size))
                        : nullptr;
    // The argument 1 hands the stream to SDL_image, which closes it whether or not decoding works.
    SDL_Surface* decoded = !rw ? nullptr : format ? IMG_LoadTyped_RW(rw, 1, format) : IMG_Load_RW(rw, 1);
    auto read = std::make_shared<std::vector<std::uint8_t>>();
    if (rw && readSurface(decoded, width_, height_, *read, error)) {
        pixels_ = std::move(read);
        changedWhole();
        apply();
        return true;
    }
    // When a stream was opened, readSurface() has already set the error; only the cases that never
    // reached it are filled in here.
    if (!rw) error = size > static_cast<std::size_t>(INT_MAX) ? "picture too large" : SDL_GetError();
    setMissing();
    return false;
}

bool Texture::savePng(const std::string& path, std::string& error) const {
    if (width_ <= 0 || height_ <= 0) {
        error = "empty texture";
        return false;
    }
    const size_t row = static_cast<size_t>(width_) * 4;
    const std::vector<std::uint8_t>& px = *pixels_;
    std::vector<std::uint8_t> topDown(px.size());
    for (int y = 0; y < height_; ++y)
        std::memcpy(&topDown[static_cast<size_t>(height_ - 1 - y) * row], &px[static_cast<size_t>(y) * row],
                    row);
    // The surface borrows topDown's memory rather than copying it, so the vector must outlive the
    // surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), width_, height_, 32,
                                                        static_cast<int>(row), SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

void Texture::create(int width, int height, Color fill) {
    // Negative sizes become 0, which leaves an empty but non-null buffer.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    auto made = std::make_shared<std::vector<std::uint8_t>>(static_cast<size_t>(width_) *
                                                            static_cast<size_t>(height_) * 4);
    const std::uint8_t px[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
    for (size_t i = 0; i < made->size(); i += 4)
        std::memcpy(&(*made)[i], px, 4);
    pixels_ = std::move(made);
    changedWhole();
    apply();
}

void Texture::copyFrom(const Texture& other) {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    changedWhole();
    apply();
}

// Replacing the pointer leaves the other holders on the old buffer. References obtained from
// pixels() earlier may then show the old contents, so fetch them again after a write.
std::vector<std::uint8_t>& Texture::ownPixels() {
    if (pixels_.use_count() != 1) pixels_ = std::make_shared<std::vector<std::uint8_t>>(*pixels_);
    // Only this texture holds them now, and it made them as a changeable vector.
    return const_cast<std::vector<std::uint8_t>&>(*pixels_);
}

void Texture::setMissing() {
    create(1, 1, Color(1, 0, 1, 1));
}

void Texture::changedWhole() {
    pendingWhole_ = true;
}

// Publishes the pending change under a new version number and starts an empty one. The record goes
// into a ring of kChangesKept slots indexed by version, so version 10 overwrites the slot of
// version 2.
void Texture::apply() {
    ++version_;
    Change& c = changes_[version_ % kChangesKept];
    c.version = version_;
    c.whole = pendingWhole_;
    c.rect = {pendingX0_, pendingY0_, pendingX1_ - pendingX0_, pendingY1_ - pendingY0_};
    pendingWhole_ = false;
    pendingX0_ = pendingY0_ = pendingX1_ = pendingY1_ = 0;
}

// Joins the rects of the versions after the given one into a single bounding rect. Pixels set but
// not yet applied are not included.
Texture::PixelRect Texture::changedSince(std::uint64_t version) const {
    const PixelRect whole{0, 0, width_, height_};
    if (version >= version_) return {};
    if (version_ - version > static_cast<std::uint64_t>(kChangesKept)) return whole;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (std::uint64_t v = version + 1; v <= version_; ++v) {
        const Change& c = changes_[v % kChangesKept];
        // A slot holding another version means that this change was not recorded. The initial
        // version 1 is such a case, so asking from version 0 gives the whole texture.
        if (c.version != v || c.whole) return whole;
        if (c.rect.empty()) continue;
        if (!any) {
            x0 = c.rect.x, y0 = c.rect.y, x1 = c.rect.x + c.rect.width, y1 = c.rect.y + c.rect.height;
            any = true;
        } else {
            x0 = std::min(x0, c.rect.x);
            y0 = std::min(y0, c.rect.y);
            x1 = std::max(x1, c.rect.x + c.rect.width);
            y1 = std::max(y1, c.rect.y + c.rect.height);
        }
    }
    return any ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

Color Texture::getPixel(int x, int y) const {
    // Has to precede the clamps: with a size of 0 the upper bound would be -1, below the lower
    // one, which std::clamp does not allow.
    if (width_ <= 0 || height_ <= 0) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p =
        &(*pixels_)[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Expects a non-empty half-open rect, since a pending width of zero stands for nothing pending.
// Setting pixels (2, 3) and (5, 1) gives [2, 6) x [1, 4), which apply() records as x 2, y 1, width
// 4, height 3.
void Texture::addPending(int x0, int y0, int x1, int y1) {
    if (pendingX1_ <= pendingX0_) {
        pendingX0_ = x0, pendingY0_ = y0, pendingX1_ = x1, pendingY1_ = y1;
    } else {
        pendingX0_ = std::min(pendingX0_, x0);
        pendingY0_ = std::min(pendingY0_, y0);
        pendingX1_ = std::max(pendingX1_, x1);
        pendingY1_ = std::max(pendingY1_, y1);
    }
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    addPending(x, y, x + 1, y + 1);
    std::uint8_t* p =
        &ownPixels()[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

void Texture::fillRect(int x, int y, int w, int h, Color c) {
    // Clips to the texture; a rect wholly outside, or with a zero or negative side, returns before
    // the pixels are copied or marked.
    const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    addPending(x0, y0, x1, y1);
    const std::uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    std::vector<std::uint8_t>& pixels = ownPixels();
    for (int row = y0; row < y1; ++row) {
        std::uint8_t* p =
            &pixels[(static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(x0)) * 4];
        for (int col = x0; col < x1; ++col, p += 4)
            std::memcpy(p, px, 4);
    }
}

Color Texture::getPixelBilinear(float u, float v) const {
    // Pixel centres sit at (i + 0.5) / size.
    float fx = clamp01(u) * static_cast<float>(width_) - 0.5f;
    float fy = clamp01(v) * static_cast<float>(height_) - 0.5f;
    // floor rather than a plain cast, because the coordinate can be negative. With width 4, u = 0
    // gives -0.5, so x0 is -1 and tx 0.5, and getPixel() clamps both columns to 0. With u = 0.5 it
    // gives 1.5, an even mix of columns 1 and 2.
    int x0 = static_cast<int>(std::floor(fx));
    int y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0);
    float ty = fy - static_cast<float>(y0);
    Color bottom = lerp(getPixel(x0, y0), getPixel(x0 + 1, y0), tx);
    Color top = lerp(getPixel(x0, y0 + 1), getPixel(x0 + 1, y0 + 1), tx);
    return lerp(bottom, top, ty);
}

} // namespace candy
