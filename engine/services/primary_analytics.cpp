/*
 * Supplies the reflection data of the analytics enums and turns an event parameter of whichever
 * type it holds into text.
 */
#include "engine/services/primary_analytics.h"

#include "engine/reflect/number_format.h"
#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                  UnavailablePermission, UnavailableUpdaterequired, UnavailableUpdating, UnavailableOther)
SKATE_DEFINE_ENUM(ServiceLogLevel, Verbose, Debug, Info, Warning, Error, Assert)

std::string AnalyticsParameter::ValueText() const {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* integer = std::get_if<int64_t>(&value)) return FormatNumber(*integer);
  // Text and integer have returned by now, so double is the one alternative left and std::get
  // cannot throw here.
  return FormatNumber(std::get<double>(value));
}

}  // namespace engine
