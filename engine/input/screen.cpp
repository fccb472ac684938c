/*
 * Each getter and setter goes straight to the shared input system, which holds the screen's size
 * and density, so no second copy can drift.
 */
#include "engine/input/screen.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

int Screen::width() { return Input::system().screenSize.x; }
int Screen::height() { return Input::system().screenSize.y; }
float Screen::dpi() { return Input::system().screenDpi; }
void Screen::SetResolution(int width, int height) { Input::system().screenSize = {std::max(1, width), std::max(1, height)}; }
void Screen::setDpi(float dpi) { Input::system().screenDpi = dpi; }

}  // namespace engine
