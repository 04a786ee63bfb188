#pragma once
// Draws a box model at its object's world placement (WorldPlacementOf), each box with one of the
// renderer's materials.
#include <memory>

#include "engine/model/BoxModel.h"
#include "engine/model/Renderer.h"

namespace vox {

class ModelRenderer : public Renderer {
 public:
  std::shared_ptr<const BoxModel> model;
};

}  // namespace vox
