/*
 * Feeds a generated spline mesh to a mesh collider after checking it. OnCreate finds the
 * components and registers for the generator's event; a delayed routine started by OnStart then
 * sets isInitialized_ and makes the first update. Events, the per-frame poll, that routine and the
 * manual update command all end in OnMesh, which checks the mesh and either assigns it or empties
 * the collider. Until isInitialized_ is set, OnMesh drops what it receives.
 */
#include "game/track/spline_auto_collider_hybrid.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <span>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/delegate.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_info.h"
#include "game/track/mesh_log_text.h"

namespace skate {

using engine::Log;
using engine::Mesh;
using engine::Vec3;

namespace {

// A std::string, so that it can be joined to the message literals with +.
const std::string kTag = SplineAutoColliderHybrid::LOG_TAG;

// The size of the box around the mesh as its bounds give it, with any not-a-number or infinite
// vertex showing through (a min/max scan would silently step over a NaN).
Vec3 BoundsSize(const Mesh& mesh) {
  Vec3 size = mesh.bounds().size();
  // NaN outranks infinity on an axis: once size[k] is NaN, a later infinite vertex leaves it NaN,
  // and IsValidMesh then reports NaN.
  for (const Vec3& v : mesh.vertices())
    for (int k = 0; k < 3; ++k)
      if (!std::isfinite(v[k])) size[k] = std::isnan(v[k]) || std::isnan(size[k]) ? NAN : INFINITY;
  return size;
}

}  // namespace

// Silenced by showDebugLogs, whereas the manual commands and the assignment error write to Log
// directly and always show.
void SplineAutoColliderHybrid::Debug(const std::string& text) const {
  if (showDebugLogs) Log::Info(text, this);
}

void SplineAutoColliderHybrid::DebugWarning(const std::string& text) const {
  if (showDebugLogs) Log::Warning(text, this);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void SplineAutoColliderHybrid::OnCreate() {
  generator = GetComponent<engine::SplineMeshGenerator>();
  meshFilter = GetComponent<engine::MeshFilter>();
  // Needs the generator found two lines above; without one there is no switch to turn off.
  if (disableSplineExtrudeCollider && generator) DisableExtruderCollider();
  meshCollider = GetComponent<engine::MeshCollider>();
  if (!meshCollider) {
    meshCollider = sceneObject().AddComponent<engine::MeshCollider>();
    Debug(kTag + " MeshCollider đã được thêm");
  }
  // Starts empty, so a mesh left on an existing collider does not take part in collisions before a
  // checked one replaces it.
  meshCollider->setSharedMesh(nullptr);
  // A convex shape would wrap the mesh in its hull and fill in the hollows of a curved road.
  meshCollider->setConvex(false);
  if (autoUpdateCollider) TryRegister();
}

void SplineAutoColliderHybrid::OnEnable() {
  // On the first enable isInitialized_ is still false and OnCreate has already registered; this
  // serves later enables.
  if (autoUpdateCollider && isInitialized_) TryRegister();
}

void SplineAutoColliderHybrid::OnStart() { StartRoutine(DelayedUpdateCollider()); }

engine::Routine SplineAutoColliderHybrid::DelayedUpdateCollider() {
  co_await engine::Seconds(delayBeforeFirstUpdate);
  // Must be set before the call to OnMesh below, which ignores meshes while it is false.
  isInitialized_ = true;
  if (meshFilter && meshFilter->sharedMesh()) {
    Debug(kTag + " Bắt đầu update collider sau delay");
    OnMesh(meshFilter->sharedMesh());
  } else {
    DebugWarning(kTag + " Mesh chưa sẵn sàng sau delay");
  }
}

void SplineAutoColliderHybrid::OnUpdate() {
  if (!autoUpdateCollider || !isInitialized_ || !meshFilter) return;
  Mesh* mesh = meshFilter->sharedMesh();
  // Compares object identity, so a mesh refilled under the same object goes unnoticed here and has
  // to arrive through an event or ForceUpdateCollider.
  if (!mesh || mesh == lastMesh_.get()) return;
  Debug(kTag + " Phát hiện mesh mới qua Update() fallback");
  OnMesh(mesh);
  lastMesh_ = mesh;
}

// ---------------------------------------------------------------------------------------------
// The generator's members, by name

void SplineAutoColliderHybrid::DisableExtruderCollider() {
  const engine::FieldInfo* flag = generator->type()->FindField(kExtruderColliderFlag);
  // The field is written only when it is a non-public bool; a public field or another type that
  // happens to share the name is left alone.
  if (!flag || flag->isPublic() || flag->type != engine::TypeOf<bool>()) return;
  flag->set(generator.get(), engine::Value(false));
  Debug(kTag + " Đã tắt " + generator->type()->name() + " collider generation");
}

// Looks for the best event the generator's type offers: first the two that carry a mesh, then the
// one without parameters. The choice decides whether OnMesh or OnRebuild is attached.
void SplineAutoColliderHybrid::TryRegister() {
  if (!generator) return;
  const engine::TypeInfo* type = generator->type();
  const engine::TypeInfo* meshType = engine::TypeOf<Mesh>();
  auto meshEvent = [&](const char* name) -> const engine::EventInfo* {
    const engine::EventInfo* e = type->FindEvent(name);
    // An event of the right name is still refused unless it has exactly one parameter and that
    // parameter is a mesh type, because the handler reads args[0] as a mesh.
    return e && e->params.size() == 1 && e->params[0] && e->params[0]->IsA(meshType) ? e : nullptr;
  };
  const engine::EventInfo* event = meshEvent(kMeshBuiltEvent);
  if (!event) event = meshEvent(kMeshUpdatedEvent);
  bool withMesh = event != nullptr;
  if (!event) {
    const engine::EventInfo* e = type->FindEvent(kRebuildEvent);
    if (e && e->params.empty()) event = e;
  }
  if (!event) {
    DebugWarning(kTag + " Không tìm thấy event nào! Sử dụng fallback Update()");
    // Without an event, OnUpdate is what notices new meshes, so the component is switched on.
    setEnabled(true);
    return;
  }
  Debug(kTag + " Tìm thấy event: " + event->name);
  // One handler per component, whatever the number of registrations: the one made before goes
  // first (an equal key removes it).
  engine::Ref<SplineAutoColliderHybrid> self(this);
  engine::DynamicHandler handler =
      withMesh ? engine::DynamicHandler::WithKey(
                     [self](std::span<const engine::Value> args) {
                       if (!self) return;
                       // An argument that is not a Mesh casts to null, and OnMesh answers null by
                       // emptying the collider.
                       self->OnMesh(args.empty() ? nullptr : dynamic_cast<Mesh*>(args[0].asObject()));
                     },
                     engine::DelegateKey::Of(this, &SplineAutoColliderHybrid::OnMesh), this)
               : engine::DynamicHandler::WithKey(
                     [self](std::span<const engine::Value>) {
                       if (self) self->OnRebuild();
                     },
                     engine::DelegateKey::Of(this, &SplineAutoColliderHybrid::OnRebuild), this);
  // The key is built from this object and the method, so the freshly made handler matches the one
  // added by an earlier call even though its lambda is a new object.
  event->remove(generator.get(), handler);
  event->add(generator.get(), handler);
}

// ---------------------------------------------------------------------------------------------
// Meshes

void SplineAutoColliderHybrid::SetColliderMesh(Mesh* mesh) {
  if (meshCollider) meshCollider->setSharedMesh(mesh);
}

void SplineAutoColliderHybrid::OnRebuild() {
  // With no mesh in the filter the collider keeps what it has, unlike a mesh event carrying null,
  // which empties it.
  if (meshFilter && meshFilter->sharedMesh()) OnMesh(meshFilter->sharedMesh());
}

// The order of the checks matters: before initialization the collider is not touched at all, while
// afterwards a null or unusable mesh clears it, so that an outdated shape does not remain.
void SplineAutoColliderHybrid::OnMesh(Mesh* mesh) {
  if (!isInitialized_) {
    Debug(kTag + " Bỏ qua update - chưa khởi tạo xong");
    return;
  }
  if (!mesh) {
    DebugWarning(kTag + " Mesh null!");
    SetColliderMesh(nullptr);
    return;
  }
  if (!IsValidMesh(mesh)) {
    DebugWarning(kTag + " Mesh không hợp lệ - bỏ qua update collider");
    SetColliderMesh(nullptr);
    return;
  }
  Debug(fmt::format("{} Cập nhật MeshCollider - Vertices: {}, Triangles: {}", kTag, mesh->vertexCount(),
                    mesh->indexCount() / 3));
  try {
    // Through none first, so that the physics shape is rebuilt even for the same mesh object.
    SetColliderMesh(nullptr);
    SetColliderMesh(mesh);
  } catch (const std::exception& e) {
    // A failed assignment leaves the collider empty, and the exception does not travel on into the
    // generator's event.
    Log::Error(kTag + " Lỗi khi gán mesh vào collider: " + e.what(), this);
    SetColliderMesh(nullptr);
  }
}

// Runs from the cheapest check to the dearest and stops at the first failure. The reason is logged
// through DebugWarning, so it is silent when showDebugLogs is off.
bool SplineAutoColliderHybrid::IsValidMesh(const Mesh* mesh) const {
  if (!mesh) return false;
  const size_t vertices = mesh->vertexCount();
  if (vertices == 0) {
    DebugWarning(kTag + " Mesh có 0 vertices");
    return false;
  }
  const std::vector<uint32_t> indices = mesh->triangles();
  if (indices.empty()) {
    DebugWarning(kTag + " Mesh có 0 triangles");
    return false;
  }
  // Triangles take three indices each: 7 indices would leave one over, so the list is refused.
  if (indices.size() % 3 != 0) {
    DebugWarning(fmt::format("{} Số triangles không hợp lệ: {}", kTag, indices.size()));
    return false;
  }
  // Indices are unsigned here (a negative one is refused when a mesh is read): only the upper end
  // can be out of range.
  for (uint32_t i : indices) {
    // With 4 vertices the valid indices are 0 to 3, and index 4 is already refused.
    if (i >= vertices) {
      DebugWarning(fmt::format("{} Triangle index không hợp lệ: {}", kTag, i));
      return false;
    }
  }
  const Vec3 size = BoundsSize(*mesh);
  // NaN has to be looked for explicitly, since ordinary comparisons with it are false and would
  // let it through.
  if (std::isnan(size.x) || std::isnan(size.y) || std::isnan(size.z)) {
    DebugWarning(kTag + " Mesh bounds có giá trị NaN");
    return false;
  }
  if (std::isinf(size.x) || std::isinf(size.y) || std::isinf(size.z)) {
    DebugWarning(kTag + " Mesh bounds vô hạn");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Commands

void SplineAutoColliderHybrid::ForceUpdateCollider() {
  if (!meshFilter || !meshFilter->sharedMesh()) {
    Log::Warning(kTag + " Không thể update - MeshFilter hoặc Mesh null!", this);
    return;
  }
  // Ends the initial waiting period early: without this OnMesh would drop the mesh, and from here
  // on events and the poll are accepted too.
  isInitialized_ = true;
  OnMesh(meshFilter->sharedMesh());
  Log::Info(kTag + " Collider đã được cập nhật thủ công!", this);
}

void SplineAutoColliderHybrid::ClearCollider() {
  if (!meshCollider) return;
  // isInitialized_ and lastMesh_ stay as they were, so the poll does not refill the collider while
  // the filter still shows the mesh it handled last.
  meshCollider->setSharedMesh(nullptr);
  Log::Info(kTag + " Collider đã được clear!", this);
}

void SplineAutoColliderHybrid::DebugMeshInfo() {
  Mesh* mesh = meshFilter ? meshFilter->sharedMesh() : nullptr;
  if (!mesh) {
    Log::Warning(kTag + " Không có mesh để debug!", this);
    return;
  }
  // Evaluated before the report is put together, so any warning about the mesh appears in the log
  // ahead of it.
  const bool valid = IsValidMesh(mesh);
  Log::Info(kTag + " === MESH INFO ===\n" + fmt::format("Vertices: {}\n", mesh->vertexCount()) +
                fmt::format("Triangles: {}\n", mesh->indexCount() / 3) + "Bounds: " + mesh_text::Box(mesh->bounds()) +
                "\n" + "Valid: " + mesh_text::Bool(valid),
            this);
}

void SplineAutoColliderHybrid::Bind(engine::TypeBuilder<SplineAutoColliderHybrid>& t) {
  using T = SplineAutoColliderHybrid;
  t.Field("meshCollider", &T::meshCollider);
  t.Field("generator", &T::generator);
  t.Field("meshFilter", &T::meshFilter);
  t.Field("showDebugLogs", &T::showDebugLogs).Header("Debug");
  t.Field("autoUpdateCollider", &T::autoUpdateCollider).Header("Settings");
  t.Field("delayBeforeFirstUpdate", &T::delayBeforeFirstUpdate);
  t.Field("disableSplineExtrudeCollider", &T::disableSplineExtrudeCollider);
  // Both private members are registered under names without the trailing underscore.
  t.Field("isInitialized", &T::isInitialized_).Private();
  t.Field("lastMesh", &T::lastMesh_).Private();
  t.Method("OnMesh", &T::OnMesh, {"mesh"});
  t.Method("OnRebuild", &T::OnRebuild);
  t.Method("IsValidMesh", &T::IsValidMesh, {"mesh"});
  t.Method("TryRegister", &T::TryRegister);
  t.Method("ForceUpdateCollider", &T::ForceUpdateCollider);
  t.Method("ClearCollider", &T::ClearCollider);
  t.Method("DebugMeshInfo", &T::DebugMeshInfo);
}

SKATE_REGISTER_TYPE(SplineAutoColliderHybrid)

}  // namespace skate
