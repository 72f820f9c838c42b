// The desktop links stb's implementation from the system's libstb; the browser build has no
// such library, so it compiles the one part the renderer uses (PNG screenshots).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
