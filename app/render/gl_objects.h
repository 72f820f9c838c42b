#pragma once

#include <string>
#include <string_view>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace hb::gfx {

// Which glDelete* frees a name.
enum class GlKind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Program };

// Owns one OpenGL object name and deletes it with the right call; moves, never copies.
// Destroy these only while their context is current (the renderer owns them all and is
// destroyed before the window).
class GlObject {
public:
    GlObject() = default;
    explicit GlObject(GlKind kind);  // generates a fresh name of that kind
    GlObject(GlKind kind, GLuint id) : kind_(kind), id_(id) {}
    ~GlObject() { Reset(); }
    GlObject(GlObject&& other) noexcept : kind_(other.kind_), id_(std::exchange(other.id_, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            Reset();
            kind_ = other.kind_;
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Reset();

private:
    GlKind kind_ = GlKind::Buffer;
    GLuint id_ = 0;
};

// A vertex or index buffer that is refilled often. It grows to the largest size asked
// for and then only re-specifies its storage (orphaning the old contents so the driver
// need not wait for draws still reading them).
class StreamBuffer {
public:
    explicit StreamBuffer(GLenum target) : target_(target), buffer_(GlKind::Buffer) {}
    void Upload(const void* data, size_t bytes);
    GLuint id() const { return buffer_.id(); }

private:
    GLenum target_;
    GlObject buffer_;
    size_t capacity_ = 0;
};

// A linked vertex + fragment program. Sources are GLSL bodies without the #version line;
// the renderer adds the desktop header, and the bodies stay within what GLSL ES 3.00
// accepts, so a phone back end swaps only that line.
class ShaderProgram {
public:
    ShaderProgram() = default;
    // Compiles and links; false with the compiler's log in error.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               std::string& error);
    // Hands the driver a program to compile and link without waiting for it, so the work runs
    // while the game loads (a browser compiles in another process). A later Build of the same
    // name and sources takes it over and reports its faults as it would its own; one never
    // built is left to the context's end.
    static void Prepare(std::string_view name, std::string_view vertexBody,
                        std::string_view fragmentBody);
    GLuint id() const { return program_.id(); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_.id(), name); }
    void Use() const { glUseProgram(program_.id()); }

private:
    GlObject program_;
};

// The header every shader body gets: desktop OpenGL 3.3, or WebGL 2 in the browser.
#ifdef __EMSCRIPTEN__
inline constexpr std::string_view kGlslHeader = "#version 300 es\n";
#else
inline constexpr std::string_view kGlslHeader = "#version 330 core\n";
#endif

}  // namespace hb::gfx
