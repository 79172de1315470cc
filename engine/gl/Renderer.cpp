#include "engine/gl/Renderer.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/gl/FrameView.hpp"
#include "engine/gl/GlMath.hpp"
#include "engine/gl/MeshCache.hpp"
#include "engine/gl/MeshPass.hpp"
#include "engine/gl/OutlinePass.hpp"
#include "engine/gl/ParticleBatch.hpp"
#include "engine/gl/RenderTarget.hpp"
#include "engine/gl/SkyPass.hpp"
#include "engine/gl/TextureCache.hpp"
#include "engine/gl/UiPass.hpp"
#include "engine/gl/WarmUpScene.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/SkyMaterial.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/ViewScale.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/SceneLoader.hpp"

#include "engine/gl/GlApi.hpp"
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <utility>

namespace candy::gl {

namespace {

// The built-in passes of the view's stages, over the parts that draw them.
class ShadowStage : public RenderPass {
  public:
    explicit ShadowStage(MeshPass& meshes) : meshes_(meshes) {}
    void render(FrameContext& f) override;

  private:
    MeshPass& meshes_;
};

// The opaque or the see-through renderers that the shadow stage found.
class MeshStage : public RenderPass {
  public:
    using Draw = void (MeshPass::*)(TextureCache&);
    MeshStage(MeshPass& meshes, Draw draw) : meshes_(meshes), draw_(draw) {}
    void render(FrameContext& f) override { (meshes_.*draw_)(f.textures); }

  private:
    MeshPass& meshes_;
    Draw draw_;
};

class SkyStage : public RenderPass {
  public:
    explicit SkyStage(SkyPass& sky) : sky_(sky) {}
    void render(FrameContext& f) override {
        if (resolveSkyMaterial(f.world, look_, &lookup_)) sky_.draw(look_, f.view, f.textures);
    }

  private:
    SkyPass& sky_;
    Material look_; // this frame's sky, as resolveSkyMaterial fills it
    SkyLookup lookup_;
};

class ParticleStage : public RenderPass {
  public:
    explicit ParticleStage(ParticleBatch& particles) : particles_(particles) {}
    void render(FrameContext& f) override { particles_.draw(f.world, f.view); }

  private:
    ParticleBatch& particles_;
};

// After the user interface: the systems drawn over it, through the camera's view.
class ParticlesOverInterfaceStage : public RenderPass {
  public:
    explicit ParticlesOverInterfaceStage(ParticleBatch& particles) : particles_(particles) {}
    void render(FrameContext& f) override {
        if (!f.hasView) return;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(f.target));
        glViewport(f.view.x, f.view.y, f.view.width, f.view.height);
        particles_.draw(f.world, f.view, true);
    }

  private:
    ParticleBatch& particles_;
};

// The user interface's canvases that draw over the overlays (see Canvas::kAboveOverlays).
class TopUiStage : public RenderPass {
  public:
    explicit TopUiStage(UiPass& ui) : ui_(ui) {}
    void prepare(FrameContext& f) override { ui_.prepareTop(f); }
    void render(FrameContext& f) override { ui_.renderTop(f); }

  private:
    UiPass& ui_;
};

} // namespace

struct Renderer::Parts {
    std::string assetRoot;
    TextureCache textures;
    MeshCache meshes;
    SkyPass sky;
    MeshPass meshPass;
    OutlinePass outlines{meshPass};
    ParticleBatch particles;
    UiPass ui;
    struct Entry {
        RenderStage stage;
        RenderPass* pass;
        std::unique_ptr<RenderPass> owned; // null for the parts above
        bool builtIn = true;               // not one added by addPass
    };
    std::vector<Entry> passes; // in stage order, then in the order added
    std::vector<UiDrawItem> screenItems;
    std::uint64_t frame = 0;
    std::uint64_t assetsSeen = ~std::uint64_t(0); // the asset store's version last uploaded
    Material skyLook;                             // scratch for the skies of scenes being loaded
    // The view drawn small and unseen while a cover hides it (see warmHiddenView), and the
    // stand-in shapes drawn there in the frames after the first (see warmStandIns).
    RenderTarget warmTarget;
    std::uint64_t warmedFor = ~std::uint64_t(0);
    std::unique_ptr<WarmUpScene> standIns;
    bool standInsShown = false;
    int partsMade = 0;             // of the view's, by the warm-up
    unsigned failuresReported = 0; // parts whose FirstUse failure went to the log
    bool shadows = true;
    // The view drawn smaller, apart from the picture, when viewScale is below 1.
    float viewScale = 1;
    RenderTarget viewTarget;

    void add(RenderStage stage, RenderPass* pass, std::unique_ptr<RenderPass> owned) {
        auto at = std::find_if(passes.begin(), passes.end(), [&](const Entry& e) { return e.stage > stage; });
        passes.insert(at, Entry{stage, pass, std::move(owned)});
    }
    template <class P, class... A> void add(RenderStage stage, A&&... args) {
        auto pass = std::make_unique<P>(std::forward<A>(args)...);
        RenderPass* raw = pass.get();
        add(stage, raw, std::move(pass));
    }
};

Renderer::Renderer() : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    p.add<ShadowStage>(RenderStage::Shadow, p.meshPass);
    p.add<MeshStage>(RenderStage::Opaque, p.meshPass, &MeshPass::drawOpaque);
    p.add(RenderStage::Outline, &p.outlines, nullptr);
    p.add<SkyStage>(RenderStage::Sky, p.sky);
    p.add<MeshStage>(RenderStage::Transparent, p.meshPass, &MeshPass::drawTransparent);
    p.add<ParticleStage>(RenderStage::Particles, p.particles);
    p.add(RenderStage::UserInterface, &p.ui, nullptr);
    p.add<ParticlesOverInterfaceStage>(RenderStage::ParticlesOverInterface, p.particles);
    p.add<TopUiStage>(RenderStage::AboveOverlays, p.ui);
}

Renderer::~Renderer() = default;

void Renderer::addPass(RenderStage stage, std::unique_ptr<RenderPass> pass) {
    RenderPass* raw = pass.get();
    parts_->add(stage, raw, std::move(pass));
    for (auto& e : parts_->passes)
        if (e.pass == raw) e.builtIn = false;
}

// A part that could not make its programs at its first use says so once, in the log.
void Renderer::reportFailures(World& world) {
    Parts& p = *parts_;
    const FirstUse* parts[] = {&p.meshPass.firstUse(), &p.outlines.firstUse(), &p.sky.firstUse(),
                               &p.particles.firstUse()};
    for (size_t i = 0; i < std::size(parts); ++i) {
        if (parts[i]->error().empty() || (p.failuresReported & (1u << i))) continue;
        p.failuresReported |= 1u << i;
        world.log().error("the GL driver could not make a part of the picture, which is left out: " +
                          parts[i]->error());
    }
}

bool Renderer::warmingUp() const {
    return !parts_->standInsShown;
}

void Renderer::setShadows(bool on) {
    parts_->shadows = on;
}

void Renderer::setViewScale(float scale) {
    parts_->viewScale = ViewScale(scale, false).scale();
}

float Renderer::viewScale() const {
    return parts_->viewScale;
}

bool Renderer::init(const std::string& assetRoot, std::string& error) {
    Parts& p = *parts_;
    p.assetRoot = assetRoot;
    p.textures.init();
    // The view's parts make their programs at their first use (see FirstUse).
    return p.ui.init(assetRoot, error);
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

// Uploads the pictures of the assets a scene build has added or loaded again, in the frames
// after they were built (the loading screen's, for a background load), rather than when they are
// first drawn: a level that opens under a full-screen fade would otherwise upload everything at
// once in the frame the fade first lets it through. At most kUploadPixelsPerFrame a frame, so
// that the loading screen's truck keeps driving smoothly; the rest follows in the next frames.
// Sky materials get their panoramas baked then too, and are drawn once small and unseen into
// `warm`, so that their program is made for the panorama before the scene shows it. True when
// there were some.
constexpr std::uint64_t kUploadPixelsPerFrame = 1u << 20;

bool uploadSceneTextures(World& world, TextureCache& textures, SkyPass& sky, Material& look,
                         std::uint64_t& seen, RenderTarget& warm) {
    const AssetStore* store = world.findService<AssetStore>();
    if (!store || store->version() == seen) return false;
    const std::uint64_t startPixels = textures.uploadedPixels();
    auto spent = [&] { return textures.uploadedPixels() - startPixels >= kUploadPixelsPerFrame; };
    bool sliced = false;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    store->forEach([&](const std::string&, Asset& asset) {
        if (sliced || spent()) {
            sliced = true;
            return;
        }
        if (auto* m = dynamic_cast<Material*>(&asset); m && m->shader == ShaderKind::Sky) {
            skyLookOf(*m, look);
            sky.prebake(look, textures);
            if (warm.resize(16, 16)) {
                FrameView v;
                v.width = v.height = v.screenWidth = v.screenHeight = 16;
                v.proj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 1000.0f);
                v.viewProj = v.proj * v.view;
                warm.bind();
                glViewport(0, 0, 16, 16);
                sky.draw(look, v, textures);
                glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
            }
        } else if (auto* t = dynamic_cast<Texture*>(&asset)) {
            textures.get(t, TextureCache::Sampling::Mipmapped);
        } else if (auto* s = dynamic_cast<Sprite*>(&asset)) {
            // Sprites are the user interface's; a texture they share with meshes gets its
            // mipmaps from the texture asset above.
            if (const Texture* own = s->resolvedTexture(); own && !s->texture)
                textures.get(own, TextureCache::Sampling::Plain);
        }
    });
    // Done only when every asset had its turn; uploaded ones cost nothing the next time.
    if (!sliced) seen = store->version();
    return true;
}

// A cover this opaque hides what lies under it in an 8-bit picture.
constexpr float kOpaqueCover = 1.0f - 1.0f / 512.0f;

void ShadowStage::render(FrameContext& f) {
    meshes_.prepare(f.world, f.view, lightOf(f.world), f.meshes, f.shadows);
}

bool inView(RenderStage stage) {
    return stage < RenderStage::UserInterface;
}

} // namespace

// Draws the view of `world`'s main camera into the small target nobody sees, with the view's
// passes (the built-in ones alone when `builtInOnly`), and binds the frame's target again.
bool Renderer::drawUnseen(World& world, FrameContext& f, unsigned target, bool builtInOnly) {
    Parts& p = *parts_;
    Camera* cam = Camera::main(world);
    if (!cam) return false;
    // A twentieth of the picture each way: the drawing is cheap, the compiling the same.
    const int w = std::max(16, f.width / 20), h = std::max(16, f.height / 20);
    if (!p.warmTarget.resize(w, h)) return false;
    FrameContext warm{world,      w,        h,    p.warmTarget.id(), viewOf(*cam, w, h), true, f.shadows,
                      f.textures, f.meshes, f.ui, f.screenItems};
    warm.coverIndex = f.coverIndex;
    p.warmTarget.bind();
    glViewport(0, 0, w, h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    auto drawn = [&](const Parts::Entry& e) { return inView(e.stage) && (e.builtIn || !builtInOnly); };
    for (auto& e : p.passes)
        if (drawn(e)) e.pass->prepare(warm);
    for (auto& e : p.passes) {
        if (!drawn(e)) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, warm.target);
        glViewport(0, 0, w, h);
        e.pass->render(warm);
    }
    // The world-space canvases too (their programs draw with the depth test there).
    glBindFramebuffer(GL_FRAMEBUFFER, warm.target);
    glViewport(0, 0, w, h);
    p.ui.drawWorld(world, warm.view, warm.textures);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, f.width, f.height);
    return true;
}

// While a full-screen cover hides a scene that was just switched in (a level opening under its
// fade), its view is drawn once into a small target nobody sees, with every pass of the view's
// stages. The driver then compiles each program for the states and textures that pass draws it
// with (a software rasteriser compiles a shader variant at its first draw: tens of milliseconds),
// in a frame that shows nothing of the view, instead of in the first frame that shows it.
bool Renderer::warmHiddenView(FrameContext& f, unsigned target) {
    Parts& p = *parts_;
    const SceneLoader* loader = f.world.findService<SceneLoader>();
    const AssetStore* store = f.world.findService<AssetStore>();
    const std::uint64_t key =
        (static_cast<std::uint64_t>(loader ? loader->activeSceneIndex() + 1 : 0) << 40) ^
        (store ? store->version() : 0);
    if (key == p.warmedFor || !Camera::main(f.world)) return false;
    p.warmedFor = key;
    return drawUnseen(f.world, f, target, false);
}

// With a view scale below 1 the view's passes draw into a target of that share of the picture's
// size, with the world-space canvases that nearer geometry hides, and the view is scaled up into
// the picture; the user interface is then drawn over it at the full size. viewApartReady() says
// whether it is, and makes the target.
bool Renderer::viewApartReady(int width, int height) {
    Parts& p = *parts_;
    if (p.viewScale >= 1) return false;
    const int w = ViewScale::scaledSide(width, p.viewScale), h = ViewScale::scaledSide(height, p.viewScale);
    return !(w == width && h == height) && p.viewTarget.resize(w, h);
}

void Renderer::drawViewApart(FrameContext& f, unsigned target) {
    Parts& p = *parts_;
    const float scale = p.viewScale;
    const int w = p.viewTarget.width(), h = p.viewTarget.height();
    const FrameView full = f.view;
    const PixelRect fullRect{full.x, full.y, full.width, full.height};
    const PixelRect small = ViewScale::scaledRect(fullRect, scale);
    FrameView& view = f.view;
    view.x = small.x;
    view.y = small.y;
    view.width = small.width;
    view.height = small.height;
    view.screenWidth = w;
    view.screenHeight = h;
    f.target = p.viewTarget.id();
    p.viewTarget.bind();
    glViewport(0, 0, w, h);
    const Camera* cam = Camera::main(f.world);
    const Color bg = lerp(cam ? cam->backgroundColor : Color{0.2f, 0.2f, 0.25f, 1}, f.cover, f.cover.a);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(view.x, view.y, view.width, view.height);
    for (auto& e : p.passes)
        if (inView(e.stage)) e.pass->prepare(f);
    for (auto& e : p.passes) {
        if (!inView(e.stage)) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, f.target);
        glViewport(view.x, view.y, view.width, view.height);
        e.pass->render(f);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, f.target);
    glViewport(view.x, view.y, view.width, view.height);
    p.ui.drawSceneCanvases(f.world, view, f.textures);
    p.viewTarget.blitInto(target, small, fullRect);
    glViewport(full.x, full.y, full.width, full.height);
    f.view = full;
    f.target = target;
    f.sceneCanvasesDrawn = true;
}

// Most of those variants are known before any scene shows them: the stand-in shapes of every kind
// the built-in passes draw differently are drawn unseen the same way, one kind a frame from the
// second frame on (the first frame drawn is left as light as it can be), so that a hidden view or
// a scene opening without a cover finds them compiled.
void Renderer::warmStandIns(FrameContext& f, unsigned target) {
    Parts& p = *parts_;
    if (p.standInsShown) return;
    // First the view's parts make their programs, a frame each, then the kinds are shown.
    switch (p.partsMade++) {
    case 0:
        p.meshPass.ready();
        return;
    case 1:
        p.sky.ready();
        return;
    case 2:
        p.outlines.ready();
        p.particles.ready();
        p.standIns = std::make_unique<WarmUpScene>();
        return;
    case 3:
        // The scaled copy of a view drawn apart has a program of its own in a software
        // rasteriser (and the scale may fall below 1 later): made here, into the frame's
        // picture, which is cleared after.
        if (p.warmTarget.resize(16, 16)) p.warmTarget.blitInto(target, {0, 0, 16, 16}, {0, 0, 24, 24});
        return;
    default:
        break;
    }
    if (!p.standIns->showNext()) {
        p.standIns.reset(); // its textures and meshes go with the next sweep
        p.standInsShown = true;
        return;
    }
    if (const Texture* t = p.standIns->shownTexture()) f.textures.getOneColour(t);
    World& world = p.standIns->world();
    world.input().setScreenSize(
        {static_cast<float>(std::max(16, f.width / 20)), static_cast<float>(std::max(16, f.height / 20))});
    drawUnseen(world, f, target, true);
}

void Renderer::draw(World& world, int width, int height) {
    Parts& p = *parts_;
    const bool uploaded =
        uploadSceneTextures(world, p.textures, p.sky, p.skyLook, p.assetsSeen, p.warmTarget);
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    p.screenItems.clear();
    FrameContext f{world,       width, height,       static_cast<unsigned>(target),
                   FrameView{}, false, p.shadows,    p.textures,
                   p.meshes,    p.ui,  p.screenItems};
    // The screen's items first: a fade over the whole screen is drawn as a tint of everything
    // under it, and under an opaque one nothing else needs drawing.
    for (auto& e : p.passes)
        if (!inView(e.stage)) e.pass->prepare(f);
    f.coverIndex = p.ui.findScreenCover(p.screenItems, width, height, f.cover);
    f.covered = f.cover.a >= kOpaqueCover;
    // One warm-up at most a frame, and none in a frame that uploaded a scene's pictures.
    if (width > 0 && height > 0 && !(f.covered && warmHiddenView(f, static_cast<unsigned>(target))) &&
        !uploaded && p.frame > 0)
        warmStandIns(f, static_cast<unsigned>(target));
    Camera* cam = width > 0 && height > 0 && !f.covered ? Camera::main(world) : nullptr;
    if (cam) f.view = viewOf(*cam, width, height);
    f.view.tint = f.cover;
    FrameView& view = f.view;
    f.hasView = cam && view.width > 0 && view.height > 0;
    const bool fullView = f.hasView && view.x <= 0 && view.y <= 0 && view.x + view.width >= width &&
                          view.y + view.height >= height;
    const bool apart = f.hasView && viewApartReady(width, height);
    // One clear where the camera covers the picture (a software rasteriser pays for every pixel);
    // none where the view drawn apart is copied over all of it.
    if (!(apart && fullView)) {
        const Color bg =
            lerp(fullView ? cam->backgroundColor : Color{0.2f, 0.2f, 0.25f, 1}, f.cover, f.cover.a);
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    if (apart) {
        drawViewApart(f, static_cast<unsigned>(target));
    } else if (f.hasView) {
        glViewport(view.x, view.y, view.width, view.height);
        if (!fullView) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(view.x, view.y, view.width, view.height);
            const Color camBg = lerp(cam->backgroundColor, f.cover, f.cover.a);
            glClearColor(camBg.r, camBg.g, camBg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // The viewport clips what follows; a scissor left on would also clip the shadow map.
            glDisable(GL_SCISSOR_TEST);
        }
        for (auto& e : p.passes)
            if (inView(e.stage)) e.pass->prepare(f);
    }
    for (auto& e : p.passes) {
        if (inView(e.stage)) {
            if (!f.hasView || f.sceneCanvasesDrawn) continue;
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            glViewport(view.x, view.y, view.width, view.height);
        }
        e.pass->render(f);
    }
    glViewport(0, 0, width, height);

    p.ui.endFrame();
    reportFailures(world);
    // Now and then, free the GL copies of textures and meshes that are gone.
    if (++p.frame % 60 == 0) {
        p.textures.sweep();
        p.meshes.sweep();
    }
}

} // namespace candy::gl
