#include "app/render/gl_objects.h"

#include <vector>

namespace hb::gfx {

GlObject::GlObject(GlKind kind) : kind_(kind) {
    switch (kind) {
        case GlKind::Buffer:
            glGenBuffers(1, &id_);
            break;
        case GlKind::VertexArray:
            glGenVertexArrays(1, &id_);
            break;
        case GlKind::Texture:
            glGenTextures(1, &id_);
            break;
        case GlKind::Framebuffer:
            glGenFramebuffers(1, &id_);
            break;
        case GlKind::Renderbuffer:
            glGenRenderbuffers(1, &id_);
            break;
        case GlKind::Program:
            id_ = glCreateProgram();
            break;
    }
}

void GlObject::Reset() {
    if (id_ == 0) return;
    switch (kind_) {
        case GlKind::Buffer:
            glDeleteBuffers(1, &id_);
            break;
        case GlKind::VertexArray:
            glDeleteVertexArrays(1, &id_);
            break;
        case GlKind::Texture:
            glDeleteTextures(1, &id_);
            break;
        case GlKind::Framebuffer:
            glDeleteFramebuffers(1, &id_);
            break;
        case GlKind::Renderbuffer:
            glDeleteRenderbuffers(1, &id_);
            break;
        case GlKind::Program:
            glDeleteProgram(id_);
            break;
    }
    id_ = 0;
}

void StreamBuffer::Upload(const void* data, size_t bytes) {
    glBindBuffer(target_, buffer_.id());
    if (bytes > capacity_) {
        // Grow by half again so that a slowly rising count does not reallocate every frame.
        capacity_ = bytes + bytes / 2;
    }
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

namespace {

GLuint Compile(GLenum stage, std::string_view body, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* parts[2] = {kGlslHeader.data(), body.data()};
    GLint lengths[2] = {static_cast<GLint>(kGlslHeader.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
        log = text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool ShaderProgram::Build(std::string_view name, std::string_view vertexBody,
                          std::string_view fragmentBody, std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    GlObject program(GlKind::Program);
    glAttachShader(program.id(), vs);
    glAttachShader(program.id(), fs);
    glLinkProgram(program.id());
    // The program keeps the compiled stages; the shader objects are no longer needed.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program.id(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1));
        glGetProgramInfoLog(program.id(), static_cast<GLsizei>(text.size()), nullptr, text.data());
        error = std::string(name) + " program: " + text.data();
        return false;
    }
    program_ = std::move(program);
    return true;
}

}  // namespace hb::gfx
