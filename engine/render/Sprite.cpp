/*
 * Resolves a sprite to a texture and a rectangle of it. loaded() reads the sprite's own picture
 * when no texture is referenced and keeps any error text for validate() to report; the rectangle
 * methods then work on whichever texture resolvedTexture() gives.
 */
#include "engine/render/Sprite.hpp"

#include "engine/core/World.hpp"
#include "engine/render/PictureCache.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/TypeInfo.hpp"

namespace candy {

void Sprite::bind(ClassBuilder<Sprite>& c) {
    c.field("texture", &Sprite::texture);
    c.field("file", &Sprite::file);
    c.field("rect", &Sprite::rect);
    c.field("pivot", &Sprite::pivot);
}

void Sprite::loaded(const std::string& assetRoot) {
    if (file.empty() || texture) return;
    own_ = std::make_unique<Texture>();
    own_->file = file;
    std::string path = assetRoot.empty() ? file : assetRoot + "/" + file;
    std::string error;
    fileProblem_.clear();
    if (!own_->loadFile(path, error, world() ? &world()->service<PictureCache>() : nullptr))
        fileProblem_ = "cannot read the picture " + path + ": " + error;
}

bool Sprite::validate(DecodeContext& ctx) {
    return fileProblem_.empty() || ctx.failMessage(fileProblem_);
}

Texture* Sprite::resolvedTexture() const {
    if (Texture* t = texture.get()) return t;
    return own_.get();
}

Rect Sprite::pixelRect() const {
    // A rect with either side zero or negative counts as unset and falls through to the whole
    // texture.
    if (rect.width > 0 && rect.height > 0) return rect;
    const Texture* t = resolvedTexture();
    return t ? Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())) : Rect();
}

Rect Sprite::uvRect() const {
    const Texture* t = resolvedTexture();
    // Avoids dividing by zero below. For a texture 128 wide, a rect with x 32 and width 16 gives
    // 0.25 and 0.125.
    if (!t || t->width() <= 0 || t->height() <= 0) return {0, 0, 1, 1};
    Rect r = pixelRect();
    const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

std::unique_ptr<Sprite> Sprite::of(Texture* texture) {
    auto s = std::make_unique<Sprite>();
    s->texture = texture;
    return s;
}

} // namespace candy
