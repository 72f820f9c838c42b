#pragma once

#include <memory>
#include <string>

namespace hb {

// An OpenGL 3.3 core context with no window and no display server behind it, current on the
// calling thread while the object lives. The renderer draws into its own frame buffers anyway,
// so this is all a headless run needs to take a screenshot; Mesa's software rasteriser does.
class OffscreenGl {
public:
    virtual ~OffscreenGl() = default;
};

// Null (with the reason in `error`) when no EGL, no display-less platform or no suitable
// OpenGL is available.
std::unique_ptr<OffscreenGl> CreateOffscreenGl(std::string& error);

}  // namespace hb
