#pragma once
// Choosing a binding's target method among the public methods of one name, in declaration order:
// by the source event's parameters, by the source value's type, or by the fewest parameters.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_info.h"

namespace skate {

// The public methods of the component's type named `name`, its own first, then its bases'.
std::vector<const engine::MethodInfo*> PublicMethodsNamed(const engine::TypeInfo* type, std::string_view name);

// `sourceType` and `sourceEvent` may each be absent; the steps that need them are then passed over.
// Warns when no method has the name; the selection lines are detailed lines.
const engine::MethodInfo* SelectTargetMethod(const engine::Component* target, std::string_view name,
                                             const engine::TypeInfo* sourceType,
                                             const engine::EventInfo* sourceEvent, bool detailedLogging);

}  // namespace skate
