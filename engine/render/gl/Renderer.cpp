#include "engine/render/gl/Renderer.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/World.hpp"
#include "engine/render/gl/FrameView.hpp"
#include "engine/render/gl/GlMath.hpp"
#include "engine/render/gl/ParticleBatch.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

namespace candy::gl {

struct Renderer::Parts {
    std::string assetRoot;
    ParticleBatch particles;
};

Renderer::Renderer() : parts_(std::make_unique<Parts>()) {}
Renderer::~Renderer() = default;

bool Renderer::init(const std::string& assetRoot, std::string& error) {
    parts_->assetRoot = assetRoot;
    return parts_->particles.init(error);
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

} // namespace

void Renderer::draw(World& world, int width, int height) {
    Parts& p = *parts_;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.2f, 0.2f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (Camera* cam = Camera::main(world)) {
        FrameView view = viewOf(*cam, width, height);
        glViewport(view.x, view.y, view.width, view.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(view.x, view.y, view.width, view.height);
        const Color bg = cam->backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        p.particles.draw(world, view);
    }
    glViewport(0, 0, width, height);
}

} // namespace candy::gl
