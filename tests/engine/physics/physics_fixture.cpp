/*
 * Turns physics messages into lines of text and builds the small scenes the physics tests run.
 * Both Note() overloads stamp a message with the current fixed step, and Changes() later strips
 * that stamp and the stays, so tests can compare sequences without knowing exact steps. The
 * builders put objects into the fixture's world and return references to what that world holds, so
 * the results must not be used once it has ended.
 */
#include "tests/engine/physics/physics_fixture.h"

#include "engine/reflect/type_builder.h"

namespace skate::testing {

void ContactJournal::Note(const char* what, const engine::Collision& c) {
  lastCollision = c;
  if (std::string(what) == "collision enter") {
    ++enters;
    // A copy, separate from lastCollision, because the stays and exits that follow overwrite that
    // one.
    enterReport = c;
  }
  engine::SceneObject* o = c.object();
  lines.push_back(std::to_string(engine::Time::state().fixedStepCount) + " " + what + " " + (o ? o->name() : "?"));
}

void ContactJournal::Note(const char* what, engine::Collider& other) {
  lines.push_back(std::to_string(engine::Time::state().fixedStepCount) + " " + what + " " + other.sceneObject().name());
}

std::vector<std::string> ContactJournal::Changes() const {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (l.find(" stay ") != std::string::npos) continue;
    // Cuts at the first space: "14 trigger enter Runner" becomes "trigger enter Runner".
    out.push_back(l.substr(l.find(' ') + 1));
  }
  return out;
}

engine::BoxCollider& PhysicsTest::StaticBox(const std::string& name, const engine::Vec3& position,
                                            const engine::Vec3& size, int layer) {
  engine::SceneObject& o = Make(name);
  o.transform().setPosition(position);
  o.setLayer(layer);
  auto* box = o.AddComponent<engine::BoxCollider>();
  box->setSize(size);
  return *box;
}

engine::Rigidbody& PhysicsTest::Ball(const std::string& name, const engine::Vec3& position, float radius, float mass) {
  engine::SceneObject& o = Make(name);
  o.transform().setPosition(position);
  o.AddComponent<engine::SphereCollider>()->setRadius(radius);
  auto* body = o.AddComponent<engine::Rigidbody>();
  body->setMass(mass);
  return *body;
}

engine::Mesh& PhysicsTest::GridMesh(int cells, float size, float height) {
  auto mesh = std::make_unique<engine::Mesh>();
  mesh->setName("Grid");
  std::vector<engine::Vec3> vertices;
  std::vector<uint32_t> indices;
  // With 4 cells over 10 m each quad is 2.5 m wide and the vertices run from -5 to 5. `cells` must
  // be at least 1.
  float cell = size / static_cast<float>(cells);
  float start = -size * 0.5f;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      vertices.emplace_back(start + static_cast<float>(x) * cell, height, start + static_cast<float>(z) * cell);
  // Vertices are stored row by row along x, with one more per row than there are cells: for 2
  // cells, at(1, 2) is 2 * 3 + 1 = 7.
  auto at = [&](int x, int z) { return static_cast<uint32_t>(z * (cells + 1) + x); };
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // Clockwise seen from above, so the faces point up.
      indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
      indices.insert(indices.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    }
  mesh->setVertices(std::move(vertices));
  mesh->SetTriangles(std::move(indices));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  // The world's assets take ownership here, so the returned reference lasts only as long as they
  // keep the mesh.
  return *static_cast<engine::Mesh*>(world().assets().Keep(std::move(mesh)));
}

}  // namespace skate::testing

SKATE_REGISTER_TYPE(skate::testing::ContactJournal)
