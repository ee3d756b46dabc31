/*
 * Interpolates, measures and rotates vectors, quaternions, colors and plain floats, and adds 2D
 * gradient noise and text output. Angles are degrees in arguments and results and radians only
 * inside. AngleAxis is the base of the rotations: Euler multiplies three of them, EulerAngles
 * undoes that product, and Vector3::Slerp turns its start direction with one. Nothing is
 * remembered between calls, so the caller of SmoothDamp has to keep the velocity from step to
 * step.
 */
#include "engine/core/Math.h"

#include <cstdio>

namespace engine {

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

// The angle without a sign, 0 to 180: (1,0) and (0,1) have dot 0, so acos gives 90. Rounding can
// push the quotient just past 1, where acos returns NaN, hence the clamp. A vector of almost no
// length has no direction and gives 0.
float Vector2::Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0;
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float sq = d.SqrMagnitude();
    // Squares are compared to save a root, which would hide the sign of maxDelta, so that is
    // tested apart. From 0 to 10 on one axis a maxDelta of 3 gives 3, and -3 moves away to -3. The
    // sq == 0 case also keeps the division below from 0/0.
    if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return target;
    float dist = std::sqrt(sq);
    return current + d / dist * maxDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0;
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

// A critically damped spring that closes in on the target in about smoothTime. velocity is read
// and written back, so each smoothed value needs its own.
Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sq = change.SqrMagnitude();
    // Limits the speed by shortening the distance still to go. The spring then aims at the nearer
    // point in to, while originalTo keeps the real target for the overshoot test.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    Vector3 to = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = to + (change + temp) * exp;
    // Do not overshoot the target.
    if (Dot(originalTo - current, output - originalTo) > 0) {
        output = originalTo;
        // output now equals the target, so the velocity becomes zero; the lower bound on deltaTime
        // avoids 0/0.
        velocity = (output - originalTo) / std::max(deltaTime, 1e-6f);
    }
    return output;
}

// Turns the direction and blends the length separately: from (2,0,0) to (0,4,0) at t = 0.5 the
// length is 3 and the turn 45 degrees, about (2.12, 2.12, 0).
Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    const float la = a.Magnitude();
    const float lb = b.Magnitude();
    if (la < 1e-12f || lb < 1e-12f) return Lerp(a, b, t);
    const Vector3 na = a / la;
    const Vector3 nb = b / lb;
    const float c = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    const float length = la + (lb - la) * t;
    // Below about 1.8 degrees the cross product is too short to give a good axis, and a straight
    // blend is as close.
    if (c > 0.9995f) return Lerp(na, nb, t).Normalized() * length;
    Vector3 axis = Cross(na, nb);
    if (axis.SqrMagnitude() < 1e-12f) {
        // Opposite: any axis at right angles to a will do.
        axis = Cross(na, {1, 0, 0});
        // a lies along the x axis, so its cross product with x vanishes; y then works.
        if (axis.SqrMagnitude() < 1e-6f) axis = Cross(na, {0, 1, 0});
    }
    const float angle = std::acos(c) * Mathf::Rad2Deg * t;
    return Quaternion::AngleAxis(angle, axis) * na * length;
}

// Builds three axes at right angles: z along forward, x across upwards and z, y from those two.
// upwards need not be square to forward; it only settles the roll.
Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 z = forward.Normalized();
    if (z.SqrMagnitude() == 0) return Identity();
    Vector3 x = Vector3::Cross(upwards, z);
    // upwards is zero or parallel to forward. World y replaces it, and if forward itself points
    // along y, world x does.
    if (x.SqrMagnitude() < 1e-12f) {
        x = Vector3::Cross({0, 1, 0}, z);
        if (x.SqrMagnitude() < 1e-12f) x = Vector3::Cross({1, 0, 0}, z);
    }
    x = x.Normalized();
    const Vector3 y = Vector3::Cross(z, x);
    // The matrix with the columns x, y, z, as a quaternion.
    const float m00 = x.x, m01 = y.x, m02 = z.x;
    const float m10 = x.y, m11 = y.y, m12 = z.y;
    const float m20 = x.z, m21 = y.z, m22 = z.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times one component of q, chosen so that it is not near zero.
    // With a positive trace that is w. A half turn about y has trace -1 and m11 = 1, so s = 4 and
    // q = (0, 1, 0, 0).
    if (trace > 0) {
        const float s = std::sqrt(trace + 1) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1 + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1 + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1 + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Z first, then X, then Y (rotation = qy * qx * qz).
    Quaternion qx = AngleAxis(ex, {1, 0, 0});
    Quaternion qy = AngleAxis(ey, {0, 1, 0});
    Quaternion qz = AngleAxis(ez, {0, 0, 1});
    // The order is part of the contract: EulerAngles solves for exactly this product.
    return qy * qx * qz;
}

// The axis may have any length; a zero axis gives no rotation. The angle is halved because
// rotating a vector applies q on both sides: 90 degrees about y is (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0) return Identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation. Flipping b when the dot is negative makes the blend take the
    // shorter way.
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    Quaternion r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                 a.w + (b.w * sign - a.w) * t};
    return r.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    float cosTheta = Dot(a, b);
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // sinTheta would be close to zero and is a divisor below. The flip above has already ruled out
    // the other end, theta near 180 degrees.
    if (cosTheta > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(cosTheta);
    float sinTheta = std::sin(theta);
    // At t = 0.5 and theta = 60 degrees both weights are 0.5 / 0.866 = 0.577.
    float wa = std::sin((1 - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

// Expects unit quaternions. The dot is the cosine of half the angle, hence the doubling, and fabs
// treats q and -q as equal. Above 0.999999, about 0.16 degrees, the result is 0, so rounding does
// not make equal rotations differ.
float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = q v q^-1, expanded.
    Vector3 u{x, y, z};
    // Needs a unit quaternion. A quarter turn about y applied to (0,0,1): t = (1.414, 0, 0), t * w
    // = (1, 0, 0), the last cross product is (0, 0, -1), and the sum is (1, 0, 0).
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation = Ry * Rx * Rz.
    Quaternion q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same line and cannot be told
        // apart, so y takes the whole turn. Euler(90, 30, 10) comes back as about (90, 20, 0), the
        // same rotation.
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    }
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.0f);
        if (r < 0) r += 360.0f;
        // A tiny negative angle plus 360 can round to 360 itself; this brings it back to 0.
        if (r >= 360.0f) r -= 360.0f;
        return r;
    };
    return {wrap(ex * Mathf::Rad2Deg), wrap(ey * Mathf::Rad2Deg), wrap(ez * Mathf::Rad2Deg)};
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Mathf {

float RoundHalfEven(float v) {
    float f = std::floor(v);
    float diff = v - f;
    if (diff > 0.5f) return f + 1;
    if (diff < 0.5f) return f;
    // A tie goes to the even neighbor: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, which is
    // odd, so -2.
    return std::fmod(f, 2.0f) == 0 ? f : f + 1;
}

int RoundToInt(float v) {
    if (std::isnan(v)) return 0;
    float r = RoundHalfEven(v);
    // Converting a float outside the int range is undefined, so the result saturates. 2147483520
    // is the largest float below 2^31.
    if (r >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (r <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the values: 1000000 and 1000000.5 differ by less than about 1 and
    // pass. Near zero that part shrinks away and Epsilon * 8 takes over.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    // floor makes negative input wrap upwards: -30 with length 360 gives 330. length must not be
    // zero. The clamp absorbs rounding, so the result can equal length.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3 and t = 4 this is 3 - |4 - 3| = 2, on the way back down.
    return length - std::fabs(t - length);
}

// The shortest signed turn, above -180 and up to 180: 350 to 10 is 20, 10 to 350 is -20.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    // Not wrapped afterwards: halfway from 350 to 10 is 360.
    return a + d * Clamp01(t);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // 3t^2 - 2t^3 is flat at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True once output has passed the target, for rising and falling motion alike: rising from 0
    // to 10 it needs output > 10, falling from 10 to 0 it needs output <= 0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / std::max(deltaTime, 1e-6f);
    }
    return output;
}

namespace {
// Ken Perlin's reference permutation.
constexpr uint8_t kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask also brings negative cells into range, -1 to 255, so the noise repeats every 256 units.
inline int P(int i) {
    return kPerm[i & 255];
}
// Slope and curvature are zero at 0 and 1, so neighboring cells join without a visible seam.
inline float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}
// The low three bits pick one of eight gradients; the result is its dot product with the offset
// from the corner.
inline float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}
}  // namespace

float PerlinNoise(float x, float y) {
    int xi = static_cast<int>(std::floor(x));
    int yi = static_cast<int>(std::floor(y));
    float xf = x - std::floor(x);
    float yf = y - std::floor(y);
    float u = Fade(xf), v = Fade(yf);
    // One hash for each corner of the cell: the first letter stands for x, the second for y, and b
    // means one step further.
    int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1);
    int ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
    float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    float n = LerpUnclamped(x1, x2, v);  // about -1..1
    // Centers the result on 0.5, which is also the value at whole-number coordinates, where the
    // offset to the corner is zero. It is not clamped to 0..1.
    return n * 0.5f + 0.5f;
}

}  // namespace Mathf

std::string ToString(const Vector2& v) {
    char buf[64];
    // Two decimals are for reading, not for storing: 0.004 prints as 0.00. snprintf cuts off text
    // that does not fit buf.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
    return buf;
}

std::string ToString(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

}  // namespace engine
