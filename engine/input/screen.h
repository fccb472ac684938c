#pragma once
// The screen of the running world: its size in pixels and its density. Headless runs keep a portrait
// phone screen unless the platform layer or a test sets another.

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetResolution(int width, int height);  // sizes below 1 pixel are raised to 1
  static void setDpi(float dpi);
};

}  // namespace engine
