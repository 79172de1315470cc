#include "engine/gl/WarmUpScene.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/Node.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectLayout.hpp"

#include <utility>

namespace candy::gl {

namespace {

// Texture sides: none, both powers of two, either one not, neither (the rasteriser's sampling
// code differs with each); all have mipmaps, as mesh textures do, made without drawing (see
// TextureCache::getOneColour).
constexpr std::pair<int, int> kTextureSizes[] = {{0, 0}, {4, 4}, {6, 4}, {4, 6}, {6, 6}};

} // namespace

WarmUpScene::WarmUpScene() {
    world_.setHeadless(false);
    Node* cam = world_.createNode("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    Node* sun = world_.createNode("Sun");
    sun->setLocalEulerAngles({50, 30, 0});
    light_ = sun->addComponent<Light>();

    struct Look {
        ShaderKind shader;
        Shading shading;
    };
    const Look looks[] = {{ShaderKind::Lit, Shading::Smooth},
                          {ShaderKind::Lit, Shading::Toon},
                          {ShaderKind::Unlit, Shading::Smooth}};
    for (const Look& look : looks) {
        for (const auto& [w, h] : kTextureSizes) {
            for (const float alpha : {1.0f, 0.5f}) {
                auto m = std::make_unique<Material>();
                m->shader = look.shader;
                m->shading = look.shading;
                m->color = {1, 1, 1, alpha};
                if (w > 0) {
                    auto t = std::make_unique<Texture>();
                    t->create(w, h, Color::white());
                    m->adoptMainTexture(std::move(t));
                }
                // Unlit surfaces take no light: once is enough for them. Without shadows first,
                // so that no kind brings more than two new variants (the shadow map's and its own).
                Node* shape = addShape(std::move(m));
                if (look.shader == ShaderKind::Lit) steps_.push_back({shape, false});
                steps_.push_back({shape, true});
                if (steps_.size() == 2) {
                    // One outline is enough: its program draws every shape the same way.
                    auto outlined = std::make_unique<Material>();
                    outlined->outline.width = 2;
                    steps_.push_back({addShape(std::move(outlined)), true});
                }
            }
        }
    }
    addCanvas();
}

// A world-space canvas a few metres ahead, hidden by nearer geometry as a sign or a price tag is:
// a plain panel and a picture of each kind of texture side, drawn with the depth test the
// screen's canvases go without.
void WarmUpScene::addCanvas() {
    Node* canvas = world_.createNode("Canvas");
    canvas->addComponent<Canvas>()->renderMode = CanvasRenderMode::World;
    canvas->setLocalPosition({0, 0, 4});
    canvas->setLocalScale({0.01f, 0.01f, 0.01f});
    canvas->addComponent<RectLayout>()->sizeDelta = {200, 100};
    auto panel = [&](float left) {
        Node* n = world_.createNode("Panel", canvas);
        auto* layout = n->addComponent<RectLayout>();
        layout->anchorMin = {left, 0};
        layout->anchorMax = {left + 0.15f, 1};
        layout->sizeDelta = {0, 0};
        return n;
    };
    panel(0)->addComponent<Image>()->color = {1, 1, 1, 0.5f};
    float left = 0.2f;
    for (const auto& [w, h] : kTextureSizes) {
        if (w == 0) continue;
        auto t = std::make_unique<Texture>();
        t->create(w, h, Color::white());
        panel(left)->addComponent<RawImage>()->texture = t.get();
        left += 0.2f;
        pictures_.push_back(std::move(t));
    }
    canvas->setActive(false);
    steps_.push_back({canvas, true});
}

WarmUpScene::~WarmUpScene() = default;

// A box a few metres ahead, in the view and in the light's shadow map; hidden until its step.
Node* WarmUpScene::addShape(std::unique_ptr<Material> look) {
    Node* shape = world_.createNode("Shape");
    shape->setLocalPosition({0, 0, 4});
    auto* r = shape->addComponent<MeshRenderer>();
    r->setPrimitive("box");
    r->setSharedMaterial(look.get());
    shape->setActive(false);
    materials_.push_back(std::move(look));
    return shape;
}

const Texture* WarmUpScene::shownTexture() const {
    if (next_ == 0) return nullptr;
    const MeshRenderer* r = steps_[next_ - 1].shape->getComponent<MeshRenderer>();
    const Material* m = r ? r->sharedMaterial() : nullptr;
    return m ? m->texture() : nullptr;
}

bool WarmUpScene::showNext() {
    if (next_ > 0) steps_[next_ - 1].shape->setActive(false);
    if (next_ >= steps_.size()) return false;
    const Step& s = steps_[next_++];
    light_->shadows = s.shadows;
    s.shape->setActive(true);
    return true;
}

} // namespace candy::gl
