/*
 * Lays the points out straight down from the anchor at start, then on each fixed step integrates
 * them and runs the constraint passes; OnUpdate copies the result into the line. If no StartPoint
 * is set at start, the chain stays empty and the later callbacks have nothing to move or draw.
 */
#include "game/behaviours/zivo_rope.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

using engine::Vec3;

void ZIVORope::OnStart() {
  if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
  if (!StartPoint) {
    engine::Log::Error("StartPoint chưa gán!", this);
    return;
  }
  const Vec3 anchor = StartPoint->position();
  ropeSegments.clear();
  // With the defaults, the last of the 35 points starts 34 × 0.25 = 8.5 m below the anchor.
  for (int i = 0; i < segmentLength; ++i)
    ropeSegments.emplace_back(anchor - Vec3(0, static_cast<float>(i) * ropeSegLen, 0));
  // Needed before the first pass, which would otherwise shift point 0 by the anchor's whole
  // position instead of its displacement.
  prevStartPos = anchor;
  if (lineRenderer) {
    lineRenderer->setPositionCount(static_cast<int>(ropeSegments.size()));
    lineRenderer->startWidth = lineWidth;
    lineRenderer->endWidth = lineWidth;
  }
}

void ZIVORope::OnFixedStep() {
  // ApplyConstraint reads ropeSegments[0] unchecked, so an empty chain must stop here.
  if (ropeSegments.empty()) return;
  rope::Integrate(ropeSegments, 1, ropeSegments.size(), engine::Time::fixedDeltaTime());
  for (int pass = 0; pass < rope::kConstraintPasses; ++pass) ApplyConstraint();
}

void ZIVORope::ApplyConstraint() {
  if (StartPoint) {
    const Vec3 anchor = StartPoint->position();
    // Within a step, the first pass takes up the anchor's movement; later passes add zero unless
    // the anchor moves again.
    ropeSegments[0].posNow += anchor - prevStartPos;
    prevStartPos = anchor;
  }
  for (size_t i = 0; i + 1 < ropeSegments.size(); ++i) {
    const Vec3 c = rope::PairCorrection(ropeSegments[i].posNow, ropeSegments[i + 1].posNow, ropeSegLen);
    if (i == 0) {
      ropeSegments[1].posNow += c;  // the anchored point gives nothing
    } else {
      ropeSegments[i].posNow -= c * 0.5f;
      ropeSegments[i + 1].posNow += c * 0.5f;
    }
  }
}

void ZIVORope::OnUpdate() {
  if (!lineRenderer) return;
  // The smaller count keeps both the line and the chain within bounds if their sizes differ.
  const int shown = std::min(lineRenderer->positionCount(), static_cast<int>(ropeSegments.size()));
  for (int i = 0; i < shown; ++i) lineRenderer->SetPosition(i, ropeSegments[static_cast<size_t>(i)].posNow);
}

void ZIVORope::Bind(engine::TypeBuilder<ZIVORope>& t) {
  t.Field("lineRenderer", &ZIVORope::lineRenderer);
  t.Field("ropeSegLen", &ZIVORope::ropeSegLen);
  t.Field("segmentLength", &ZIVORope::segmentLength);
  t.Field("lineWidth", &ZIVORope::lineWidth);
  t.Field("StartPoint", &ZIVORope::StartPoint);
}

SKATE_REGISTER_TYPE(ZIVORope)
