#pragma once
// The unlock meter of the result screen: the portrait of the character whose stage clears are being
// counted, revealed as its progress grows. A mask over the portrait shrinks, a scan line moves up and
// a percentage counts toward the share of clears made, each frame closing a tenth of the remaining
// gap until it is within 0.01. With one clear left it also shows the offer of the last percent.
//
// The ranking board writes the character and its index and calls startAnim; the scene wires show and
// Done. The meter remembers the progress it drew for the last character as long as it lives, so the
// next result screen animates on from there.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/wired_event.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/charactor.h"

namespace skate {

class UnlockCharactorUIController : public engine::Behaviour {
  SKATE_TYPE(UnlockCharactorUIController, engine::Behaviour)

 public:
  static constexpr float kEaseShare = 0.1f;   // share of the remaining gap closed each frame
  static constexpr float kArrivedGap = 0.01f;  // the animation ends once the gap is below this

  engine::Ref<Charactor> current_need_to_unlock_charactor;  // written by the ranking board
  int current_need_to_unlock_charactor_index = 0;           // in the data center's list; negative: none
  engine::Ref<engine::Image> bg;         // the portrait
  engine::Ref<engine::Image> value;      // the mask, filled over the part not yet revealed
  engine::Ref<engine::Text> txt;         // the progress in percent
  engine::Ref<engine::Image> scan;       // shown while unlocking goes on
  engine::Ref<engine::Image> scan_zone;  // a second fill that follows `value`
  engine::Ref<engine::SceneObject> scan_wrapper;  // carries the scan line up with the progress
  engine::Ref<engine::SceneObject> tick;          // the unlocked tick
  engine::Ref<engine::SceneObject> lastObj;       // the offer of the last clear
  engine::Ref<engine::Text> last_text;            // its remaining percent
  engine::WiredEvent<> show_ok;      // a character is in progress and shown
  engine::WiredEvent<> show_failed;  // no character is in progress
  bool start_anim = false;   // the eased animation runs
  float last_progress = 0;   // the progress drawn, 0 to 1
  int last_index = -1;       // the character the drawn progress belongs to
  engine::WiredEvent<> onAnimEnd;
  engine::WiredEvent<> unlockFull;     // the animation ended full
  engine::WiredEvent<> unlockNotFull;  // the animation ended below full

  void startAnim();
  void show();
  void Done();

  // The share of the character's clears made: 1 for a character that needs none.
  static float Progress(const Charactor& c);

  static void Bind(engine::TypeBuilder<UnlockCharactorUIController>& t);

 protected:
  void OnUpdate() override;

 private:
  void updateUI(bool finish, bool last);
};

}  // namespace skate
