#pragma once
// The display the cameras draw to, in pixels. Each world has its own (headless runs and tests set the
// size they need); without a running world the default size is reported.

namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;

  static int width();
  static int height();
  // Sizes below one pixel are raised to one.
  static void SetResolution(int width, int height);
};

}  // namespace engine
