/*
 * Fills a spline with copies of weighted templates, replacing the copies of the previous run.
 * UpdateInstances clears the old ones, asks PlacementParameters for the curve parameters, and for
 * each one lets PickItem choose a template before drawing random offsets. All draws come from one
 * generator started from `seed`, so unchanged settings give the same layout again. The copies are
 * remembered in `instances_`, which is what Clear works from.
 */
#include "engine/spline/spline_object_placer.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(PlacementMethod, InstanceCount, SpacingDistance, LinearDistance)

void PlacerItem::Bind(TypeBuilder<PlacerItem>& t) {
  t.Field("prefab", &PlacerItem::prefab);
  t.Field("weight", &PlacerItem::weight).Range(0.0f, 100.0f);
}

SKATE_REGISTER_TYPE(PlacerItem)

void SplineObjectPlacer::OnEnable() {
  if (!container) container = GetComponent<SplineContainer>();
  UpdateInstances();
}

// Entries whose copy is already gone are skipped, and the list is emptied so that no copy is
// destroyed twice.
void SplineObjectPlacer::Clear() {
  for (const Ref<SceneObject>& o : instances_)
    if (o) world().Destroy(o.get());
  instances_.clear();
}

// Changes only the seed; the copies stay as they are until UpdateInstances runs.
void SplineObjectPlacer::Randomize() { seed = Random::Shared().Range(1, INT_MAX); }

// Picks in proportion to weight: with weights 1 and 3 the total is 4, a draw of 0.5 gives r = 2,
// and the running sums 1 and 4 select the second item. Items without a template are passed over.
// If no weight is positive, the first template is used and no random number is consumed.
const Template* SplineObjectPlacer::PickItem(Random& rng) const {
  float total = 0.0f;
  const Template* first = nullptr;
  for (const PlacerItem& item : items) {
    if (!item.prefab) continue;
    if (!first) first = item.prefab.get();
    if (item.weight > 0.0f) total += item.weight;
  }
  if (!first) return nullptr;
  if (total <= 0.0f) return first;
  const float r = rng.value() * total;
  float sum = 0.0f;
  for (const PlacerItem& item : items) {
    if (!item.prefab || !(item.weight > 0.0f)) continue;
    sum += item.weight;
    if (sum >= r) return item.prefab.get();
  }
  return first;
}

std::vector<float> SplineObjectPlacer::PlacementParameters(const SplineContainer& c, const Spline& s) const {
  std::vector<float> ts;
  const bool closed = s.closed();
  auto cap = [&](size_t wanted) {
    if (wanted <= static_cast<size_t>(kMaxInstances)) return false;
    Log::Warning(fmt::format("[SplineObjectPlacer] {} asks for more than {} copies; only the first {} are placed",
                             sceneObject().name(), kMaxInstances, kMaxInstances),
                 this);
    return true;
  };
  if (method == PlacementMethod::InstanceCount) {
    const int n = std::min(instanceCount, kMaxInstances);
    // Called only for its warning, since n is already limited. A negative count is raised to 0
    // first, as the cast to size_t would make it huge.
    cap(static_cast<size_t>(std::max(instanceCount, 0)));
    for (int i = 0; i < n; ++i) {
      // Four copies sit at 0, 0.25, 0.5 and 0.75 on a closed spline, where 1 would fall on the
      // first copy again, and at 0, 1/3, 2/3 and 1 on an open one. A single copy on an open spline
      // is handled apart to avoid 0 / 0.
      if (closed)
        ts.push_back(static_cast<float>(i) / static_cast<float>(n));
      else
        ts.push_back(n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1));
    }
    return ts;
  }

  const float length = c.CalculateLength(splineIndex);
  // Written as negated comparisons so that NaN is turned away along with zero and negative values.
  if (!(spacing > 0.0f) || !(length > 0.0f)) return ts;
  // Distances within this of the end still count as reaching it (float sums of the spacing).
  const float slack = 1e-4f * spacing;
  // For length 10 and spacing 2, an open spline takes the copy at 10 and gets six, while a closed
  // one refuses it and gets five.
  auto beforeEnd = [&](float d) { return closed ? d < length - slack : d <= length + slack; };

  if (method == PlacementMethod::SpacingDistance) {
    // The distance is recomputed from the number of copies instead of being added up, so rounding
    // errors do not pile up along a long spline.
    for (float d = 0.0f; beforeEnd(d); d = spacing * static_cast<float>(ts.size())) {
      if (cap(ts.size() + 1)) break;
      // The slack lets d run slightly past the length, hence the limit to 1.
      ts.push_back(std::min(d / length, 1.0f));
    }
    return ts;
  }

  // LinearDistance: a straight line is never longer than the spline between its ends, so the next
  // copy lies at least `spacing` further along; walk on from there to the first distance whose chord
  // reaches the spacing, then halve the last step.
  auto at = [&](float d) { return c.EvaluatePosition(splineIndex, d / length); };
  float d = 0.0f;
  Vec3 from = at(0.0f);
  ts.push_back(0.0f);
  const float step = spacing * 0.25f;
  while (true) {
    // `lo` stays a distance whose chord from the last copy is too short, and `hi` moves on until
    // its chord is long enough. With spacing 2 and the last copy at 3, `hi` tries 5, 5.5, 6 and so
    // on, up to the length.
    float lo = d, hi = d + spacing;
    if (!beforeEnd(hi)) break;
    hi = std::min(hi, length);
    while (math::Distance(at(hi), from) < spacing && hi < length) {
      lo = hi;
      hi = std::min(hi + step, length);
    }
    if (math::Distance(at(hi), from) < spacing) break;  // the rest of the spline stays too close
    // The bracket is at most one spacing wide, so 24 halvings shrink it below float precision for
    // ordinary sizes; `hi` keeps a chord that reaches the spacing.
    for (int i = 0; i < 24; ++i) {
      float mid = 0.5f * (lo + hi);
      (math::Distance(at(mid), from) < spacing ? lo : hi) = mid;
    }
    if (!beforeEnd(hi) || cap(ts.size() + 1)) break;
    d = hi;
    from = at(d);
    ts.push_back(std::min(d / length, 1.0f));
  }
  return ts;
}

void SplineObjectPlacer::UpdateInstances() {
  // Clearing comes before the early return, so a missing or empty spline leaves no old copies
  // behind.
  Clear();
  if (!container) container = GetComponent<SplineContainer>();
  const Spline* spline = container ? container->GetSpline(splineIndex) : nullptr;
  if (!spline || spline->Count() == 0) return;

  Random rng(static_cast<uint32_t>(seed));
  // Three separate statements fix the order of the draws; as constructor arguments their order
  // would be unspecified in C++ and a seed could give different layouts between compilers.
  auto draw = [&rng](const Vec3& lo, const Vec3& hi) {
    float x = rng.Range(lo.x, hi.x);
    float y = rng.Range(lo.y, hi.y);
    float z = rng.Range(lo.z, hi.z);
    return Vec3(x, y, z);
  };
  const Transform& frame = container->transform();
  for (float t : PlacementParameters(*container, *spline)) {
    const Template* item = PickItem(rng);
    if (!item) break;  // no item has a template
    Vec3 position, tangent, up;
    spline->Evaluate(t, position, tangent, up);
    position = frame.TransformPoint(position);
    Quat rotation = alignToSpline ? math::LookRotation(math::Normalized(frame.TransformVector(tangent)),
                                                       math::Normalized(frame.TransformVector(up)))
                                  : math::kIdentity;
    // The order of draws (item, position, rotation, scale) is part of what a seed means; changing
    // it rearranges existing layouts.
    const Vec3 offset = draw(positionOffsetMin, positionOffsetMax);
    const Vec3 turn = draw(rotationOffsetMin, rotationOffsetMax);
    const Vec3 scale = draw(scaleMin, scaleMax);
    rotation = rotation * math::Euler(turn);
    // The offset is turned by the final rotation, random turn included, so it runs along the
    // copy's own axes and not the world's.
    SceneObject& copy = world().Instantiate(*item, position + math::Rotate(rotation, offset), rotation, &sceneObject());
    copy.transform().setLocalScale(scale);
    instances_.emplace_back(&copy);
  }
}

void SplineObjectPlacer::Bind(TypeBuilder<SplineObjectPlacer>& t) {
  t.Field("container", &SplineObjectPlacer::container);
  t.Field("splineIndex", &SplineObjectPlacer::splineIndex);
  t.Field("items", &SplineObjectPlacer::items);
  t.Field("method", &SplineObjectPlacer::method);
  t.Field("instanceCount", &SplineObjectPlacer::instanceCount);
  t.Field("spacing", &SplineObjectPlacer::spacing);
  t.Field("alignToSpline", &SplineObjectPlacer::alignToSpline);
  t.Field("positionOffsetMin", &SplineObjectPlacer::positionOffsetMin);
  t.Field("positionOffsetMax", &SplineObjectPlacer::positionOffsetMax);
  t.Field("rotationOffsetMin", &SplineObjectPlacer::rotationOffsetMin);
  t.Field("rotationOffsetMax", &SplineObjectPlacer::rotationOffsetMax);
  t.Field("scaleMin", &SplineObjectPlacer::scaleMin);
  t.Field("scaleMax", &SplineObjectPlacer::scaleMax);
  t.Field("seed", &SplineObjectPlacer::seed);
  // Serialized so that a reloaded placer still knows its copies and Clear can remove them.
  t.Field("instances", &SplineObjectPlacer::instances_).Private().Serialized();
  t.Method("UpdateInstances", &SplineObjectPlacer::UpdateInstances);
  t.Method("Clear", &SplineObjectPlacer::Clear);
  t.Method("Randomize", &SplineObjectPlacer::Randomize);
}

SKATE_REGISTER_TYPE(SplineObjectPlacer)

}  // namespace engine
