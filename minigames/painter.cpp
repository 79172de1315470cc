/*
 * Turns a held pointer into brush stamps, and stamps into level progress. Each frame onUpdate
 * casts a ray from the camera, maps the hit's texture coordinate to the brush's corner in texels
 * and hands it to PaintBox, which stamps through sums_ and then calls CheckPaintedLevel. Stamping
 * and measuring share sums_, so the measurement after a stamp needs no full re-sum of the texture.
 * Both steps are also bound as operations, so each checks its own arguments instead of relying on
 * onUpdate.
 */
#include "minigames/painter.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "flow/NotificationSystem.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace candy {

void painter::bind(ClassBuilder<painter>& c) {
    c.field("cam", &painter::cam);
    c.field("anim", &painter::anim);
    c.field("currWall", &painter::currWall);
    c.field("brushX", &painter::brushX);
    c.field("brushY", &painter::brushY);
    c.field("bColor", &painter::bColor);
    c.field("progressBar", &painter::progressBar);
    c.field("levelComplete", &painter::levelComplete);
    c.op("PaintBox", &painter::PaintBox, {"tex", "baseCoords"});
    c.op("CheckPaintedLevel", &painter::CheckPaintedLevel, {"tex"});
    c.check([](const painter& p) -> std::string {
        if (p.bColor.b >= 1)
            return fmt::format(
                "bColor: expected a paint colour whose blue channel is below 1 (the painted share "
                "is measured by how much blue the paint takes away), got blue {}",
                p.bColor.b);
        if (p.brushX < 1 || p.brushY < 1)
            return fmt::format("brushX, brushY: expected a brush at least 1 texel wide and high, got {} x {}",
                               p.brushX, p.brushY);
        return {};
    });
}

void painter::onStart() {
    if (auto* n = NotificationSystem::Instance(world())) n->Show();
    if (progressBar) progressBar->setFillAmount(0);
    // Replaces any cam and anim set from the level data; without a main camera onUpdate paints
    // nothing.
    cam = Camera::main(world());
    anim = getComponent<Animator>();
}

void painter::onUpdate() {
    Input& input = world().input();
    // A finger on a button or picture is the user interface's, not the paint's.
    if (!input.pointerHeld() || input.pointerOverUi() || !cam) return;
    RaycastHit hit;
    if (!Physics::raycast(world(), cam->screenPointToRay(input.pointerPosition()), hit)) return;
    auto* renderer = hit.node ? hit.node->getComponent<MeshRenderer>() : nullptr;
    if (!renderer || !renderer->sharedMaterial() || !renderer->sharedMaterial()->texture()) return;
    if (hit.kind != ColliderKind::Mesh) return;
    Texture* tex = renderer->material()->texture();
    if (!tex) return;
    // The brush is centred on the finger; near an edge of the texture it is moved in to lie along
    // that edge, so that a finger on the edge of the box paints the edge.
    auto centred = [](float at, int size, int brush) {
        // With size 256 and brush 10, at = 0.5 gives 128 - 5 = 123, while at = 0.99 gives 248.44,
        // which is clamped to 246.
        const float base = at * static_cast<float>(size) - static_cast<float>(brush / 2);
        // The inner max keeps the upper bound from falling below 0 when the brush is larger than
        // the texture; PaintBox then refuses the stamp.
        return std::clamp(base, 0.0f, static_cast<float>(std::max(0, size - brush)));
    };
    PaintBox(tex, {centred(hit.textureCoord.x, tex->width(), brushX),
                   centred(hit.textureCoord.y, tex->height(), brushY)});
}

void painter::PaintBox(Ref<Texture> tex, Vector2 baseCoords) {
    if (!tex) return;
    // The brush never crosses the left or bottom edge.
    if (baseCoords.x < 0 || baseCoords.y < 0) return;
    logLine("Trying to Painting");
    // Nor the right or top edge; a block that ends on the last column or row fits.
    if (!(baseCoords.x + static_cast<float>(brushX) <= static_cast<float>(tex->width()) &&
          baseCoords.y + static_cast<float>(brushY) <= static_cast<float>(tex->height())))
        return;
    // Truncation moves the corner left or down by less than a texel, so a block that passed the
    // test above still fits.
    sums_.stamp(*tex, static_cast<int>(baseCoords.x), static_cast<int>(baseCoords.y), brushX, brushY, bColor);
    logLine("Painting");
    CheckPaintedLevel(tex);
}

void painter::CheckPaintedLevel(Ref<Texture> tex) {
    if (!tex) return;
    const int n = tex->width() * tex->height();
    const float total = bColor.b * static_cast<float>(n);
    logLine(fmt::format("Total Value : {}", total));
    const double sum = static_cast<double>(sums_.sum(*tex)) / 255.0;
    // The blue a full coat takes away: 100 texels and paint blue 0.2 give 100 - 20 = 80, so a
    // remaining sum of 60 means p = 40 / 80 = 0.5.
    const double divisor = std::abs(static_cast<double>(n) - static_cast<double>(total));
    if (divisor <= 0) return;
    const float p = static_cast<float>((static_cast<double>(n) - sum) / divisor);
    logLine(fmt::format("Total P : = : {}", p));
    logLine(fmt::format(" Value p : {}", p));
    if (progressBar) progressBar->setFillAmount(p + 0.1f);
    if (p > 0.8f) {
        // Until the current state has played through once, nothing advances; a later stamp
        // measures again and can then move on.
        if (anim && anim->currentStateInfo(0).normalizedTime > 1.0f && !anim->isInTransition(0)) {
            anim->setTrigger("next");
            ++currWall;
            // Counting from the default 1, the second advance makes this 3.
            if (currWall >= 3 && levelComplete) levelComplete->setActive(true);
        }
        if (progressBar) progressBar->setFillAmount(0);
    }
}

} // namespace candy
