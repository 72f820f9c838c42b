/*
 * Makes an OpenGL 3.3 core context current on the calling thread through EGL, with no window,
 * surface or display server. CreateOffscreenGl builds an EglContext and runs its Init, whose steps
 * depend on each other in order: client extensions, display, initialisation, display extensions,
 * API, config, context, make current. A step that fails fills the caller's error text and stops.
 * What was acquired by then sits in the display and context members, so the destructor cleans up
 * after a half-finished Init just as after a complete one.
 */
#include "app/platform/offscreen_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace hb {
namespace {

// eglGetError reports on the most recent EGL call and then resets, so this has to run before any
// other EGL call follows the failed one. EGL_BAD_MATCH, for instance, comes out as 0x3009.
std::string EglErrorText(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

// Matches whole words in a space-separated list, since one name can be the beginning of another:
// EGL_EXT_platform occurs inside EGL_EXT_platform_base, but an underscore follows it, so the
// search goes on. A null list, which eglQueryString returns on failure, counts as having no
// extensions.
bool HasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool starts = p == list || p[-1] == ' ';
        const bool ends = p[length] == '\0' || p[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

class EglContext final : public OffscreenGl {
public:
    ~EglContext() override {
        if (display_ == EGL_NO_DISPLAY) return;
        // The context is released from the thread first, because EGL puts off destroying one that
        // is still current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }

    bool Init(std::string& error) {
        // The surfaceless platform needs neither X nor Wayland nor a GPU's render node.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            error = "EGL offers no display-less platform (EGL_MESA_platform_surfaceless)";
            return false;
        }
        display_ =
            eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY) {
            error = EglErrorText("opening the display-less EGL display");
            return false;
        }
        if (!eglInitialize(display_, nullptr, nullptr)) {
            display_ = EGL_NO_DISPLAY;  // nothing to terminate
            error = EglErrorText("eglInitialize");
            return false;
        }
        if (!HasExtension(eglQueryString(display_, EGL_EXTENSIONS),
                          "EGL_KHR_surfaceless_context")) {
            error = "EGL cannot make a context current without a surface";
            return false;
        }
        // The bound API decides what kind of context eglCreateContext makes. EGL starts out with
        // OpenGL ES, so desktop OpenGL must be bound first.
        if (!eglBindAPI(EGL_OPENGL_API)) {
            error = EglErrorText("choosing desktop OpenGL");
            return false;
        }
        // EGL_SURFACE_TYPE defaults to window support, which would rule out configs that cannot
        // draw to windows; zero demands no surface type.
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                           0,
                                           EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_BIT,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint found = 0;
        // Without a config (the context then takes none) when the display lists none for
        // surfaceless use; every frame buffer the renderer draws into is its own.
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &found) || found == 0) {
            config = EGL_NO_CONFIG_KHR;
        }
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                            3,
                                            EGL_CONTEXT_MINOR_VERSION,
                                            3,
                                            EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                            EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
        if (context_ == EGL_NO_CONTEXT) {
            error = EglErrorText("creating an OpenGL 3.3 core context");
            return false;
        }
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            error = EglErrorText("making the OpenGL context current");
            return false;
        }
        return true;
    }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace

std::unique_ptr<OffscreenGl> CreateOffscreenGl(std::string& error) {
    auto context = std::make_unique<EglContext>();
    if (!context->Init(error)) return nullptr;
    return context;
}

}  // namespace hb
