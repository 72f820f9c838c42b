/*
 * Turns mesh data into vertex and index buffers and keeps them for reuse. Get picks a slot by
 * primitive kind or custom id and calls Upload when the slot is empty or its revision differs.
 * Upload brings the data to one vertex layout, through Interleave when there is a normal per
 * position and through Unweld otherwise, then fills the buffers and describes them in the vertex
 * array. A GL context must be current.
 */
#include "app/render/mesh_cache.h"

#include <cstddef>

#include <glm/glm.hpp>

namespace hb::gfx {
namespace {

// Copied to the GPU as it lies in memory; a new field also needs its own attribute call in Upload.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

// A mesh without normals is drawn flat: every triangle gets its own three vertices with
// the face normal, since a shared vertex cannot carry two normals.
void Unweld(const MeshData& in, std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
    // Testing t + 2 drops an incomplete last triangle: with 7 indices only t = 0 and t = 3 run.
    for (size_t t = 0; t + 2 < in.indices.size(); t += 3) {
        const glm::vec3& p0 = in.positions[in.indices[t]];
        const glm::vec3& p1 = in.positions[in.indices[t + 1]];
        const glm::vec3& p2 = in.positions[in.indices[t + 2]];
        // Front faces satisfy cross(p2 - p0, p1 - p0) pointing out (see MeshData).
        glm::vec3 n = glm::cross(p2 - p0, p1 - p0);
        float len = glm::length(n);
        // A triangle without area has a zero cross product; the fixed up vector avoids dividing by
        // zero.
        n = len > 0 ? n / len : glm::vec3(0, 1, 0);
        for (int k = 0; k < 3; ++k) {
            uint32_t src = in.indices[t + k];
            Vertex v{in.positions[src], n, glm::vec2(0), glm::vec4(1)};
            if (src < in.uvs.size()) v.uv = in.uvs[src];
            if (src < in.colors.size()) v.color = in.colors[src].ToVec4();
            indices.push_back(static_cast<uint32_t>(vertices.size()));
            vertices.push_back(v);
        }
    }
}

// Needs a normal for every position, which Upload checks first. Missing uvs become zero and
// missing colours white.
void Interleave(const MeshData& in, std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
    vertices.resize(in.positions.size());
    for (size_t i = 0; i < in.positions.size(); ++i) {
        Vertex& v = vertices[i];
        v.position = in.positions[i];
        v.normal = in.normals[i];
        v.uv = i < in.uvs.size() ? in.uvs[i] : glm::vec2(0);
        v.color = i < in.colors.size() ? in.colors[i].ToVec4() : glm::vec4(1);
    }
    indices = in.indices;
}

}  // namespace

void MeshCache::Upload(const MeshData& data, GpuMesh& out) {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    if (data.normals.size() == data.positions.size() && !data.positions.empty()) {
        Interleave(data, vertices, indices);
    } else {
        Unweld(data, vertices, indices);
    }
    // Objects are created once; a later upload refills the same buffers.
    if (!out.vertexArray) {
        out.vertexArray = GlObject(GlKind::VertexArray);
        out.vertices = GlObject(GlKind::Buffer);
        out.indices = GlObject(GlKind::Buffer);
    }
    glBindVertexArray(out.vertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, out.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so this must happen while that array
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attribute = [](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 2, offsetof(Vertex, uv));
    attribute(3, 4, offsetof(Vertex, color));
    glBindVertexArray(0);

    out.subMeshes = data.subMeshes;
    // Unwelding keeps the triangle order, so index ranges carry over unchanged.
    if (out.subMeshes.empty()) {
        out.subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
    }
}

GpuMesh* MeshCache::Get(const Mesh& mesh) {
    if (mesh.kind != MeshKind::Custom) {
        GpuMesh& slot = primitives_[static_cast<size_t>(mesh.kind)];
        if (!slot.vertexArray) Upload(MeshLibrary::Primitive(mesh.kind), slot);
        return &slot;
    }
    const MeshData* data = MeshLibrary::Find(mesh.id);
    if (!data) return nullptr;
    uint64_t revision = MeshLibrary::Revision(mesh.id);
    auto it = custom_.find(mesh.id);
    if (it == custom_.end()) it = custom_.emplace(mesh.id, GpuMesh{}).first;
    // A new entry holds revision 0, so its first upload relies on the registered revision being
    // something else.
    if (it->second.revision != revision) {
        Upload(*data, it->second);
        it->second.revision = revision;
    }
    // Map nodes do not move, so this pointer stays valid when other meshes are added.
    return &it->second;
}

}  // namespace hb::gfx
