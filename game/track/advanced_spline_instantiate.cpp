// Placement along the spline: the knot range, the placement parameters of each method, the seeded
// weighted choice and pose of each copy, and the run-time spawning.

#include "game/track/advanced_spline_instantiate.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

using engine::Log;
using engine::Quat;
using engine::Spline;
using engine::Vec3;
namespace math = engine::math;

SKATE_DEFINE_ENUM(InstantiateMethod, InstanceCount, SplineDistance, LinearDistance)

void WeightedPrefab::Bind(engine::TypeBuilder<WeightedPrefab>& t) {
  t.Field("prefab", &WeightedPrefab::prefab);
  // Weights are relative shares, not percentages that must add up to 100: entries of 30 and 10 are
  // chosen 75% and 25% of the time.
  t.Field("weight", &WeightedPrefab::weight).Range(0, 100).Tooltip("Spawn probability (%)");
}

void SerializedPreviewData::Bind(engine::TypeBuilder<SerializedPreviewData>& t) {
  t.Field("prefab", &SerializedPreviewData::prefab);
  t.Field("position", &SerializedPreviewData::position);
  t.Field("rotation", &SerializedPreviewData::rotation);
  t.Field("scale", &SerializedPreviewData::scale);
}

SKATE_REGISTER_TYPE(WeightedPrefab)
SKATE_REGISTER_TYPE(SerializedPreviewData)

namespace {

// Milliseconds since the system started, as a seed.
int TickCount() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  // The cast through uint32_t keeps the low 32 bits, so the value wraps about every 49.7 days.
  // From 2^31 up it becomes negative, which still serves as a seed.
  return static_cast<int>(static_cast<uint32_t>(ms.count()));
}

}  // namespace

// An object that belongs to a template counts as being edited, any other as running; this decides
// between the preview and real copies.
bool AdvancedSplineInstantiate::IsPlaying() const { return !sceneObject().isTemplateObject(); }

const Spline* AdvancedSplineInstantiate::CurrentSpline() const {
  return splineContainer ? splineContainer->GetSpline(splineIndex) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Settings and the knot range

bool AdvancedSplineInstantiate::ValidateSettings() const {
  // The range of splineIndex is tested before CurrentSpline uses it, and the methods that rely on
  // this check may then dereference the spline.
  if (!splineContainer || splineContainer->splineCount() == 0) return false;
  if (splineIndex < 0 || splineIndex >= splineContainer->splineCount() || !CurrentSpline()) return false;
  if (itemsToInstantiate.empty()) return false;
  // One entry with a template is enough, whatever its weight: PickWeightedPrefab skips empty
  // entries and has a fallback for weights that are all zero.
  return std::any_of(itemsToInstantiate.begin(), itemsToInstantiate.end(),
                     [](const WeightedPrefab& w) { return static_cast<bool>(w.prefab); });
}

// Corrects the knot fields themselves, not copies of them. With 5 knots, start 7 and end 2 become
// 4 and 2, then swap to 2 and 4. An end of -1 is left alone because it stands for the last knot;
// clamping would turn it into knot 0.
void AdvancedSplineInstantiate::ValidateKnotRange() {
  if (!ValidateSettings()) return;
  const int n = CurrentSpline()->Count();
  startKnot = math::Clamp(startKnot, 0, n - 1);
  if (endKnot == -1) return;
  endKnot = math::Clamp(endKnot, 0, n - 1);
  if (endKnot < startKnot) std::swap(startKnot, endKnot);
}

// With 5 knots, -1 and 9 both give 4, and 2 stays 2. Other negative values come back unchanged,
// and KnotToT and GetLengthBetweenKnots clamp them.
int AdvancedSplineInstantiate::ResolveEndKnot(const Spline& spline, int endKnot) {
  const int n = spline.Count();
  return endKnot == -1 || endKnot >= n ? n - 1 : endKnot;
}

// The knot's share of the spline's length, not of its knot count: with curves of 10, 30 and 60,
// knot 2 lies at 40 / 100 = 0.4. Fewer than two knots or a length of zero give 0, which avoids a
// division by zero.
float AdvancedSplineInstantiate::KnotToT(const Spline& spline, int knotIndex) {
  const int n = spline.Count();
  if (n < 2) return 0;
  const int k = math::Clamp(knotIndex, 0, n - 1);
  float before = 0;
  for (int c = 0; c < k; ++c) before += spline.GetCurveLength(c);
  const float length = spline.GetLength();
  return length > 0 ? before / length : 0.0f;
}

// With curves of 10, 30 and 60, knots 1 to 3 are 90 apart. A start at or after the end gives 0,
// which the distance methods treat as nothing to fill.
float AdvancedSplineInstantiate::GetLengthBetweenKnots(const Spline& spline, int knotStart, int knotEnd) {
  const int n = spline.Count();
  const int i = math::Clamp(knotStart, 0, n - 1), j = math::Clamp(knotEnd, 0, n - 1);
  float d = 0;
  // Curve k joins knot k to k + 1; a closed spline's closing curve never counts.
  for (int c = i; c < j && c <= n - 2; ++c) d += spline.GetCurveLength(c);
  return d;
}

// Returns the spline parameters of the copies, one per copy, between a (start knot) and b (end
// knot). D is the length of that range and L that of the whole spline. The knot fields should
// already be in order, which is why SpawnInstances calls Seed first.
std::vector<float> AdvancedSplineInstantiate::CalculateTValues(const Spline& spline) const {
  std::vector<float> ts;
  const float a = KnotToT(spline, startKnot);
  const int e = ResolveEndKnot(spline, endKnot);
  // The last knot is pinned to 1 instead of being summed from curve lengths, so rounding cannot
  // leave the range short of the spline's end.
  const float b = e == spline.Count() - 1 ? 1.0f : KnotToT(spline, e);
  const float L = spline.GetLength();
  const float D = GetLengthBetweenKnots(spline, startKnot, e);

  switch (instantiateMethod) {
    case InstantiateMethod::InstanceCount: {
      const int c = instanceCount;
      // A count below 2, -1 included, gives a single copy in the middle: a = 0.2 and b = 0.6 give
      // 0.4. It also keeps c - 1 below from being zero.
      if (c < 2) {
        ts.push_back((a + b) / 2);
      } else {
        // Both ends get a copy: 5 copies from 0 to 1 stand at 0, 0.25, 0.5, 0.75 and 1.
        for (int i = 0; i < c; ++i)
          ts.push_back(a + (b - a) * math::Clamp01(static_cast<float>(i) / static_cast<float>(c - 1)));
      }
      break;
    }
    case InstantiateMethod::SplineDistance: {
      // Written as negated comparisons so that NaN is refused along with zero and negative values.
      if (!(D > 0) || !(spacingDistance > 0)) break;
      // Keeps the exact spacing and leaves the remainder empty at the end: D = 100, spacing 30 and
      // offset 0.25 give distances 25, 55 and 85. An instanceCount of 2 would stop after 55, and 0
      // gives none. As D ends at the last knot, a closed spline's closing curve gets no copies
      // here.
      for (float d = D * splineDistanceStartOffset; d <= D;) {
        if (instanceCount != -1 && static_cast<int>(ts.size()) >= instanceCount) break;
        // d counts from the start knot, so that knot's own distance a * L is added before dividing
        // by the full length.
        ts.push_back(math::Clamp((a * L + d) / L, a, b));
        const float next = d + spacingDistance;
        if (!(next > d)) break;  // a spacing too small to move d on would never end the walk
        d = next;
      }
      return ts;
    }
    case InstantiateMethod::LinearDistance: {
      if (!(D > 0) || !(spacingDistance > 0)) break;
      // Rounds the number of steps up and spreads them evenly, so the last copy lands on the end:
      // D = 100 and spacing 30 give 4 steps and 5 copies, 25 apart on an open spline.
      const double q = std::ceil(static_cast<double>(D) / static_cast<double>(spacingDistance));
      // A quotient beyond the integers (infinite, say) counts as the lowest integer, hence one step.
      int m = std::isfinite(q) && q <= static_cast<double>(INT_MAX) ? static_cast<int>(q) : INT_MIN;
      m = std::max(m, 1);
      for (int i = 0; i <= m; ++i)
        ts.push_back(a + (b - a) * math::Clamp01(static_cast<float>(i) / static_cast<float>(m)));
      break;
    }
  }
  for (float& t : ts) t = math::Clamp01(t);
  return ts;
}

// Finds where the SplineDistance walk begins, in world space and without the position offset. It
// repeats the formula of CalculateTValues for the first distance, so the two must change together.
// On false, worldPos is left untouched.
bool AdvancedSplineInstantiate::TryGetSplineDistanceSpawnStart(Vec3& worldPos) const {
  const Spline* spline = CurrentSpline();
  if (!spline || spline->Count() < 2) return false;
  const float L = spline->GetLength();
  const int e = ResolveEndKnot(*spline, endKnot);
  const float D = GetLengthBetweenKnots(*spline, startKnot, e);
  if (!(L > 0) || !(D > 0)) return false;
  const float a = KnotToT(*spline, startKnot);
  const float t = math::Clamp01((a * L + D * splineDistanceStartOffset) / L);
  worldPos = splineContainer->transform().TransformPoint(spline->EvaluatePosition(t));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Choice and pose

void AdvancedSplineInstantiate::Seed() {
  // The knot range is corrected first, since the callers read startKnot and endKnot right after
  // seeding.
  ValidateKnotRange();
  // A setting of 0 asks for a new layout each time; the seed actually used is kept so that the log
  // can name it and the layout can be repeated.
  currentSeed_ = randomizationSeed != 0 ? randomizationSeed : TickCount();
  // From here on the order and number of draws define the layout: adding, removing or moving a
  // draw changes what an existing seed produces.
  engine::Random::Shared().InitState(static_cast<uint32_t>(currentSeed_));
}

const engine::Template* AdvancedSplineInstantiate::PickWeightedPrefab() const {
  if (itemsToInstantiate.empty()) return nullptr;
  float total = 0;
  for (const WeightedPrefab& w : itemsToInstantiate)
    if (w.prefab && w.weight > 0) total += w.weight;
  if (!(total > 0)) {
    // No chances to weigh: the first entry with a template, without a draw.
    for (const WeightedPrefab& w : itemsToInstantiate)
      if (w.prefab) return w.prefab.get();
    return nullptr;
  }
  // Walks the running sum until it reaches the draw: with weights 50, 30 and 20, a draw of 60
  // passes 50 and stops at 80, the second entry. The filter in the loop must match the one used
  // for the total.
  const float r = engine::Random::Shared().Range(0.0f, total);
  float sum = 0;
  for (const WeightedPrefab& w : itemsToInstantiate) {
    if (!w.prefab || !(w.weight > 0)) continue;
    sum += w.weight;
    if (sum >= r) return w.prefab.get();
  }
  // Covers a walk that ends without a match; the first entry may have no template, so the caller
  // tests for null.
  return itemsToInstantiate.front().prefab.get();
}

// Const for this object, yet it advances the shared generator by up to seven draws: three for
// rotation, three for position, one for scale. Switching one of these options shifts the draws of
// everything after it.
PreviewData AdvancedSplineInstantiate::CalculateInstanceData(const Spline& spline, float t,
                                                             const engine::Template& prefab) const {
  Vec3 p, tangent, up;
  spline.Evaluate(t, p, tangent, up);
  const engine::Transform& frame = splineContainer->transform();
  const Vec3 worldP = frame.TransformPoint(p);
  const Vec3 worldTangent = math::Normalized(frame.TransformDirection(tangent));
  const Vec3 worldUp = math::Normalized(frame.TransformDirection(up));

  // Without alignment the copy starts from the world axes; the container's rotation then affects
  // only its position.
  Quat q = math::kIdentity;
  if (alignToSplineElement) {
    q = math::LookRotation(worldTangent, worldUp);
    // The default axes would multiply by an identity rotation, so that step is left out; the
    // comparison allows for rounding.
    const bool customAxes = math::SqrMagnitude(forwardAxis - math::kForward) >= math::kZeroSqrEpsilon ||
                            math::SqrMagnitude(upAxis - math::kUp) >= math::kZeroSqrEpsilon;
    if (customAxes) q = q * math::LookRotation(forwardAxis, upAxis);
  }
  // Multiplied on the right, so the offset turns the copy about its own axes after alignment, not
  // about the world's.
  q = q * math::Euler(rotationOffset);
  engine::Random& rng = engine::Random::Shared();
  if (randomRotationOffset) {
    // Drawn into separate locals to fix the order x, y, z. C++ leaves the evaluation order of
    // function arguments open, so drawing inside the call could give another layout for the same
    // seed.
    const float x = rng.Range(randomRotationStart.x, randomRotationEnd.x);
    const float y = rng.Range(randomRotationStart.y, randomRotationEnd.y);
    const float z = rng.Range(randomRotationStart.z, randomRotationEnd.z);
    q = q * math::Euler(x, y, z);
  }
  Vec3 offset = positionOffset;
  if (randomPositionOffset) {
    const float x = rng.Range(randomPositionStart.x, randomPositionEnd.x);
    const float y = rng.Range(randomPositionStart.y, randomPositionEnd.y);
    const float z = rng.Range(randomPositionStart.z, randomPositionEnd.z);
    offset += Vec3(x, y, z);
  }
  Vec3 scale = scaleOffset * uniformScale;
  // One draw for all three axes keeps the proportions: a scale of (1, 2, 1) and a draw of 0.5 give
  // (0.5, 1, 0.5).
  if (randomScale) scale *= rng.Range(minRandomScale, maxRandomScale);

  PreviewData d;
  // PreviewData holds a non-const reference; the template is not modified here.
  d.prefab = const_cast<engine::Template*>(&prefab);
  // The offset is measured along the copy's final axes, random rotation included, and is not
  // scaled.
  d.position = worldP + math::Rotate(q, offset);
  d.rotation = q;
  d.scale = scale;
  return d;
}

// ---------------------------------------------------------------------------------------------
// Run-time spawning

engine::SceneObject& AdvancedSplineInstantiate::MakeCopy(const engine::Template& prefab, const Vec3& position,
                                                         const Quat& rotation, const Vec3& scale,
                                                         const std::string& name) {
  engine::SceneObject& copy = world().Instantiate(prefab, position, rotation, &sceneObject());
  copy.setName(name);
  // This is the local scale under this object as parent, so the parent's own scale also affects
  // the visible size.
  copy.transform().setLocalScale(scale);
  return copy;
}

void AdvancedSplineInstantiate::SpawnInstanceAt(const Spline& spline, float t, const engine::Template& prefab,
                                                int index) {
  const PreviewData d = CalculateInstanceData(spline, t, prefab);
  runtimeInstances_.push_back(
      &MakeCopy(prefab, d.position, d.rotation, d.scale, fmt::format("{}_{}", prefab.name(), index)));
}

// Removes only the copies recorded in the list, so baked children stay. A copy already destroyed
// elsewhere tests false and is passed over.
void AdvancedSplineInstantiate::ClearInstances() {
  for (const engine::Ref<engine::SceneObject>& o : runtimeInstances_)
    if (o) world().Destroy(o.get());
  runtimeInstances_.clear();
}

void AdvancedSplineInstantiate::SpawnInstances() {
  // Comes before the settings check, so a call with invalid settings still removes the earlier
  // copies.
  ClearInstances();
  if (!ValidateSettings()) return;
  // An edited preview takes precedence over the generator: its stored poses are used as they are,
  // without seeding or drawing.
  if (hasEditedPreview_ && !previewData_.empty()) {
    Log::Info("🎯 Spawning from EDITED preview data...", this);
    for (size_t i = 0; i < previewData_.size(); ++i) {
      const PreviewData& d = previewData_[i];
      // Names keep the entry's index, so a skipped entry leaves a gap: if entry 1 has no template,
      // the suffixes are _0 and _2.
      if (!d.prefab) continue;
      runtimeInstances_.push_back(
          &MakeCopy(*d.prefab, d.position, d.rotation, d.scale, fmt::format("{}_{}", d.prefab->name(), i)));
    }
    Log::Info(fmt::format("✓ Spawned {} instances from EDITED preview", runtimeInstances_.size()), this);
    return;
  }
  // Must precede CalculateTValues, which reads the knot fields this corrects, and the first draw.
  Seed();
  const Spline& spline = *CurrentSpline();
  const std::vector<float> ts = CalculateTValues(spline);
  for (size_t i = 0; i < ts.size(); ++i) {
    // Each copy draws its template first and its pose second; a given seed depends on this
    // alternation.
    if (const engine::Template* prefab = PickWeightedPrefab())
      SpawnInstanceAt(spline, ts[i], *prefab, static_cast<int>(i));
  }
  Log::Info(fmt::format("✓ Spawned {} instances (knot {}-{}, seed: {})", runtimeInstances_.size(), startKnot,
                        ResolveEndKnot(spline, endKnot), currentSeed_),
            this);
}

void AdvancedSplineInstantiate::Regenerate() {
  if (IsPlaying())
    SpawnInstances();
  else
    UpdatePreview();
}

void AdvancedSplineInstantiate::RandomizeSeed() {
  // The range starts at 1 because 0 would mean a seed from the clock.
  randomizationSeed = engine::Random::Shared().Range(1, 999999);
  Regenerate();
}

void AdvancedSplineInstantiate::ClearSeed() {
  randomizationSeed = 0;
  Regenerate();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void AdvancedSplineInstantiate::OnEnable() {
  if (!IsPlaying()) RestoreOrGeneratePreview();
}

void AdvancedSplineInstantiate::OnStart() {
  ClearPreviewInternal();
  lockPreview = false;
  // Done before the return below, so the stored entries are loaded even when spawnOnStart is off
  // and SpawnInstances is called later.
  if (!serializedPreviewData_.empty()) {
    LoadPreviewDataFromSerialized();
    Log::Info(fmt::format("📥 Loaded {} serialized preview data entries", serializedPreviewData_.size()), this);
  }
  if (!IsPlaying() || !spawnOnStart) return;
  // A child named "Baked_Rail_0" does not prevent spawning, while one named "Rail_0" does, which
  // avoids placing a second set over the first.
  for (const auto& child : sceneObject().children()) {
    const std::string& n = child->name();
    // Baked children are part of the layout; anything else means the props are already placed.
    if (n.find("[PREVIEW]") == std::string::npos && n.find("Baked_") == std::string::npos) {
      Log::Info("ℹ️ Found existing objects - skipping auto spawn", this);
      return;
    }
  }
  SpawnInstances();
}

void AdvancedSplineInstantiate::OnDestroy() {
  // Only preview copies are removed here; the run-time ones are children of this object.
  for (const engine::Ref<engine::SceneObject>& o : previewInstances_)
    if (o) world().DestroyImmediate(o.get());
  previewInstances_.clear();
}

void AdvancedSplineInstantiate::Bind(engine::TypeBuilder<AdvancedSplineInstantiate>& t) {
  using T = AdvancedSplineInstantiate;
  t.Field("splineContainer", &T::splineContainer).Header("Container");
  t.Field("splineIndex", &T::splineIndex);
  t.Field("itemsToInstantiate", &T::itemsToInstantiate)
      .Header("Items To Instantiate")
      .Tooltip("List of prefabs with spawn weights");
  t.Field("startKnot", &T::startKnot).Header("Knot Range").Tooltip("Start knot index");
  t.Field("endKnot", &T::endKnot).Tooltip("End knot index (-1 = last knot / full spline)");
  t.Field("upAxis", &T::upAxis).Header("Instantiated Object Setup");
  t.Field("forwardAxis", &T::forwardAxis);
  t.Field("alignToSplineElement", &T::alignToSplineElement);
  t.Field("instantiateMethod", &T::instantiateMethod).Header("Instantiation Method");
  t.Field("instanceCount", &T::instanceCount)
      .Tooltip("InstanceCount mode: number of instances. SplineDistance mode: -1 = fill entire range, n = stop after n "
               "objects");
  // The lower limit keeps edited values positive; CalculateTValues still checks, since code can
  // set the field directly.
  t.Field("spacingDistance", &T::spacingDistance).Range(0.1f, 5000);
  t.Field("splineDistanceStartOffset", &T::splineDistanceStartOffset)
      .Header("Spline Distance Settings")
      .Range(0, 1)
      .Tooltip("Start offset along the spline range (0 = start of range, 1 = end of range)");
  t.Field("positionOffset", &T::positionOffset).Header("Position Offset");
  t.Field("randomPositionOffset", &T::randomPositionOffset);
  t.Field("randomPositionStart", &T::randomPositionStart);
  t.Field("randomPositionEnd", &T::randomPositionEnd);
  t.Field("rotationOffset", &T::rotationOffset).Header("Rotation Offset");
  t.Field("randomRotationOffset", &T::randomRotationOffset);
  t.Field("randomRotationStart", &T::randomRotationStart);
  t.Field("randomRotationEnd", &T::randomRotationEnd);
  t.Field("scaleOffset", &T::scaleOffset).Header("Scale");
  t.Field("uniformScale", &T::uniformScale).Range(0.1f, 10);
  t.Field("randomScale", &T::randomScale);
  t.Field("minRandomScale", &T::minRandomScale).Range(0.1f, 3);
  t.Field("maxRandomScale", &T::maxRandomScale).Range(0.1f, 3);
  t.Field("randomizationSeed", &T::randomizationSeed).Header("Generation");
  t.Field("lockPreview", &T::lockPreview)
      .Header("Preview Lock System")
      .Tooltip("Lock preview để edit trực tiếp trong Scene");
  t.Field("showPreview", &T::showPreview).Header("Preview Settings");
  t.Field("showMarkers", &T::showMarkers);
  t.Field("markerColor", &T::markerColor);
  t.Field("showSplinePath", &T::showSplinePath);
  t.Field("showDirections", &T::showDirections);
  t.Field("showKnotMarkers", &T::showKnotMarkers);
  t.Field("spawnOnStart", &T::spawnOnStart).Header("Runtime Settings");
  // Stored under a name without the member's trailing underscore. Together with the flag below, it
  // carries an edited layout into the running game, so renaming either string would detach saved
  // data.
  t.Field("serializedPreviewData", &T::serializedPreviewData_).Private().Serialized();
  t.Field("hasEditedPreview", &T::hasEditedPreview_).Private().Serialized();
  t.Method("SpawnInstances", &T::SpawnInstances);
  t.Method("ClearInstances", &T::ClearInstances);
  t.Method("Regenerate", &T::Regenerate);
  t.Method("RandomizeSeed", &T::RandomizeSeed);
  t.Method("ClearSeed", &T::ClearSeed);
  t.Method("UpdatePreview", &T::UpdatePreview);
  t.Method("ClearPreview", &T::ClearPreview);
  t.Method("LockPreview", &T::LockPreview);
  t.Method("UnlockPreview", &T::UnlockPreview);
  t.Method("ApplyEditsAndUnlock", &T::ApplyEditsAndUnlock);
  t.Method("BakeLockedPreview", &T::BakeLockedPreview);
  t.Method("SpawnFromLockedPreview", &T::SpawnFromLockedPreview);
}

SKATE_REGISTER_TYPE(AdvancedSplineInstantiate)

}  // namespace skate
