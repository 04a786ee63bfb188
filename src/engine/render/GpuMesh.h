#pragma once
// A mesh on the GPU: one vertex array with its vertex and index buffers, filled from a MeshData
// and drawn as indexed triangles. Needs a current context; move-only.
#include <cstdint>

#include "engine/render/MeshData.h"

namespace vox {

class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(GpuMesh&& other) noexcept;
  GpuMesh& operator=(GpuMesh&& other) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces the contents (the buffers are made on first use and kept).
  void Upload(const MeshData& mesh);
  void Release();
  // Issues one draw call; nothing for an empty mesh.
  void Draw() const;

  bool Empty() const { return indexCount_ == 0; }
  uint32_t IndexCount() const { return indexCount_; }

 private:
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ebo_ = 0;
  uint32_t indexCount_ = 0;
};

}  // namespace vox
