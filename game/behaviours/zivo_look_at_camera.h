#pragma once
// A billboard: after every frame's updates it turns its object to face the way the main camera faces,
// optionally kept upright (heading only) with a share of the camera's pitch as a tilt about its own
// X axis. The camera is looked up once, at the first frame; without one the object never turns.

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_macros.h"

class ZIVOLookAtCamera : public engine::Behaviour {
  SKATE_TYPE(ZIVOLookAtCamera, engine::Behaviour)

 public:
  bool faceCamera = true;           // master switch
  bool horizontalBillboard = true;  // keep upright, tilted by tiltFactor × the camera's pitch
  float tiltFactor = 1;             // 0..1

  static void Bind(engine::TypeBuilder<ZIVOLookAtCamera>& t);

 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  engine::Ref<engine::Transform> cam;
};
