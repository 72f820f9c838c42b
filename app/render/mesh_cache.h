#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/render/gl_objects.h"
#include "engine/render/mesh.h"

namespace hb::gfx {

// One mesh on the GPU: interleaved vertices (position, normal, uv, colour) and 32-bit
// indices, with the index ranges of its sub-meshes. Its vertex array also carries the
// instance attributes, which the mesh pass points at the frame's instance buffer.
struct GpuMesh {
    GlObject vertexArray;
    GlObject vertices;
    GlObject indices;
    std::vector<SubMesh> subMeshes;  // at least one
    uint64_t revision = 0;
};

// Uploads the primitives once and custom meshes on first use, again whenever their
// registered revision changes. Lookups of known meshes allocate nothing.
class MeshCache {
public:
    // Null for a custom id that is not registered.
    GpuMesh* Get(const Mesh& mesh);
    // Creates the vertex array and buffers of arbitrary geometry (used for the rig).
    static void Upload(const MeshData& data, GpuMesh& out);

private:
    std::array<GpuMesh, 5> primitives_;
    std::map<std::string, GpuMesh, std::less<>> custom_;
};

}  // namespace hb::gfx
