/*
 * Builds an image's triangles: one quad for a whole or straight-filled picture, a fan about the
 * centre for a radial fill. Positions are fractions of the rect with y down, while texture y grows
 * upward, so a partial fill has to trim the two separately. Both lose the same share, which cuts
 * the picture instead of squeezing it.
 */
#include "engine/ui/Image.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/UiDraw.hpp"

#include <cmath>

namespace candy {

void Image::bind(ClassBuilder<Image>& c) {
    c.field("sprite", &Image::sprite);
    c.field("color", &Image::color);
    c.field("type", &Image::type);
    c.field("fillMethod", &Image::fillMethod);
    c.field("fillOrigin", &Image::fillOrigin);
    // Goes through the setter so that a bound write is clamped to 0..1 as well.
    c.property<float>(
        "fillAmount", [](const Image& i) { return i.fillAmount(); },
        [](Image& i, const float& v) {
            i.setFillAmount(v);
            return std::string();
        });
    c.field("fillClockwise", &Image::fillClockwise);
    c.field("raycastTarget", &Image::raycastTarget);
    c.field("preserveAspect", &Image::preserveAspect);
    c.op("SetNativeSize", &Image::setNativeSize);
}

void Image::setNativeSize() {
    const Sprite* s = sprite.get();
    RectLayout* r = getComponent<RectLayout>();
    if (!s || !r) return;
    r->sizeDelta = s->nativeSize();
}

namespace {

// Texture coordinates of a point of the rect at fractions (fx, fy) from its top-left corner.
Vector2 uvAt(const Rect& uv, float fx, float fy) {
    return {uv.x + uv.width * fx, uv.yMax() - uv.height * fy};
}

void addVertex(const UiDrawItem& item, const Rect& uv, float fx, float fy, UiMesh& out) {
    out.vertices.push_back({uiItemPoint(item, fx, fy), uvAt(uv, fx, fy), item.color});
}

// Where a ray from the centre at `angle` (y down, clockwise from +x) leaves the unit square.
void edgePoint(float angle, float& fx, float& fy) {
    // The larger component is stretched to half a side. At 45 degrees both are about 0.707, so t
    // is 0.707 and the point is the corner (1, 1). The larger one never falls below 0.707, so the
    // division is sound.
    const float cx = std::cos(angle), cy = std::sin(angle);
    const float t = 0.5f / std::max(std::abs(cx), std::abs(cy));
    fx = 0.5f + cx * t;
    fy = 0.5f + cy * t;
}

void addRadial(const UiDrawItem& item, const Rect& uv, int origin, bool clockwise, float amount,
               UiMesh& out) {
    // Start directions, y down: bottom, right, top, left.
    static constexpr float kStart[4] = {kPi / 2, 0, -kPi / 2, kPi};
    // The double modulo keeps negative origins in range: -1 gives index 3.
    const float start = kStart[((origin % 4) + 4) % 4];
    const float dir = clockwise ? 1.0f : -1.0f;
    const float end = start + dir * amount * 2 * kPi;
    std::vector<float> angles{start};
    // The square's corners lie at odd multiples of 45 degrees; the fan needs a point at each one
    // the sweep passes.
    const float quarter = kPi / 2;
    // A clockwise half fill from the bottom starts at 90 degrees with k = 0, adds the corners at
    // 135 and 225, and stops at 315 because the sweep ends at 270. Counter-clockwise, the first
    // corner is at 45.
    float k = std::floor((start - kPi / 4) / quarter);
    for (int i = 0; i < 6; ++i, k += dir) {
        const float corner = kPi / 4 + (k + (dir > 0 ? 1 : 0)) * quarter;
        if ((corner - start) * dir <= 1e-6f) continue;
        if ((end - corner) * dir <= 1e-6f) break;
        angles.push_back(corner);
    }
    angles.push_back(end);

    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    addVertex(item, uv, 0.5f, 0.5f, out);
    for (float a : angles) {
        float fx, fy;
        edgePoint(a, fx, fy);
        addVertex(item, uv, fx, fy, out);
    }
    // The centre is vertex `base` and the angles follow it, so n angles give n - 1 triangles.
    for (std::uint32_t i = 1; i < angles.size(); ++i) {
        out.indices.push_back(base);
        out.indices.push_back(base + i);
        out.indices.push_back(base + i + 1);
    }
}

} // namespace

void Image::buildMesh(const UiDrawItem& item, UiMesh& out) const {
    const Sprite* s = sprite.get();
    out.texture = s ? s->resolvedTexture() : nullptr;
    Rect uv = s ? s->uvRect() : Rect(0, 0, 1, 1);
    float fx0 = 0, fy0 = 0, fx1 = 1, fy1 = 1;

    if (preserveAspect && s && type == ImageType::Simple) {
        // Fit the sprite's shape inside the rect, placed by the node's pivot.
        const Vector2 native = s->nativeSize();
        const Vector3 w3 = item.corners[1] - item.corners[0], h3 = item.corners[3] - item.corners[0];
        const float w = w3.length(), h = h3.length();
        if (native.x > 0 && native.y > 0 && w > 0 && h > 0) {
            const RectLayout* r = getComponent<RectLayout>();
            const Vector2 pivot = r ? r->pivot : Vector2{0.5f, 0.5f};
            const float spriteAspect = native.x / native.y, rectAspect = w / h;
            if (spriteAspect > rectAspect) {
                const float used = rectAspect / spriteAspect;
                fy0 = (1 - used) * pivot.y;
                fy1 = fy0 + used;
            } else {
                // A square sprite in a 200 by 100 rect has aspect 1 against 2, so half the width
                // is used; with a centred pivot, x runs from 0.25 to 0.75.
                const float used = spriteAspect / rectAspect;
                fx0 = (1 - used) * pivot.x;
                fx1 = fx0 + used;
            }
        }
    }

    if (type == ImageType::Filled && fillAmount_ < 1) {
        const float f = fillAmount_;
        if (f <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            addRadial(item, uv, fillOrigin, fillClockwise, f, out);
            return;
        }
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1) {
                fx0 = 1 - f;
                // This shift needs the uncut width, so it comes before the width is reduced. At
                // 0.25 from the right, the quad starts at 0.75 and the texture window moves along
                // by 0.75 of its width.
                uv.x += uv.width * (1 - f);
            } else {
                fx1 = f;
            }
            uv.width *= f;
        } else {
            if (fillOrigin == 1) { // from the top, y down
                fy1 = f;
                // yMax() depends on the height, so it is read before the height is cut; the strip
                // kept is the upper end of the texture.
                uv.y = uv.yMax() - uv.height * f;
            } else {
                fy0 = 1 - f;
            }
            uv.height *= f;
        }
    }
    addUiQuad(item, fx0, fy0, fx1, fy1, uv, out);
}

} // namespace candy
