/*
 * Registers the ad impression record's fields for reflection.
 */
#include "game/services/impression_data.h"

#include "engine/reflect/type_builder.h"

namespace skate {

// Names are registered with their capitals, exactly as the members are spelled; a lookup by name
// has to match them.
void ImpressionData::Bind(engine::TypeBuilder<ImpressionData>& t) {
  t.Field("CountryCode", &ImpressionData::CountryCode);
  t.Field("NetworkName", &ImpressionData::NetworkName);
  t.Field("AdUnitIdentifier", &ImpressionData::AdUnitIdentifier);
  t.Field("Placement", &ImpressionData::Placement);
  t.Field("Revenue", &ImpressionData::Revenue);
  t.Field("AdFormat", &ImpressionData::AdFormat);
}

SKATE_REGISTER_TYPE(ImpressionData)

}  // namespace skate
