#pragma once
// Pointer rays against the user-interface elements of a world's canvases.

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class World;

// Every graphic under the screen point that catches rays, nearest (drawn last) first: active and
// enabled, a ray target, inside its rectangle and inside every rect mask above it, and not below a
// canvas group that lets rays through. Root canvases are brought up to the screen first.
void RaycastCanvases(World& world, const Vec2& screenPoint, std::vector<RaycastResult>& out);

}  // namespace engine
