#pragma once
// Keeping a service manager's own object across scene loads. Only a top-level object survives a
// load, and keeping a child would keep its whole tree: the main scene's services template holds
// the managers that survive beside the ad manager, which stays with its scene. So a manager that
// sits under a parent first moves to the top of its scene. The move waits for the next frame's
// service pump, because a template's objects are being walked while they are created.

#include "engine/core/component.h"

namespace skate {

void KeepServiceObjectAcrossLoads(engine::Component& manager);

}  // namespace skate
