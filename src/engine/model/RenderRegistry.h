#pragma once
// The scene's active renderers (Scene::Service), in the order they became active. Renderers add
// and remove themselves as they are enabled and disabled; the frame reads the lists.
#include <algorithm>
#include <vector>

namespace vox {

class ModelRenderer;
class TextRenderer;
class Scene;

class RenderRegistry {
 public:
  static RenderRegistry& Of(Scene& scene);

  const std::vector<ModelRenderer*>& Models() const { return models_; }
  const std::vector<TextRenderer*>& Texts() const { return texts_; }

  void Add(ModelRenderer* renderer) { models_.push_back(renderer); }
  void Add(TextRenderer* renderer) { texts_.push_back(renderer); }
  void Remove(ModelRenderer* renderer) { Erase(models_, renderer); }
  void Remove(TextRenderer* renderer) { Erase(texts_, renderer); }

 private:
  template <class T>
  static void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
  }

  std::vector<ModelRenderer*> models_;
  std::vector<TextRenderer*> texts_;
};

}  // namespace vox
