/*
 * Keeps a mesh in GL buffers and draws it as indexed triangles. The first Upload creates the
 * vertex array and both buffers and records the attribute layout; later ones only replace the
 * contents. A vertex array of 0 means nothing is allocated, which Upload and Release both test,
 * and an index count of 0 makes Draw do nothing.
 */
#include "engine/render/GpuMesh.h"

#include <cstddef>
#include <utility>

#include <epoxy/gl.h>

namespace vox {

namespace {

// The attribute locations of MeshVertex, as the shaders declare them.
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kLayer = 3, kCrack = 4 };

void FloatAttribute(GLuint location, GLint size, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offset));  // NOLINT: GL takes offsets as pointers
}

}  // namespace

GpuMesh::~GpuMesh() { Release(); }

GpuMesh::GpuMesh(GpuMesh&& other) noexcept { *this = std::move(other); }

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
  if (this != &other) {
    // Release zeroes this object's names and count, so the swaps hand those zeros to the other
    // mesh and its destructor deletes nothing.
    Release();
    std::swap(vao_, other.vao_);
    std::swap(vbo_, other.vbo_);
    std::swap(ebo_, other.ebo_);
    std::swap(indexCount_, other.indexCount_);
  }
  return *this;
}

void GpuMesh::Upload(const MeshData& mesh) {
  if (vao_ == 0) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this binding, so it must be bound first; Draw then needs to bind
    // the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    FloatAttribute(kPosition, 3, offsetof(MeshVertex, position));
    FloatAttribute(kNormal, 3, offsetof(MeshVertex, normal));
    FloatAttribute(kUv, 2, offsetof(MeshVertex, uv));
    FloatAttribute(kLayer, 1, offsetof(MeshVertex, layer));
    FloatAttribute(kCrack, 1, offsetof(MeshVertex, crack));
  } else {
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array's state, so it is restored by hand,
    // unlike the index buffer.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  indexCount_ = static_cast<uint32_t>(mesh.indices.size());
}

void GpuMesh::Release() {
  if (vao_ != 0) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
  }
  vao_ = vbo_ = ebo_ = 0;
  indexCount_ = 0;
}

void GpuMesh::Draw() const {
  if (indexCount_ == 0) return;
  glBindVertexArray(vao_);
  // With an index buffer bound, the last argument is a byte offset into it, so null means the
  // first index.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

}  // namespace vox
