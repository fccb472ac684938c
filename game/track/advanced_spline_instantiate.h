#pragma once
// Places copies of templates (props) along one spline of a container, between two of its knots: for
// each placement point it picks a template by weighted chance and poses the copy from the spline
// frame there, fixed offsets and seeded random variations. At run time the copies are made as
// children of this object at its first frame. Outside play (on authored objects) it keeps a preview
// of the same layout that a designer can lock, move by hand, keep as the layout used at run time, or
// bake into permanent children.
//
// The layout draws from the game-wide generator, re-seeded with `randomizationSeed` before every
// computed layout (0: the system's tick count), so the same seed and settings give the same layout in
// the preview and in the race; re-seeding also resets the sequence for every other user of it.

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/reflect/reflected.h"
#include "engine/spline/spline_container.h"

namespace skate {

// A template and its relative chance (its weight over the sum of the positive weights of the entries
// that have a template).
struct WeightedPrefab : engine::Record {
  SKATE_TYPE(WeightedPrefab, engine::Record)
  engine::Ref<engine::Template> prefab;
  float weight = 100;

  static void Bind(engine::TypeBuilder<WeightedPrefab>& t);
};

enum class InstantiateMethod : int32_t { InstanceCount = 0, SplineDistance = 1, LinearDistance = 2 };
SKATE_DECLARE_ENUM(InstantiateMethod)

// One placement: the template and the copy's world pose and local scale.
struct PreviewData {
  engine::Ref<engine::Template> prefab;
  engine::Vec3 position{0.0f};
  engine::Quat rotation{1, 0, 0, 0};
  engine::Vec3 scale{1.0f};
};

// The same, as scenes and templates keep a hand-edited layout.
struct SerializedPreviewData : engine::Record {
  SKATE_TYPE(SerializedPreviewData, engine::Record)
  engine::Ref<engine::Template> prefab;
  engine::Vec3 position{0.0f};
  engine::Quat rotation{1, 0, 0, 0};
  engine::Vec3 scale{1.0f};

  static void Bind(engine::TypeBuilder<SerializedPreviewData>& t);
};

class AdvancedSplineInstantiate : public engine::Behaviour {
  SKATE_TYPE(AdvancedSplineInstantiate, engine::Behaviour)

 public:
  // --- container ---
  engine::Ref<engine::SplineContainer> splineContainer;
  int splineIndex = 0;
  // --- items ---
  std::vector<WeightedPrefab> itemsToInstantiate;
  // --- knot range ---
  int startKnot = 0;
  int endKnot = -1;  // -1: the last knot
  // --- copy set-up ---
  engine::Vec3 upAxis{0, 1, 0};       // up of the extra axis rotation
  engine::Vec3 forwardAxis{0, 0, 1};  // forward of the extra axis rotation
  bool alignToSplineElement = true;
  // --- method ---
  InstantiateMethod instantiateMethod = InstantiateMethod::InstanceCount;
  // InstanceCount: the number of copies; SplineDistance: -1 fills the range, n stops after n copies.
  int instanceCount = 10;
  float spacingDistance = 1;            // length units along the spline (0.1 .. 5000)
  float splineDistanceStartOffset = 0;  // fraction of the range before the first SplineDistance copy
  // --- position offset (in the copy's own rotated frame) ---
  engine::Vec3 positionOffset{0.0f};
  bool randomPositionOffset = false;
  engine::Vec3 randomPositionStart{-0.5f};
  engine::Vec3 randomPositionEnd{0.5f};
  // --- rotation offset, Euler degrees ---
  engine::Vec3 rotationOffset{0.0f};
  bool randomRotationOffset = false;
  engine::Vec3 randomRotationStart{0.0f};
  engine::Vec3 randomRotationEnd{0, 360, 0};
  // --- scale ---
  engine::Vec3 scaleOffset{1.0f};
  float uniformScale = 1;  // 0.1 .. 10
  bool randomScale = false;
  float minRandomScale = 0.8f, maxRandomScale = 1.2f;  // 0.1 .. 3
  // --- generation ---
  int randomizationSeed = 0;  // 0: the system's tick count
  // --- preview (authoring) ---
  bool lockPreview = false;
  bool showPreview = true;
  bool showMarkers = true;
  engine::Color markerColor{1, 0.92156863f, 0.015686275f, 1};
  bool showSplinePath = true;
  bool showDirections = false;
  bool showKnotMarkers = true;
  // --- run time ---
  bool spawnOnStart = true;

  // --- commands ---
  void SpawnInstances();
  void ClearInstances();
  void Regenerate();
  void RandomizeSeed();
  void ClearSeed();
  void UpdatePreview();
  void ClearPreview();
  void LockPreview();
  void UnlockPreview();
  void ApplyEditsAndUnlock();
  void BakeLockedPreview();
  void SpawnFromLockedPreview();

  // --- queries ---
  bool ValidateSettings() const;
  void ValidateKnotRange();
  static int ResolveEndKnot(const engine::Spline& spline, int endKnot);
  static float KnotToT(const engine::Spline& spline, int knotIndex);
  static float GetLengthBetweenKnots(const engine::Spline& spline, int knotStart, int knotEnd);
  // The placement parameters of the current settings, in increasing order.
  std::vector<float> CalculateTValues(const engine::Spline& spline) const;
  // The first SplineDistance placement in the world; false when the range has no length.
  bool TryGetSplineDistanceSpawnStart(engine::Vec3& worldPos) const;

  const std::vector<engine::Ref<engine::SceneObject>>& runtimeInstances() const { return runtimeInstances_; }
  const std::vector<engine::Ref<engine::SceneObject>>& previewInstances() const { return previewInstances_; }
  const std::vector<PreviewData>& previewData() const { return previewData_; }
  const std::vector<SerializedPreviewData>& serializedPreviewData() const { return serializedPreviewData_; }
  bool hasEditedPreview() const { return hasEditedPreview_; }
  int currentSeed() const { return currentSeed_; }

  static void Bind(engine::TypeBuilder<AdvancedSplineInstantiate>& t);

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  bool IsPlaying() const;
  const engine::Spline* CurrentSpline() const;
  void Seed();
  const engine::Template* PickWeightedPrefab() const;
  PreviewData CalculateInstanceData(const engine::Spline& spline, float t, const engine::Template& prefab) const;
  engine::SceneObject& MakeCopy(const engine::Template& prefab, const engine::Vec3& position,
                                const engine::Quat& rotation, const engine::Vec3& scale, const std::string& name);
  void SpawnInstanceAt(const engine::Spline& spline, float t, const engine::Template& prefab, int index);
  void CalculatePreviewData();
  void CreatePreviewInstance(const PreviewData& data, int index);
  void ClearPreviewInternal();
  void RestoreOrGeneratePreview();
  void SavePreviewDataToSerialized();
  void LoadPreviewDataFromSerialized();

  std::vector<engine::Ref<engine::SceneObject>> runtimeInstances_;
  std::vector<engine::Ref<engine::SceneObject>> previewInstances_;
  std::vector<PreviewData> previewData_;
  std::vector<SerializedPreviewData> serializedPreviewData_;  // kept with the scene: the hand-edited layout
  bool hasEditedPreview_ = false;                             // kept with the scene
  int currentSeed_ = 0;
};

}  // namespace skate
