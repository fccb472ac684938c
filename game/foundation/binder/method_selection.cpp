/*
 * Picks one public method when a binding gives just a name and the target may have several
 * overloads. SelectTargetMethod gathers the candidates and settles the cases of none and one; two
 * or more go through a series of ever looser matches, by the event's parameters, then by a single
 * source value, then by the fewest parameters. With a non-empty candidate list some method is
 * always returned, so a result does not prove that its parameter types fit.
 */
#include "game/foundation/binder/method_selection.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "game/foundation/binder/value_conversion.h"

namespace skate {

using engine::MethodInfo;

// Keeps the order in which FindMethods lists the overloads; that order decides ties in the
// selection below.
std::vector<const MethodInfo*> PublicMethodsNamed(const engine::TypeInfo* type, std::string_view name) {
  std::vector<const MethodInfo*> out;
  if (!type) return out;
  for (const MethodInfo* m : type->FindMethods(name))
    if (m->access == engine::Access::Public) out.push_back(m);
  return out;
}

namespace {

std::string Signature(const MethodInfo& m) { return m.name + "(" + m.ParamTypeNames() + ")"; }

const MethodInfo* SelectByParameterCountAndType(const std::vector<const MethodInfo*>& candidates,
                                                const engine::TypeInfo* sourceType,
                                                const engine::EventInfo* sourceEvent, bool detailed) {
  auto note = [&](const std::string& line) {
    if (detailed) engine::Log::Info(line);
  };
  // A first pass over the overloads seeks the event's count with compatible types, remembering the
  // first that matches by count alone. For an event with two parameters and overloads taking one
  // and three, neither applies and the search goes on below.
  if (sourceEvent) {
    const size_t n = sourceEvent->params.size();
    note(fmt::format("[ObjectBinder] Event has {} parameters", n));
    const MethodInfo* firstWithCount = nullptr;
    for (const MethodInfo* m : candidates) {
      if (m->params.size() != n) continue;
      if (!firstWithCount) firstWithCount = m;
      bool allCompatible = true;
      // Stops at the first mismatch. With n == 0 the loop does not run, so an event without
      // parameters takes the first parameterless overload.
      for (size_t i = 0; i < n && allCompatible; ++i)
        allCompatible = ValueConversion::IsTypeCompatible(sourceEvent->params[i], m->params[i].type);
      if (allCompatible) {
        note("[ObjectBinder] Selected method with matching parameter count and compatible types: " + m->name);
        return m;
      }
    }
    // Chosen although some type does not fit; for plain callbacks PlanArguments fills such a
    // parameter with its type's default.
    if (firstWithCount) {
      note("[ObjectBinder] Selected method with matching parameter count: " + firstWithCount->name);
      return firstWithCount;
    }
  }
  // Used when the caller knows the type of one value to pass; event subscriptions give null here
  // and skip it.
  if (sourceType) {
    const MethodInfo* firstSingle = nullptr;
    for (const MethodInfo* m : candidates) {
      if (m->params.size() != 1) continue;
      if (!firstSingle) firstSingle = m;
      if (ValueConversion::IsTypeCompatible(sourceType, m->params[0].type)) {
        note("[ObjectBinder] Selected method with compatible single parameter: " + m->name + "(" +
             m->params[0].type->shortName() + ")");
        return m;
      }
    }
    if (firstSingle) {
      note("[ObjectBinder] Selected first single parameter method: " + firstSingle->name);
      return firstSingle;
    }
  }
  for (const MethodInfo* m : candidates)
    if (m->params.empty()) {
      note("[ObjectBinder] Selected parameterless method: " + m->name);
      return m;
    }
  // front() needs a non-empty list, which SelectTargetMethod ensures before calling.
  const MethodInfo* fewest = candidates.front();
  // The strict comparison keeps the earlier overload on a tie: counts of 3, 2 and 2 select the
  // first with 2.
  for (const MethodInfo* m : candidates)
    if (m->params.size() < fewest->params.size()) fewest = m;
  note(fmt::format("[ObjectBinder] Selected method with least parameters: {} ({} params)", fewest->name,
                   fewest->params.size()));
  return fewest;
}

}  // namespace

const MethodInfo* SelectTargetMethod(const engine::Component* target, std::string_view name,
                                     const engine::TypeInfo* sourceType, const engine::EventInfo* sourceEvent,
                                     bool detailed) {
  if (!target) return nullptr;
  const engine::TypeInfo* type = target->type();
  std::vector<const MethodInfo*> candidates = PublicMethodsNamed(type, name);
  if (candidates.empty()) {
    engine::Log::Warning("[ObjectBinder] No method named '" + std::string(name) + "' found on " + type->shortName());
    return nullptr;
  }
  // A lone candidate is taken without looking at its parameters, so callers must cope with a count
  // or type that differs from the source.
  if (candidates.size() == 1) {
    if (detailed) engine::Log::Info("[ObjectBinder] Single method found: " + std::string(name));
    return candidates.front();
  }
  if (detailed) {
    engine::Log::Info("[ObjectBinder] Multiple methods found for '" + std::string(name) + "' on " + type->shortName() +
                      ":");
    for (const MethodInfo* m : candidates) engine::Log::Info("  - " + Signature(*m));
  }
  return SelectByParameterCountAndType(candidates, sourceType, sourceEvent, detailed);
}

}  // namespace skate
