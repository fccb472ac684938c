#pragma once
// The garage tests' world: frames of 1/60 s and the authored garage layer (ui/Garage.json), with its
// parts found by their paths below the layer's root.

#include <string>

#include "engine/core/scene_object.h"
#include "tests/game/presentation/presentation_test.h"

namespace skate::testing {

class GarageTest : public ComponentTest {
 protected:
  // A new instance of the authored layer; loading it logs no warning or error.
  engine::SceneObject& Layer();
  engine::SceneObject& At(const std::string& path) const;
  template <class T>
  T& Get(const std::string& path) const {
    T* c = At(path).GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  // The row views a list widget shows now, ordered by row index.
  std::vector<engine::SceneObject*> Rows(const std::string& listPath) const;

  engine::SceneObject* layer = nullptr;
};

}  // namespace skate::testing
