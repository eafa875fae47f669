// Small value types shared by the engine and the game: vectors, quaternion, colour.
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

/// 2D vector in world units (or pixels where a name says so).
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Exact comparison of the floats, with no tolerance.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

/// 3D vector; the board lives in the z = 0 plane and z only orders drawing.
struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands at z = 0.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// NaN fails both comparisons and comes back unchanged.
inline float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
// Holds t to 0..1: from 2 to 4 with t = 1.5 this gives 4, where LerpUnclamped gives 5.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = Clamp01(t); return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.295776f;

/// Unit quaternion for rotations; the board only turns about z.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static Quat Identity() { return {}; }
  /// Rotation from Euler angles in degrees, applied z, then x, then y.
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  // The order matters: in a * b the rotation b acts first and a second, as follows from the way
  // Rotate multiplies.
  Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  /// Angle about z in degrees, in (-180, 180].
  float ZDegrees() const { return std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (y * y + z * z)) * kRad2Deg; }
  Vec3 Rotate(Vec3 v) const;
  static Quat Slerp(Quat a, Quat b, float t);
};

inline Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // Builds a turn about one unit axis. A quaternion holds half the angle: 90 degrees about z gives
  // h = 45 degrees and so (0, 0, 0.707, 0.707).
  auto axis = [](float deg, float ax, float ay, float az) {
    float h = deg * kDeg2Rad * 0.5f, s = std::sin(h);
    return Quat{ax * s, ay * s, az * s, std::cos(h)};
  };
  // Read from right to left, since the rightmost factor acts on the vector first.
  return axis(yDeg, 0, 1, 0) * axis(xDeg, 1, 0, 0) * axis(zDeg, 0, 0, 1);
}

// Computes q * p * inverse(q) with the vector as the x, y, z of p. A 90 degree turn about z takes
// (1, 0, 0) to (0, 1, 0).
inline Vec3 Quat::Rotate(Vec3 v) const {
  Quat p{v.x, v.y, v.z, 0};
  // Negating x, y and z gives the inverse only at unit length; any other length would scale the
  // result by its square.
  Quat inv{-x, -y, -z, w};
  Quat r = (*this) * p * inv;
  return {r.x, r.y, r.z};
}

inline Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation, so flipping b when the dot product is negative makes the blend
  // take the shorter way round.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  Quat r;
  // For nearly equal rotations sin(th) is close to zero and the division below would lose
  // precision. This branch also keeps a dot product rounded above 1 away from acos, which would
  // return NaN.
  if (d > 0.9995f) {
    r = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  } else {
    float th = std::acos(d), s = std::sin(th);
    // With th at 90 degrees and t = 0.5, both weights are sin(45) / sin(90) = 0.707.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    r = {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  }
  // The straight blend cuts inside the unit sphere, so the result is brought back to length 1,
  // which Rotate relies on.
  float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  return {r.x / n, r.y / n, r.z / n, r.w / n};
}

/// RGBA colour, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};
inline Color Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
