#pragma once
// Game time of the running world. Read through the static facade (Time::deltaTime(), ...), which
// answers for World::Current(). Inside a fixed step, deltaTime() is the fixed step length and
// time() the fixed-step clock, as components expect.

#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0;          // scaled frame time
  float unscaledDeltaTime = 0;  // real frame time
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  // longest scaled frame time; bounds the fixed steps per frame
  double time = 0;                // scaled time since start
  double fixedTime = 0;           // scaled time of the latest fixed step
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  int64_t frameCount = 0;
  int64_t fixedStepCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = -1;  // recorded for the platform; headless runs step by the given frame time
  int vSyncCount = 1;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void setFixedDeltaTime(float seconds);
  static float timeScale();
  static void setTimeScale(float scale);  // 0 pauses scaled time and fixed steps
  static float time();
  static float fixedTime();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double timeAsDouble();
  static int frameCount();
  static bool inFixedStep();
  static float maximumDeltaTime();
  static void setMaximumDeltaTime(float seconds);
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
  static int vSyncCount();
  static void setVSyncCount(int count);
  static TimeState& state();
};

}  // namespace engine
