#pragma once
// Outlines round the opaque renderers whose material asks for one (Material::outline): each is
// drawn again as an inverted hull, its back faces pushed out along the smoothed normals by the
// width in pixels, after the opaque stage and before the sky, so that the hull shows only round
// the silhouette. One draw per outlined renderer; what the view does not see costs nothing.

#include "engine/gl/GlProgram.hpp"
#include "engine/gl/MeshPass.hpp"
#include "engine/gl/RenderPass.hpp"

#include <string>

namespace candy::gl {

class OutlinePass : public RenderPass {
  public:
    explicit OutlinePass(const MeshPass& meshes) : meshes_(meshes) {}
    // Compiles the program (done at the first outline drawn); false with the reason.
    bool init(std::string& error);
    // Makes them now if they are not made yet (once); false if they could not be.
    bool ready();
    const FirstUse& firstUse() const { return firstUse_; }
    void render(FrameContext& frame) override;
    // Renderers outlined in the last frame, for tests and the benchmark.
    size_t drawnCount() const { return drawn_; }

  private:
    const MeshPass& meshes_;
    Program program_;
    size_t drawn_ = 0;
    FirstUse firstUse_;
};

} // namespace candy::gl
