#pragma once

#include <string>

namespace hb::gfx::shaders {

// GLSL bodies (no #version line; see kGlslHeader). They use only what GLSL ES 3.00 also
// has: explicit attribute and output locations, texelFetch, gl_InstanceID, derivatives,
// and a precision statement, which desktop GLSL accepts and ignores.

// Lit, fogged, instanced meshes: per-instance model matrix, colour, emission and the
// atlas rect of the material's texture.
std::string MeshVertex();
std::string MeshFragment();
// Posed humanoids: bone matrices and part colours come from a float texture, one row
// per figure (gl_InstanceID); the fragment stage is MeshFragment's.
std::string SkinnedVertex();
// Soft dark discs on the ground under figures.
std::string BlobShadowVertex();
std::string BlobShadowFragment();
// Camera-facing particle quads.
std::string ParticleVertex();
std::string ParticleFragment();
// Every canvas element: sprites, analytic rounded panels and their shadows, SDF glyphs.
std::string UiVertex();
std::string UiFragment();

// Copies the finished frame to the window (a draw rather than a blit, which a
// multisampled window would refuse).
std::string PresentVertex();
std::string PresentFragment();

}  // namespace hb::gfx::shaders
