#pragma once
// A linked GLSL program with its uniform locations looked up once by name.

#include <epoxy/gl.h>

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
    // not start with a #version line get "#version 330 core" and the `defines` put before them.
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

} // namespace candy::gl
