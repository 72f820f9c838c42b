/*
 * Creates and deletes OpenGL objects by kind, streams buffer data, and builds shader programs in
 * two stages. ShaderProgram::Prepare issues compile and link calls early and parks the result in a
 * shared list; Build claims a matching entry, or issues one itself, and only then reads the
 * status. These calls need a current OpenGL context.
 */
#include "app/render/gl_objects.h"

#include <algorithm>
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
    // Id 0 means nothing is held. The id is zeroed after deletion, so a second Reset does nothing.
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
    // Capacity only grows: 1000 bytes reserve 1500, a following 1400 fits, and 1600 raises it to
    // 2400.
    if (bytes > capacity_) {
        // Grow by half again so that a slowly rising count does not reallocate every frame.
        capacity_ = bytes + bytes / 2;
    }
    // Passing null at every upload asks for fresh storage, so the driver need not wait for draws
    // still reading the previous contents.
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

namespace {

// A program handed to the driver, its stages kept for their logs until its status is read.
struct Issued {
    // Owned copies, since the caller's views may be gone by the time Build compares them with its
    // own arguments.
    std::string name, vertexBody, fragmentBody;
    GLuint vs = 0, fs = 0, program = 0;
};

// Programs issued by Prepare and not yet claimed by Build, created on first use.
std::vector<Issued>& Prepared() {
    static std::vector<Issued> prepared;
    return prepared;
}

GLuint StartShader(GLenum stage, std::string_view body) {
    GLuint shader = glCreateShader(stage);
    const char* parts[2] = {kGlslHeader.data(), body.data()};
    // Explicit lengths are needed because a string_view need not end in a null character. The
    // shared header goes first, ahead of the body.
    GLint lengths[2] = {static_cast<GLint>(kGlslHeader.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    return shader;
}

// Only issues the calls: nothing here waits for the compiler.
Issued Issue(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody) {
    Issued issued{std::string(name), std::string(vertexBody), std::string(fragmentBody)};
    issued.vs = StartShader(GL_VERTEX_SHADER, vertexBody);
    issued.fs = StartShader(GL_FRAGMENT_SHADER, fragmentBody);
    issued.program = glCreateProgram();
    glAttachShader(issued.program, issued.vs);
    glAttachShader(issued.program, issued.fs);
    // Linking is requested without checking the stages, as asking for their status could stall
    // here. If a stage failed, the link fails too and Build reports the stage.
    glLinkProgram(issued.program);
    return issued;
}

bool Compiled(GLuint shader, std::string& log) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed character, so an empty log still reads as a valid empty string.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    log = text.data();
    return false;
}

}  // namespace

void ShaderProgram::Prepare(std::string_view name, std::string_view vertexBody,
                            std::string_view fragmentBody) {
    // Issuing several programs before building any gives the driver a chance to work on them side
    // by side.
    Prepared().push_back(Issue(name, vertexBody, fragmentBody));
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexBody,
                          std::string_view fragmentBody, std::string& error) {
    std::vector<Issued>& prepared = Prepared();
    auto it = std::find_if(prepared.begin(), prepared.end(), [&](const Issued& p) {
        // Name and both sources must match exactly; otherwise the program is issued afresh.
        return p.name == name && p.vertexBody == vertexBody && p.fragmentBody == fragmentBody;
    });
    Issued issued;
    if (it != prepared.end()) {
        // Moved out before the erase, which would destroy the entry. Each prepared program is thus
        // claimed once.
        issued = std::move(*it);
        prepared.erase(it);
    } else {
        issued = Issue(name, vertexBody, fragmentBody);
    }
    GlObject program(GlKind::Program, issued.program);
    // A stage that did not compile is named before the link it spoils.
    std::string log;
    bool ok = true;
    // The first status query may block until the compiler finishes. Only one stage is reported:
    // the fragment shader is not checked once the vertex shader has failed.
    if (!Compiled(issued.vs, log)) {
        error = issued.name + " vertex shader: " + log;
        ok = false;
    } else if (!Compiled(issued.fs, log)) {
        error = issued.name + " fragment shader: " + log;
        ok = false;
    }
    // The program keeps the compiled stages; the shader objects are no longer needed.
    glDeleteShader(issued.vs);
    glDeleteShader(issued.fs);
    // Returns after the shaders are deleted, so failure releases them as well.
    if (!ok) return false;
    GLint linked = GL_FALSE;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program.id(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1));
        glGetProgramInfoLog(program.id(), static_cast<GLsizei>(text.size()), nullptr, text.data());
        error = issued.name + " program: " + text.data();
        return false;
    }
    // Replaced only on success, so a failed Build leaves the earlier program_ in place.
    program_ = std::move(program);
    return true;
}

}  // namespace hb::gfx
