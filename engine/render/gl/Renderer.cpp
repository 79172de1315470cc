#include "engine/render/gl/Renderer.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/SkySettings.hpp"
#include "engine/render/gl/FrameView.hpp"
#include "engine/render/gl/GlMath.hpp"
#include "engine/render/gl/MeshCache.hpp"
#include "engine/render/gl/MeshPass.hpp"
#include "engine/render/gl/ParticleBatch.hpp"
#include "engine/render/gl/SkyPass.hpp"
#include "engine/render/gl/TextureCache.hpp"
#include "engine/render/gl/UiPass.hpp"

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
    std::uint64_t frame = 0;
};

Renderer::Renderer() : parts_(std::make_unique<Parts>()) {}
Renderer::~Renderer() = default;

bool Renderer::init(const std::string& assetRoot, std::string& error) {
    Parts& p = *parts_;
    p.assetRoot = assetRoot;
    p.textures.init();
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

} // namespace

void Renderer::draw(World& world, int width, int height) {
    Parts& p = *parts_;
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.2f, 0.2f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (Camera* cam = Camera::main(world); cam && width > 0 && height > 0) {
        const FrameView view = viewOf(*cam, width, height);
        if (view.width > 0 && view.height > 0) {
            glViewport(view.x, view.y, view.width, view.height);
            glEnable(GL_SCISSOR_TEST);
            glScissor(view.x, view.y, view.width, view.height);
            const Color bg = cam->backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // The viewport clips what follows; a scissor left on would also clip the shadow map.
            glDisable(GL_SCISSOR_TEST);
            if (Material* sky = SkySettings::skyMaterial(world)) p.sky.draw(*sky, view, p.textures);
            p.meshPass.draw(world, view, lightOf(world), p.meshes, p.textures, true);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            glViewport(view.x, view.y, view.width, view.height);
            p.particles.draw(world, view);
            p.ui.drawWorld(world, view, p.textures);
        }
    }
    p.ui.drawScreen(world, width, height, p.textures);
    glViewport(0, 0, width, height);

    p.ui.endFrame();
    // Now and then, free the GL copies of textures and meshes that are gone.
    if (++p.frame % 60 == 0) {
        p.textures.sweep();
        p.meshes.sweep();
    }
}

} // namespace candy::gl
