/*
 * Stores the display size in an extension of the current world, so that switching worlds switches
 * the size reported.
 */
#include "engine/render/screen.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {
namespace {

struct ScreenState : WorldExtension {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
};

// Null when no world is current: the getters then report the defaults and SetResolution changes
// nothing.
ScreenState* State() {
  World* w = World::CurrentOrNull();
  return w ? &w->extension<ScreenState>() : nullptr;
}

}  // namespace

int Screen::width() {
  ScreenState* s = State();
  return s ? s->width : kDefaultWidth;
}

int Screen::height() {
  ScreenState* s = State();
  return s ? s->height : kDefaultHeight;
}

void Screen::SetResolution(int width, int height) {
  if (ScreenState* s = State()) {
    s->width = std::max(1, width);
    s->height = std::max(1, height);
  }
}

}  // namespace engine
