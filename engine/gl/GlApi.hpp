#pragma once
// The GL calls and the shading language's version line of the build's target: OpenGL 3.3 core
// through libepoxy on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser. The renderer's
// shaders are written in the common part of GLSL 3.30 and GLSL ES 3.00; only the first lines
// differ: ES needs precision qualifiers (the shadow sampler has no default one).

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace candy::gl {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderVersion = "#version 300 es\n"
                                              "precision highp float;\n"
                                              "precision highp int;\n"
                                              "precision highp sampler2D;\n"
                                              "precision highp sampler2DShadow;\n";
// ES has only the list form of the call.
inline void glDrawBuffer(GLenum buffer) {
    glDrawBuffers(1, &buffer);
}
#else
inline constexpr const char* kShaderVersion = "#version 330 core\n";
#endif

} // namespace candy::gl
