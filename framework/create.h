#pragma once
// How every scene class is made: build the layer, run its initialiser (null when that
// fails), and put it alone in an engine scene labelled with the class name.
#include <memory>
#include <utility>

#include "engine/scene.h"

namespace framework {

template <class T, class... Args>
std::unique_ptr<T> create(Args&&... args) {
  auto layer = std::make_unique<T>();
  if (!layer->init(std::forward<Args>(args)...)) return nullptr;
  return layer;
}

// An empty scene when the layer could not be made, so a scene change still happens.
template <class T>
std::unique_ptr<eng::Scene> scene_of(const char* label, std::unique_ptr<T> layer,
                                     bool physics = false) {
  auto scene = std::make_unique<eng::Scene>(label, physics);
  if (layer) scene->add(std::move(layer));
  return scene;
}

}  // namespace framework
