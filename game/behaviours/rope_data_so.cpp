/*
 * Makes, empties and registers rope configurations. MakeForCut hands the new asset to the world's
 * store and returns a reference, so the caller does not own it. Its release flag marks it as a
 * run-time asset and is not among the reflected fields.
 */
#include "game/behaviours/rope_data_so.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

// Drops the points, end references and cut mark; lengths, width and end flags keep their values.
void RopeDataSO::Clear() {
  segments.clear();
  startPoint = nullptr;
  endPoint = nullptr;
  isFromCut = false;
}

RopeDataSO& RopeDataSO::MakeForCut(engine::World& world) {
  auto* data = static_cast<RopeDataSO*>(world.assets().Keep(std::make_unique<RopeDataSO>()));
  data->releaseAfterUse_ = true;
  return *data;
}

void RopeDataSO::Bind(engine::TypeBuilder<RopeDataSO>& t) {
  t.Attr("CreateAssetMenu", engine::Value("ZIVO/Rope Data")).Attr("CreateAssetFileName", engine::Value("RopeData"));
  t.Field("ropeSegLen", &RopeDataSO::ropeSegLen);
  t.Field("lineWidth", &RopeDataSO::lineWidth);
  t.Field("segmentLength", &RopeDataSO::segmentLength);
  t.Field("startPoint", &RopeDataSO::startPoint);
  t.Field("startStatic", &RopeDataSO::startStatic);
  t.Field("startFixRotation", &RopeDataSO::startFixRotation);
  t.Field("endPoint", &RopeDataSO::endPoint);
  t.Field("endStatic", &RopeDataSO::endStatic);
  t.Field("endFixRotation", &RopeDataSO::endFixRotation);
  t.Field("isFromCut", &RopeDataSO::isFromCut);
  t.Field("segments", &RopeDataSO::segments);
  t.Method("Clear", &RopeDataSO::Clear);
}

SKATE_REGISTER_TYPE(RopeDataSO)
