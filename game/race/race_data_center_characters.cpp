// The race data center's characters: the character pushes of a selection and the character list
// rows, whose rebuild also picks the character whose stage clears are counted.

#include <fmt/format.h>

#include "engine/log/log.h"
#include "game/race/race_data_center.h"

namespace skate {

void RaceDataCenter::OnCharactorChanged() {
  const Charactor* charactor = current_charactor.get();
  if (!charactor) return;
  onCharactorPrefabChanged.Invoke(charactor->charactor_prefab.get(), true);
  PushPlayerData(isPause || !IsRaceRunning(), true);
}

void RaceDataCenter::UpdateCharactorsContactList() {
  // Decided on the state before the rebuild: the character in progress stays until its clears are
  // done.
  const bool inRange = current_new_index >= 0 && static_cast<size_t>(current_new_index) < charactors.size();
  const Charactor* inProgress = inRange ? charactors[static_cast<size_t>(current_new_index)].get() : nullptr;
  const bool needNew = current_new_index == -1 || !inProgress || inProgress->clear_count <= 0;

  _charactors_contact_list.clear();
  _charactors_contact_list.reserve(charactors.size());
  for (const auto& ref : charactors)
    _charactors_contact_list.push_back(ref ? charactor_cell::CharactorContactInfo::Of(*ref)
                                           : charactor_cell::CharactorContactInfo());

  if (needNew) {
    current_new_index = -1;
    for (size_t i = 0; i < charactors.size(); ++i) {
      if (charactors[i] && charactors[i]->clear_count > 0) {
        current_new_index = static_cast<int>(i);
        break;
      }
    }
  }
  engine::Log::Info(fmt::format("current_new_index_{}", current_new_index));

  auto data = std::make_shared<CharactorRecyclableScroller::Data>();
  data->current = charactor_index;
  data->charactors = _charactors_contact_list;
  _charactors_data = data;
  onCharactorsListChanged.Invoke(data, false);
}

}  // namespace skate
