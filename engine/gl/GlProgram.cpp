/*
 * Turns GLSL source text into linked GL programs, and saves and restores GL bindings around work
 * that is put off until first use. A build runs in stages: version line, vertex shader, fragment
 * shader, link. The first stage that fails frees what was made so far and puts the driver's log,
 * with the program's name, in the caller's error string. Uniform locations are asked of the driver
 * once per name and then answered from a map. GL must have a current context for all of it.
 */
#include "engine/gl/GlProgram.hpp"

#include <fmt/format.h>
#include <string_view>
#include <vector>

namespace candy::gl {

namespace {

// Returns 0 on failure with the shader object already deleted, so a caller frees only what it gets
// back; `log` is written in that case alone.
GLuint compile(GLenum kind, const char* source, std::string& log) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // GL's length counts the closing zero and is 0 when there is no log; the one zeroed char
        // then still reads as an empty string.
        std::vector<char> text(static_cast<size_t>(n > 1 ? n : 1));
        glGetShaderInfoLog(s, n, nullptr, text.data());
        log = text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

bool Program::build(const char* name, const char* vertexSource, const char* fragmentSource,
                    std::string& error, const std::string& defines) {
    auto prepare = [&](const char* src) {
        // The sources are written for GLSL 3.30; the target's own version line replaces theirs.
        std::string text(src);
        constexpr std::string_view kWritten = "#version 330 core\n";
        if (text.rfind(kWritten, 0) == 0) return kShaderVersion + text.substr(kWritten.size());
        // GLSL wants #version ahead of everything but comments and blanks, so the defines go after
        // it and before the code that tests them.
        return kShaderVersion + defines + text;
    };
    const std::string vsText = prepare(vertexSource), fsText = prepare(fragmentSource);
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vsText.c_str(), log);
    if (!vs) {
        error = fmt::format("{} vertex shader: {}", name, log);
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fsText.c_str(), log);
    if (!fs) {
        glDeleteShader(vs);
        error = fmt::format("{} fragment shader: {}", name, log);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> text(static_cast<size_t>(n > 1 ? n : 1));
        glGetProgramInfoLog(id_, n, nullptr, text.data());
        error = fmt::format("{} program: {}", name, text.data());
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

// The element buffer needs no entry of its own, being part of the vertex array's state.
FirstUse::Bindings FirstUse::Bindings::now() {
    Bindings b{};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &b.framebuffer);
    glGetIntegerv(GL_VIEWPORT, b.viewport);
    glGetIntegerv(GL_CURRENT_PROGRAM, &b.program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &b.vertexArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &b.arrayBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &b.activeTexture);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &b.texture);
    return b;
}

void FirstUse::Bindings::restore() const {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glUseProgram(static_cast<GLuint>(program));
    glBindVertexArray(static_cast<GLuint>(vertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    // The unit goes first: the texture was read from the unit active at the time, and
    // glBindTexture acts on the active one.
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
}

GLint Program::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    // A -1 is kept as well, so a name the program lacks is looked up in the driver only once.
    uniforms_.emplace(name, loc);
    return loc;
}

} // namespace candy::gl
