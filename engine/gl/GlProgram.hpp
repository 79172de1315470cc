#pragma once
// A linked GLSL program with its uniform locations looked up once by name.

#include "engine/gl/GlApi.hpp"

#include <string>
#include <unordered_map>

namespace candy::gl {

class Program {
  public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles and links; false with the compiler's or linker's log in `error`. Sources that do
    // not start with a #version line get the target's version line (kShaderVersion) and the
    // `defines` put before them; in those that do, it replaces "#version 330 core".
    bool build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error,
               const std::string& defines = {});
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    // -1 for a uniform the program does not have (GL ignores writes to it).
    GLint uniform(const char* name);

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

// The programs and GL objects of a part of the renderer that the first frames may not need (the
// main menu draws no meshes, sky or particles), made at the part's first use instead of at
// start-up. A part that could not make them draws nothing from then on; `error` says why. The
// bindings a frame relies on are as they were before, whatever the making bound.
class FirstUse {
  public:
    template <class Make> bool ready(Make&& make) {
        if (state_ == State::NotYet) {
            const Bindings kept = Bindings::now();
            state_ = make(error_) ? State::Ready : State::Failed;
            kept.restore();
        }
        return state_ == State::Ready;
    }
    const std::string& error() const { return error_; }

  private:
    struct Bindings {
        GLint framebuffer, viewport[4], program, vertexArray, arrayBuffer, activeTexture, texture;
        static Bindings now();
        void restore() const;
    };
    enum class State { NotYet, Ready, Failed };
    State state_ = State::NotYet;
    std::string error_;
};

} // namespace candy::gl
