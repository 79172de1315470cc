#pragma once
// What every drawing pass of a frame needs to know about the camera.

#include "engine/core/Math.hpp"

#include <glm/glm.hpp>

namespace candy::gl {

struct FrameView {
    glm::mat4 view{1.0f};
    glm::mat4 proj{1.0f};
    glm::mat4 viewProj{1.0f};
    Vector3 cameraPosition;
    Vector3 cameraRight{1, 0, 0};
    Vector3 cameraUp{0, 1, 0};
    Vector3 cameraForward{0, 0, 1};
    // GL viewport (origin bottom-left) and the size of the whole picture.
    int x = 0, y = 0, width = 0, height = 0;
    int screenWidth = 0, screenHeight = 0;
    // A plain colour laid over the whole frame (a fade), alpha its share: every pass mixes its
    // colours towards it (see Shaders.hpp).
    Color tint{0, 0, 0, 0};
};

} // namespace candy::gl
