#include "engine/render/gl/Renderer.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/SkyMaterial.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/gl/AdOverlay.hpp"
#include "engine/render/gl/FrameView.hpp"
#include "engine/render/gl/GlMath.hpp"
#include "engine/render/gl/MeshCache.hpp"
#include "engine/render/gl/MeshPass.hpp"
#include "engine/render/gl/ParticleBatch.hpp"
#include "engine/render/gl/SkyPass.hpp"
#include "engine/render/gl/TextureCache.hpp"
#include "engine/render/gl/UiPass.hpp"
#include "engine/scene/AssetStore.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

namespace candy::gl {

struct Renderer::Parts {
    std::string assetRoot;
    TextureCache textures;
    MeshCache meshes;
    SkyPass sky;
    MeshPass meshPass;
    ParticleBatch particles;
    UiPass ui;
    AdOverlay ads;
    Material skyLook; // this frame's sky, as resolveSkyMaterial fills it
    std::uint64_t frame = 0;
    std::uint64_t assetsSeen = ~std::uint64_t(0); // the asset store's version last uploaded
    bool shadows = true;
};

Renderer::Renderer() : parts_(std::make_unique<Parts>()) {}
Renderer::~Renderer() = default;

void Renderer::setShadows(bool on) {
    parts_->shadows = on;
}

bool Renderer::init(const std::string& assetRoot, std::string& error) {
    Parts& p = *parts_;
    p.assetRoot = assetRoot;
    p.textures.init();
    p.ads.init(assetRoot);
    return p.sky.init(error) && p.meshPass.init(error) && p.particles.init(error) &&
           p.ui.init(assetRoot, error);
}

namespace {

FrameView viewOf(const Camera& cam, int width, int height) {
    FrameView v;
    v.screenWidth = width;
    v.screenHeight = height;
    float px, py, pw, ph;
    cam.pixelRect(px, py, pw, ph);
    // The camera's rect is measured from the top; GL's viewport from the bottom.
    v.x = static_cast<int>(px);
    v.width = static_cast<int>(pw);
    v.height = static_cast<int>(ph);
    v.y = height - static_cast<int>(py) - v.height;
    const Node& n = cam.node();
    v.cameraPosition = n.position();
    const Quaternion q = n.rotation();
    v.cameraRight = q * Vector3::right();
    v.cameraUp = q * Vector3::up();
    v.cameraForward = q * Vector3::forward();
    v.view = viewMatrix(v.cameraPosition, q);
    const float aspect = v.height > 0 ? static_cast<float>(v.width) / static_cast<float>(v.height) : 1.0f;
    v.proj =
        glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), aspect, cam.nearClipPlane, cam.farClipPlane);
    v.viewProj = v.proj * v.view;
    return v;
}

LightSetup lightOf(World& world) {
    LightSetup s;
    if (Light* l = Light::main(world)) {
        s.direction = l->direction();
        s.color = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
        s.ambient = l->ambientColor;
        s.shadows = l->shadows;
    } else {
        // No light in the scene: a soft sun from above and behind the usual camera.
        s.direction = Vector3{0.35f, -0.85f, 0.4f}.normalized();
        s.color = {0.6f, 0.6f, 0.6f, 1};
        s.ambient = {0.6f, 0.6f, 0.6f, 1};
        s.shadows = false;
    }
    return s;
}

// Uploads the pictures of the assets a scene build has added or loaded again, in the frame they
// were built (the loading screen's frames, for a background load), rather than when they are first
// drawn: a level that opens under a full-screen fade would otherwise upload everything at once in
// the frame the fade first lets it through.
void uploadSceneTextures(World& world, TextureCache& textures, std::uint64_t& seen) {
    const AssetStore* store = world.findService<AssetStore>();
    if (!store || store->version() == seen) return;
    seen = store->version();
    store->forEach([&](Asset& asset) {
        if (auto* t = dynamic_cast<Texture*>(&asset)) {
            textures.get(t, TextureCache::Sampling::Mipmapped);
        } else if (auto* s = dynamic_cast<Sprite*>(&asset)) {
            // Sprites are the user interface's; a texture they share with meshes gets its
            // mipmaps from the texture asset above.
            if (const Texture* own = s->resolvedTexture(); own && !s->texture)
                textures.get(own, TextureCache::Sampling::Plain);
        }
    });
}

// A cover this opaque hides what lies under it in an 8-bit picture.
constexpr float kOpaqueCover = 1.0f - 1.0f / 512.0f;

} // namespace

void Renderer::draw(World& world, int width, int height) {
    Parts& p = *parts_;
    uploadSceneTextures(world, p.textures, p.assetsSeen);
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // A fade over the whole screen is drawn as a tint of everything under it; under an opaque
    // one nothing else needs drawing.
    p.ui.gatherScreen(world, p.ads.build(world));
    const Color cover = p.ui.takeScreenCover(width, height);
    const bool covered = cover.a >= kOpaqueCover;
    Camera* cam = width > 0 && height > 0 && !covered ? Camera::main(world) : nullptr;
    FrameView view = cam ? viewOf(*cam, width, height) : FrameView{};
    view.tint = cover;
    const bool hasView = cam && view.width > 0 && view.height > 0;
    const bool fullView = hasView && view.x <= 0 && view.y <= 0 && view.x + view.width >= width &&
                          view.y + view.height >= height;
    // One clear where the camera covers the picture (a software rasteriser pays for every pixel).
    const Color bg = lerp(fullView ? cam->backgroundColor : Color{0.2f, 0.2f, 0.25f, 1}, cover, cover.a);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (hasView) {
        glViewport(view.x, view.y, view.width, view.height);
        if (!fullView) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(view.x, view.y, view.width, view.height);
            const Color camBg = lerp(cam->backgroundColor, cover, cover.a);
            glClearColor(camBg.r, camBg.g, camBg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // The viewport clips what follows; a scissor left on would also clip the shadow map.
            glDisable(GL_SCISSOR_TEST);
        }
        const bool sky = resolveSkyMaterial(world, p.skyLook);
        p.meshPass.drawOpaque(world, view, lightOf(world), p.meshes, p.textures, p.shadows);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(view.x, view.y, view.width, view.height);
        if (sky) p.sky.draw(p.skyLook, view, p.textures);
        p.meshPass.drawTransparent(p.textures);
        p.particles.draw(world, view);
        p.ui.drawWorld(world, view, p.textures);
    }
    if (!covered) p.ui.drawScreenUnderCover(width, height, cover, p.textures);
    p.ui.drawScreenOverCover(width, height, p.textures);
    glViewport(0, 0, width, height);

    p.ui.endFrame();
    // Now and then, free the GL copies of textures and meshes that are gone.
    if (++p.frame % 60 == 0) {
        p.textures.sweep();
        p.meshes.sweep();
    }
}

} // namespace candy::gl
