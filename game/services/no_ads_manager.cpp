#include "game/services/no_ads_manager.h"

#include "engine/reflect/type_builder.h"
#include "engine/storage/local_storage.h"

namespace skate {

bool NoAdsManager::IsNoAds() { return engine::LocalStorage::GetInt(PREF_KEY, 0) == 1; }

void NoAdsManager::Bind(engine::TypeBuilder<NoAdsManager>& t) { (void)t; }

SKATE_REGISTER_TYPE(NoAdsManager)

}  // namespace skate
