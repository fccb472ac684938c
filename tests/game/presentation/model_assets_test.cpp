// The board and character models the garage assets name: small meshes facing outward, a material on
// every renderer, a skinned body on its bones, and the animator controllers whose parameters and
// states the race, the garage and the result screens drive by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/presentation/board.h"
#include "game/presentation/charactor.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::AnimatorController;
using engine::AnimatorControllerParameterType;
using engine::LogLevel;
using engine::Template;

// Models() lists these before the characters, and the controller test tells the kinds apart by
// that position.
const char* const kBoards[] = {"boards/Board01_StreetClassic.json", "boards/Board02_NeonCruiser.json",
                               "boards/Board03_ThunderPro.json"};
const char* const kCharactors[] = {"characters/Charactor00_Kai.json", "characters/Charactor01_Mia.json",
                                   "characters/Charactor02_Leo.json", "characters/Charactor03_Zoe.json"};

class ModelAssetsTest : public WorldTest {
 protected:
  // Makes every test here also require a log without warnings or errors. The count is taken before
  // the base tear-down, so lines logged during that step do not matter.
  void TearDown() override {
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
    WorldTest::TearDown();
  }

  // Goes through the garage assets rather than naming model files, so the links from asset to
  // model are tested as well. An entry can be null when an asset names no model.
  std::vector<const Template*> Models() {
    std::vector<const Template*> out;
    for (const char* path : kBoards) out.push_back(world().assets().Load<Board>(path)->board_prefab.get());
    for (const char* path : kCharactors)
      out.push_back(world().assets().Load<Charactor>(path)->charactor_prefab.get());
    return out;
  }

  // Every triangle faces the way its corners' normals point, and every index names a vertex.
  static void ExpectOutwardFaces(const engine::Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    // Must stop here on a mismatch, because the loop below reads normals by vertex index. The
    // texture coordinates are not read there, so their check may fail and let the rest run.
    ASSERT_EQ(n.size(), v.size()) << mesh.name();
    EXPECT_EQ(mesh.uv().size(), v.size()) << mesh.name();
    const std::vector<uint32_t> idx = mesh.triangles();
    ASSERT_GT(idx.size(), 0u) << mesh.name();
    int inward = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      // The largest of the three indices stands for all of them; this has to hold before any
      // corner is read.
      ASSERT_LT(std::max({idx[i], idx[i + 1], idx[i + 2]}), v.size()) << mesh.name();
      // The order of the corners decides the direction: (0,0,0), (1,0,0), (0,1,0) give (0,0,1), so
      // their normals must have a positive z. Swapping two corners turns the face round.
      const engine::Vec3 face = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
      // Zero counts as wrong too, so a triangle without area, whose cross product is zero, adds 3.
      for (int k = 0; k < 3; ++k) inward += glm::dot(face, n[idx[i + k]]) <= 0;
    }
    // Corners are summed and checked once per mesh, which keeps a badly wound model from flooding
    // the output.
    EXPECT_EQ(inward, 0) << mesh.name();
  }
};

TEST_F(ModelAssetsTest, EveryModelDrawsOutwardFacingMeshesWithMaterials) {
  for (const Template* model : Models()) {
    ASSERT_NE(model, nullptr);
    SCOPED_TRACE(model->assetPath());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(model->assetPath().rfind("models/", 0), 0u);
    const auto renderers = model->root().GetComponentsInChildren<engine::Renderer>(true);
    EXPECT_GE(renderers.size(), 1u);
    for (const engine::Renderer* r : renderers) {
      ASSERT_NE(r->sharedMaterial(), nullptr) << r->name();
      const engine::Mesh* mesh = nullptr;
      // The two renderer kinds keep their mesh in different places. Whatever is not skinned is
      // taken for a MeshRenderer by an unchecked cast, so a model using another kind needs a
      // branch of its own.
      if (auto* skinned = dynamic_cast<const engine::SkinnedMeshRenderer*>(r)) {
        mesh = skinned->sharedMesh.get();
        EXPECT_NE(skinned->rootBone.get(), nullptr);
        EXPECT_GE(skinned->boneCount(), 5);
        for (const auto& bone : skinned->bones) EXPECT_NE(bone.get(), nullptr);
      } else {
        mesh = static_cast<const engine::MeshRenderer*>(r)->mesh();
      }
      ASSERT_NE(mesh, nullptr) << r->name();
      // A fatal check inside the helper returns only from the helper, so the remaining renderers
      // and models are still examined.
      ExpectOutwardFaces(*mesh);
    }
  }
}

// The controllers' names and members are what the generated animator wrappers bind to.
TEST_F(ModelAssetsTest, EachModelRunsTheControllerOfItsKind) {
  struct Param {
    const char* name;
    AnimatorControllerParameterType type;
  };
  using P = AnimatorControllerParameterType;
  // Listed in the controller's own order, since the comparison below goes index by index; a
  // reordered parameter fails even if its name and type are right.
  const std::vector<Param> character = {{"DriftX", P::Float},     {"DriftZ", P::Float},   {"AngleDelta", P::Float},
                                        {"RotateJump", P::Trigger}, {"Finish", P::Trigger}, {"IsBoardStart", P::Bool},
                                        {"IsJumping", P::Bool},   {"IsFalling", P::Bool}, {"Dizzy", P::Bool},
                                        {"WinType", P::Int},      {"LoseType", P::Int}};
  const std::vector<Param> board = {{"Rotate", P::Trigger}, {"Finish", P::Trigger}};
  const std::vector<const Template*> models = Models();
  for (size_t i = 0; i < models.size(); ++i) {
    // Indices 0 to 2 are the boards and 3 to 6 the characters, following the order in which
    // Models() fills its list.
    const bool isBoard = i < std::size(kBoards);
    SCOPED_TRACE(models[i]->assetPath());
    auto* animator = models[i]->root().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    const AnimatorController* c = animator->runtimeAnimatorController.get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), isBoard ? "Skateboard" : "Character");
    const std::vector<Param>& want = isBoard ? board : character;
    // Equal sizes are required before both lists are read with the same index.
    ASSERT_EQ(c->parameters.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(c->parameters[k].name, want[k].name);
      EXPECT_EQ(c->parameters[k].parameterType, want[k].type) << want[k].name;
    }
    EXPECT_EQ(c->states.size(), isBoard ? 11u : 66u);
    // A found state has an index of 0 or more; a negative result means that the name is unknown.
    EXPECT_GE(c->FindState(c->defaultState), 0);
    for (const auto& t : c->transitions) {
      // A transition may leave its source empty, but its target and the parameters of its
      // conditions must exist. A misspelt name in an authored controller is caught here.
      EXPECT_TRUE(t.from.empty() || c->FindState(t.from) >= 0) << t.from;
      EXPECT_GE(c->FindState(t.to), 0) << t.to;
      for (const auto& cond : t.conditions) EXPECT_GE(c->FindParameter(cond.parameter), 0) << cond.parameter;
    }
    if (!isBoard) { EXPECT_EQ(animator->humanBones.size(), 7u); }
  }
}

// On a copy in the world: the character rides its blend tree, and the finish trigger with a win type
// plays that victory; its bones are where the animator looks for them.
TEST_F(ModelAssetsTest, ACharacterCopyRidesThenCelebratesItsWin) {
  const Template* kai = world().assets().Load<Charactor>(kCharactors[0])->charactor_prefab.get();
  auto& copy = world().Instantiate(*kai);
  auto* animator = copy.GetComponent<engine::Animator>();
  EXPECT_NE(animator->GetBoneTransform(engine::HumanBodyBones::Head), nullptr);
  EXPECT_NE(animator->GetBoneTransform(engine::HumanBodyBones::RightUpperLeg), nullptr);
  // Gives the animator updates in which to enter its default state before that state is read.
  Frames(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Blend Tree"));
  // Both values are set between frames, so the update that sees the trigger also sees type 2,
  // which selects Character_Victory2.
  animator->SetInteger("WinType", 2);
  animator->SetTrigger("Finish");
  // Leaves time for the transition to finish, as the current state is checked only once
  // afterwards.
  Frames(30);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Character_Victory2"));
}

}  // namespace
}  // namespace skate::testing
