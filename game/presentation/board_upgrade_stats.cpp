/*
 * Registers the three numbers of an upgrade track with the type builder; buying and price checks
 * are not done here.
 */
#include "game/presentation/board_upgrade_stats.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void BoardUpgradeStats::Bind(engine::TypeBuilder<BoardUpgradeStats>& t) {
  t.Field("max", &BoardUpgradeStats::max);
  t.Field("current", &BoardUpgradeStats::current);
  t.Field("upgradePrice", &BoardUpgradeStats::upgradePrice);
}

SKATE_REGISTER_TYPE(BoardUpgradeStats)

}  // namespace skate
