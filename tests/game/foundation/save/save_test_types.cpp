/*
 * Describes the save-test types to the reflection system, so that the saved-game writer and reader
 * can walk their fields. Each Bind pairs a name with a member and marks with Saved() the ones
 * whose values go into the document. The names become parts of the item keys, so "coin" under the
 * prefix "root" gives "root.coin". The tests compare the whole key list in order, so renaming or
 * reordering a bound field changes what they expect.
 */
#include "tests/game/foundation/save/save_test_types.h"

namespace skate::save_test {

void SaveTestBoard::Bind(engine::TypeBuilder<SaveTestBoard>& t) {
  t.Field("isUnlocked", &SaveTestBoard::isUnlocked).Saved();
  t.Field("speed_current_rate", &SaveTestBoard::speed_current_rate).Saved();
  t.Field("price", &SaveTestBoard::price);
}

void SaveTestRow::Bind(engine::TypeBuilder<SaveTestRow>& t) {
  t.Field("stars", &SaveTestRow::stars).Saved();
  t.Field("label", &SaveTestRow::label).Saved();
}

void SaveTestBase::Bind(engine::TypeBuilder<SaveTestBase>& t) {
  t.Field("basePublic", &SaveTestBase::basePublic).Saved();
  t.Field("baseProtected", &SaveTestBase::baseProtected).Protected().Saved();
  t.Field("basePrivate", &SaveTestBase::basePrivate).Private().Saved();
}

void SaveTestRoot::Bind(engine::TypeBuilder<SaveTestRoot>& t) {
  t.Field("coin", &SaveTestRoot::coin).Saved();
  t.Field("volume", &SaveTestRoot::volume).Saved();
  t.Field("playerName", &SaveTestRoot::playerName).Saved();
  t.Field("music", &SaveTestRoot::music).Saved();
  t.Field("notSaved", &SaveTestRoot::notSaved);
  // Left unmarked, yet the walk still enters it: the marked fields inside give keys such as
  // "root.current_board.isUnlocked".
  t.Field("current_board", &SaveTestRoot::current_board);
  t.Field("boards", &SaveTestRoot::boards).Saved();
  t.Field("rows", &SaveTestRoot::rows);
  t.Field("sharedRows", &SaveTestRoot::sharedRows);
  t.Field("numbers", &SaveTestRoot::numbers).Saved();
  t.Field("bigNumber", &SaveTestRoot::bigNumber).Saved();
  t.Field("spot", &SaveTestRoot::spot).Saved();
  t.Field("skin", &SaveTestRoot::skin).Saved();
}

SKATE_REGISTER_TYPE(SaveTestBoard)
SKATE_REGISTER_TYPE(SaveTestRow)
SKATE_REGISTER_TYPE(SaveTestBase)
SKATE_REGISTER_TYPE(SaveTestRoot)

}  // namespace skate::save_test
