/*
 * Implements the engine's scalar, vector and quaternion helpers as free functions that keep no
 * state between calls; SmoothDamp hands its velocity back to the caller instead. Inputs without a
 * direction, such as zero vectors, mostly get a fixed fallback rather than a division by zero.
 * Angles are in degrees at the interface and radians inside. The angle helpers build on Repeat,
 * and the rotation helpers treat q and -q as the same rotation.
 */
#include "engine/core/math.h"

#include <fmt/format.h>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::math {


// Also works for a falling range: a = 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

// Lands exactly on the target instead of overshooting. A negative maxDelta moves away from it.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// floor rather than truncation makes negatives wrap upwards: -30 over 360 gives -30 + 360 = 330.
// The clamp catches rounding just outside the range.
float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// A triangle wave with period 2 * length: t = 5, length = 3 gives 3 - |5 - 3| = 1.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// From 350 to 10, Repeat(-340) is 20; from 10 to 350 it is 340, folded to -20.
float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result isn't wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Restates the target as the equivalent angle nearest to current, so the plain move takes the
  // short way: 350 towards 10 aims at 370, and a step of 5 gives 355.
  target = current + delta;
  return MoveTowards(current, target, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

// A critically damped spring whose decay e^-x is approximated by a polynomial, so large steps stay
// stable. The caller must keep velocity and pass it back on the next call, as it carries the
// motion between frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance still to cover is what limits the speed; the goal is moved closer to
  // match.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step has passed the real target: it then stops there with zero velocity instead
  // of swinging back.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : 0.0f;
  }
  return output;
}

// The tolerance grows with the larger magnitude, about 0.001 at 1000, and has a small fixed floor
// so that values around zero can still match.
bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

float Round(float v) { return std::nearbyint(v); }
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

namespace {
// Ken Perlin's reference permutation, repeated.
constexpr std::array<int, 256> kPerm = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
// The mask also maps negatives into the table (-1 becomes 255), and makes the noise repeat every
// 256 units.
int P(int i) { return kPerm[static_cast<size_t>(i & 255)]; }
// First and second derivatives are zero at 0 and 1, so neighbouring cells join without visible
// creases.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// The low three hash bits choose one of eight gradient directions; the result is its dot product
// with the offset (x, y).
float Grad(int hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}
}  // namespace

// Blends the gradients of the four corners around the point. At whole coordinates the offset to
// the nearest corner is zero, so the result there is always 0.5.
float PerlinNoise(float x, float y) {
  int xi = static_cast<int>(std::floor(x));
  int yi = static_cast<int>(std::floor(y));
  float xf = x - static_cast<float>(xi);
  float yf = y - static_cast<float>(yi);
  float u = Fade(xf), v = Fade(yf);
  // Hashing x first and then adding y gives each corner a value that neighbouring cells compute
  // identically, which keeps the noise continuous.
  int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1), ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
  float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
  float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
  float n = LerpUnclamped(x1, x2, v);  // about [-1, 1]
  return Clamp01((n + 1.0f) * 0.5f);
}

Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 diff = target - current;
  float dist = glm::length(diff);
  // The zero test still matters when maxDelta is negative, where the first test fails and the
  // division would be by zero.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + diff / dist * maxDelta;
}
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDelta) {
  Vec2 diff = target - current;
  float dist = glm::length(diff);
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + diff / dist * maxDelta;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  Vec3 originalTo = target;
  // Clamped by length rather than per component, so the direction to the target is kept.
  change = ClampMagnitude(change, maxSpeed * smoothTime);
  Vec3 goal = current - change;
  Vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  Vec3 output = goal + (change + temp) * exp;
  // A positive dot product means the output lies beyond the target as seen from current, the
  // vector form of overshooting.
  if (glm::dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : Vec3(0.0f);
  }
  return output;
}

float Angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos would return NaN.
  float d = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(d) * kRad2Deg;
}
float Angle(const Vec2& from, const Vec2& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  float d = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(d) * kRad2Deg;
}
// Cross follows the left-handed frame: forward to right about up gives +90. Sign(0) is 1, so
// parallel and opposite vectors give 0 and +180.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float unsignedAngle = Angle(from, to);
  float s = Sign(glm::dot(axis, Cross(from, to)));
  return unsignedAngle * s;
}
float SignedAngle(const Vec2& from, const Vec2& to) {
  float unsignedAngle = Angle(from, to);
  float s = Sign(from.x * to.y - from.y * to.x);
  return unsignedAngle * s;
}
// Dividing by the squared length means onNormal needn't be unit length: (3,4,0) onto (2,0,0) is
// (2,0,0) * 6 / 4 = (3,0,0).
Vec3 Project(const Vec3& v, const Vec3& onNormal) {
  float sqr = glm::dot(onNormal, onNormal);
  if (sqr < 1e-15f) return Vec3(0.0f);
  return onNormal * glm::dot(v, onNormal) / sqr;
}
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) { return v - Project(v, planeNormal); }
Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float sqr = glm::dot(v, v);
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}
Vec2 ClampMagnitude(const Vec2& v, float maxLength) {
  float sqr = glm::dot(v, v);
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}
// The normal must be unit length, as nothing is divided out here: (1,-1,0) about up gives (1,1,0).
Vec3 Reflect(const Vec3& v, const Vec3& normal) { return v - 2.0f * glm::dot(v, normal) * normal; }
Vec3 Slerp(const Vec3& a, const Vec3& b, float t) { return VectorSlerp(a, b).At(t); }

VectorSlerp::VectorSlerp(const Vec3& a, const Vec3& b) : a_(a), b_(b) {
  la_ = glm::length(a);
  lb_ = glm::length(b);
  linear_ = la_ < 1e-6f || lb_ < 1e-6f;
  if (linear_) return;
  from_ = a / la_;
  const Vec3 nb = b / lb_;
  angle_ = std::acos(Clamp(glm::dot(from_, nb), -1.0f, 1.0f));
  // Leaves axis_ at zero, so At() must test the same threshold before it rotates.
  if (angle_ < 1e-5f) return;
  Vec3 axis = Cross(from_, nb);
  if (glm::dot(axis, axis) < 1e-12f) {  // opposite: any perpendicular axis
    // Opposite vectors have a zero cross product. Checking x avoids crossing with an axis nearly
    // parallel to from_, which would fail the same way.
    axis = std::fabs(from_.x) < 0.9f ? Cross(from_, kRight) : Cross(from_, kUp);
  }
  axis_ = glm::normalize(axis);
}

// Direction and length are blended separately: from (2,0,0) to (0,4,0), t = 0.5 gives length 3 at
// 45 degrees, where a plain lerp would cut the corner.
Vec3 VectorSlerp::At(float t) const {
  t = Clamp01(t);
  if (linear_) return LerpUnclamped(a_, b_, t);
  const float len = LerpUnclamped(la_, lb_, t);
  if (angle_ < 1e-5f) return from_ * len;
  return Rotate(glm::angleAxis(angle_ * t, axis_), from_) * len;
}

Quat Euler(float x, float y, float z) {
  Quat qx = glm::angleAxis(x * kDeg2Rad, kRight);
  Quat qy = glm::angleAxis(y * kDeg2Rad, kUp);
  Quat qz = glm::angleAxis(z * kDeg2Rad, kForward);
  // Products apply right to left, so z turns first. EulerAngles relies on this exact order.
  return qy * qx * qz;
}
Quat Euler(const Vec3& d) { return Euler(d.x, d.y, d.z); }

namespace {
float Wrap360(float deg) {
  // fmod keeps the sign of its input, so -30 stays -30 until the next line makes it 330.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  // Values a hair below zero print as 360; fold them to 0.
  if (r > 359.9999f) r = 0.0f;
  return r;
}
}  // namespace

Vec3 EulerAngles(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  Mat3 m = glm::mat3_cast(q);
  // GLM matrices are indexed column first; this lets the formulas below read as row, column.
  auto R = [&](int row, int col) { return m[col][row]; };
  float sx = -R(1, 2);
  float x, y, z;
  // With x near 90 or -90 degrees, y and z turn about the same axis and can't be told apart, so z
  // is set to 0 and y takes the whole turn.
  if (sx > 0.99999f || sx < -0.99999f) {
    x = (sx > 0 ? 90.0f : -90.0f);
    z = 0.0f;
    y = std::atan2(-R(2, 0), R(0, 0)) * kRad2Deg;
  } else {
    x = std::asin(Clamp(sx, -1.0f, 1.0f)) * kRad2Deg;
    y = std::atan2(R(0, 2), R(2, 2)) * kRad2Deg;
    z = std::atan2(R(1, 0), R(1, 1)) * kRad2Deg;
  }
  return {Wrap360(x), Wrap360(y), Wrap360(z)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 n = Normalized(axis);
  if (IsZero(n)) return kIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalized(from), b = Normalized(to);
  // glm::rotation expects unit vectors, so inputs without a direction are turned away first.
  if (IsZero(a) || IsZero(b)) return kIdentity;
  return glm::normalize(glm::rotation(a, b));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (IsZero(f)) return kIdentity;
  Vec3 r = Cross(up, f);
  // Forward is parallel to up, or up is zero, so no right vector can be derived.
  if (glm::dot(r, r) < 1e-12f) return FromToRotation(kForward, f);
  r = glm::normalize(r);
  // Needs no normalising, since f and r are already unit length and perpendicular.
  Vec3 u = Cross(f, r);
  Mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  Quat bb = b;
  float cosTheta = glm::dot(a, b);
  // Negating one quaternion keeps its rotation but selects the shorter arc.
  if (cosTheta < 0.0f) {
    bb = -b;
    cosTheta = -cosTheta;
  }
  // The sine of a tiny angle would make the weights below unstable; a normalised lerp is
  // practically the same here.
  if (cosTheta > 1.0f - 1e-6f) {
    return glm::normalize(Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                               a.z + (bb.z - a.z) * t));
  }
  float angle = std::acos(cosTheta);
  float s = std::sin(angle);
  float wa = std::sin((1.0f - t) * angle) / s;
  float wb = std::sin(t * angle) / s;
  return glm::normalize(Quat(wa * a.w + wb * bb.w, wa * a.x + wb * bb.x, wa * a.y + wb * bb.y, wa * a.z + wb * bb.z));
}
Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }
// Cheaper than Slerp and on the same arc, but the turning speed varies slightly with t.
Quat Lerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                             a.z + (bb.z - a.z) * t));
}
float Angle(const Quat& a, const Quat& b) {
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The fraction is capped at 1 so it can't pass the target: 30 of 90 degrees gives t = 1/3. A
  // negative maxDegrees turns away.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}
Quat Inverse(const Quat& q) { return glm::inverse(q); }
Quat Normalize(const Quat& q) {
  float len = glm::length(q);
  return len < 1e-12f ? kIdentity : q / len;
}

Mat4 TRS(const Vec3& p, const Quat& r, const Vec3& s) {
  Mat4 m = glm::mat4_cast(r);
  // Scaling the columns equals multiplying by a scale matrix on the right, so scale applies first,
  // then rotation, then translation.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(p, 1.0f);
  return m;
}
Vec3 TransformPoint(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }
// w = 0 drops the translation that TransformPoint picks up with w = 1; scale still applies.
Vec3 TransformVector(const Mat4& m, const Vec3& v) { return Vec3(m * Vec4(v, 0.0f)); }

std::string ToString(const Vec2& v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
std::string ToString(const Vec3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }
std::string ToString(const Vec4& v) {
  return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z, v.w);
}
std::string ToString(const Vec2i& v) { return fmt::format("({}, {})", v.x, v.y); }
std::string ToString(const Vec3i& v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
// Prints w last, although the Quat constructor takes it first.
std::string ToString(const Quat& q) {
  return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
}
std::string FormatFloat(float v) { return fmt::format("{}", v); }
std::string FormatDouble(double v) { return fmt::format("{}", v); }

}  // namespace engine::math
