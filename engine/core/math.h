#pragma once
// Math conventions of the engine: a left-handed frame with y up, x right and z forward; angles in
// degrees at every API; rotations are unit quaternions. Euler angles are applied Z, then X, then Y
// (about the world axes) and read back in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>
#include <string>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2i = glm::ivec2;
using Vec3i = glm::ivec3;
using Quat = glm::quat;  // stored w, x, y, z; construct with Quat(w, x, y, z)
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Below this length a vector has no direction (unit() gives zero).
inline constexpr float kNormalizeEpsilon = 1e-5f;
// A vector whose squared length is below this counts as zero.
inline constexpr float kZeroSqrEpsilon = 1e-10f;

inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kDown{0, -1, 0};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kLeft{-1, 0, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kBack{0, 0, -1};
inline const Vec3 kZero{0, 0, 0};
inline const Vec3 kOne{1, 1, 1};
inline const Quat kIdentity{1, 0, 0, 0};

// --- scalars ---
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }  // t clamped to [0, 1]
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v);   // 0 when a == b; clamped
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);            // t wrapped into [0, length)
float PingPong(float t, float length);
float DeltaAngle(float current, float target);  // shortest signed difference, in (-180, 180]
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);
bool Approximately(float a, float b);
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }  // 1 for v >= 0, else -1
// Integer sums and differences that stop at the int limits instead of wrapping around.
inline int AddSaturated(int a, int b) {
  int r;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
inline int SubtractSaturated(int a, int b) {
  int r;
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
// Rounds halves to the even neighbour ("banker's rounding").
float Round(float v);
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
// Smooth 2D gradient noise in about [0, 1].
float PerlinNoise(float x, float y);

// --- vectors ---
inline Vec3 Normalized(const Vec3& v) {  // v / |v|, or zero when |v| <= 1e-5
  float len = glm::length(v);
  return len > kNormalizeEpsilon ? v / len : Vec3(0.0f);
}
inline Vec2 Normalized(const Vec2& v) {
  float len = glm::length(v);
  return len > kNormalizeEpsilon ? v / len : Vec2(0.0f);
}
inline bool IsZero(const Vec3& v) { return glm::dot(v, v) < kZeroSqrEpsilon; }  // |v|^2 < 1e-10
inline float Magnitude(const Vec3& v) { return glm::length(v); }
inline float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
Vec2 Lerp(const Vec2& a, const Vec2& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDelta);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = 1e30f);
float Angle(const Vec3& from, const Vec3& to);  // unsigned, degrees
float Angle(const Vec2& from, const Vec2& to);
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);  // positive turning right about up
float SignedAngle(const Vec2& from, const Vec2& to);                    // positive counter-clockwise
Vec3 Project(const Vec3& v, const Vec3& onNormal);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec2 ClampMagnitude(const Vec2& v, float maxLength);
Vec3 Reflect(const Vec3& v, const Vec3& normal);
inline Vec3 Scale(const Vec3& a, const Vec3& b) { return a * b; }
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
// Slerp(a, b, t) for many t between one pair of vectors: what does not depend on t is done once.
class VectorSlerp {
 public:
  VectorSlerp() = default;
  VectorSlerp(const Vec3& a, const Vec3& b);
  Vec3 At(float t) const;  // the same as Slerp(a, b, t)

 private:
  Vec3 a_{0.0f}, b_{0.0f};
  float la_ = 0.0f, lb_ = 0.0f;
  bool linear_ = true;  // a zero vector: a plain lerp
  Vec3 from_{0.0f};     // a, normalised
  float angle_ = 0.0f;
  Vec3 axis_{0.0f};  // normalised; unused below the smallest angle
};

// --- rotations ---
Quat Euler(const Vec3& degrees);  // Z, then X, then Y
Quat Euler(float x, float y, float z);
Vec3 EulerAngles(const Quat& q);  // each in [0, 360)
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as it can be. A zero forward
// gives identity; a forward parallel to up gives the shortest turn from z to it.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
Quat Lerp(const Quat& a, const Quat& b, float t);   // normalised, t clamped
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);          // degrees
Quat Inverse(const Quat& q);
Quat Normalize(const Quat& q);
inline Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }

// Local-to-parent matrix of a pose.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
Vec3 TransformPoint(const Mat4& m, const Vec3& p);
Vec3 TransformVector(const Mat4& m, const Vec3& v);

// Texts in the engine's display format: "(1.00, 2.00, 3.00)".
std::string ToString(const Vec2& v);
std::string ToString(const Vec3& v);
std::string ToString(const Vec4& v);
std::string ToString(const Vec2i& v);
std::string ToString(const Vec3i& v);
std::string ToString(const Quat& q);
// Shortest text that reads back as the same float ("2.5", "0.1").
std::string FormatFloat(float v);
std::string FormatDouble(double v);

}  // namespace math
}  // namespace engine
