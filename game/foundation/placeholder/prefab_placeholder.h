#pragma once
// Stands in a scene for an object that is made from a template at run time. When the game runs it
// puts a fresh instance of the template where the placeholder (or another target object) stands:
// same parent, world position and rotation, local scale, name and place among its siblings. It then
// raises onReplaceSuccess with the instance and onReplaced, and destroys what it replaced (at the end
// of the frame, so the replaced object still exists during the two events).
//
// The node adapter of onReplaced relies on it being an editor-wired event without arguments, raised
// once after each successful replacement and after onReplaceSuccess.

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/wired_event.h"
#include "engine/routine/routine.h"

class PrefabPlaceholder : public engine::Behaviour {
  SKATE_TYPE(PrefabPlaceholder, engine::Behaviour)

 public:
  engine::Ref<engine::Template> prefabReference;              // what is instantiated
  bool autoReplaceAtRuntime = true;                           // replace by itself at the first frame
  float replaceDelay = 0;                                     // seconds of scaled time before that replacement
  engine::Ref<engine::SceneObject> replaceTarget;             // the object to replace; none: the placeholder's own
  bool allowMultipleReplace = false;                          // allow further replacements (re-spawning)
  engine::WiredEvent<engine::SceneObject*> onReplaceSuccess;  // with the new instance
  engine::WiredEvent<> onReplaced;                            // after onReplaceSuccess

  // Editor preview settings; no effect while the game runs.
  bool showPreview = true;
  float previewAlpha = 0.35f;  // 0..1
  bool showWireframe = false;
  engine::Color previewTint{0.6f, 0.9f, 1.0f, 0.4f};
  bool showCameraPreview = true;
  engine::Color cameraFrustumColor{0.0f, 1.0f, 1.0f, 1.0f};
  float cameraPreviewDistance = 2;  // metres, 0.5..5
  bool lockRelativePosition = false;
  engine::Ref<engine::Transform> referenceObject;
  engine::Vec3 relativePosition{0.0f};
  engine::Quat relativeRotation{1, 0, 0, 0};
  engine::Vec3 lastReferencePosition{0.0f};
  engine::Quat lastReferenceRotation{1, 0, 0, 0};
  bool isInitialized = false;

  // The new instance, or none. Without allowMultipleReplace a second call warns and returns the first
  // instance.
  engine::SceneObject* Replace();
  // For editor-wired events: replaces at the end of the current frame.
  void ReplaceVoid();
  engine::SceneObject* SpawnedInstance() const { return spawnedInstance.get(); }

  static void Bind(engine::TypeBuilder<PrefabPlaceholder>& t);

 protected:
  void OnStart() override;

 private:
  engine::Routine ReplaceAfter(float seconds);
  engine::Routine ReplaceAtEndOfFrame();
  // False for a placeholder inside a template (authored data that never runs).
  bool IsPlaying() const { return !sceneObject().isTemplateObject(); }

  engine::Ref<engine::SceneObject> spawnedInstance;  // the latest instance
  bool hasReplaced = false;
};
