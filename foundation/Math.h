#pragma once
#include "engine/core/Random.h"

#include <string>
#include <vector>

namespace Nimbrel {

/// Numeric helpers of the game, on the run's seeded generator; real forms in single precision.
struct Math {
    static float Random(float min, float max);
    static double Random(double min, double max);
    /// Both ends included.
    static int Random(int min, int max);
    /// step × a whole number from min/step (included) to max/step (excluded); 0 when step is 0.
    static int Random(int min, int max, int step);
    static double Random(double min, double max, double step);
    static float Random(float min, float max, float step);
    /// A value of an enumeration with `count` members, from index `min` to the last.
    template <typename E> static E RandomEnum(int count, int min = 0) { return static_cast<E>(Random(min, count - 1)); }
    static bool Probably(int percent);
    static bool Probably();
    static bool Probably(double percent);
    static int Chance(double percent);

    static int Abs(int v) { return v < 0 ? -v : v; }
    static float Abs(float v);
    static double Abs(double v);
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static double Max(double a, double b) { return static_cast<float>(a > b ? a : b); }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static double Min(double a, double b) { return static_cast<float>(a < b ? a : b); }
    static int Range(int num, int min, int max) { return num < min ? min : (num > max ? max : num); }
    static float Range(float num, float min, float max) { return num < min ? min : (num > max ? max : num); }
    static double Range(double num, double min, double max) { return num < min ? min : (num > max ? max : num); }
    static float Cos(float v);
    static float Sin(float v);
    static float Atan2(float x, float y);
    static float Pow(float value, float pow);
    /// `value` clamped to [0, 1].
    static float Lerp(float min, float max, float value);
    static float Floor(float v);
    static float Rad2Deg(float v) { return v * 57.29578f; }
    static float Deg2Rad(float v) { return v * 0.017453292f; }
    /// Nearest whole number, halves to even.
    static double Round(double v);
    /// Into (-180, 180], keeping the sign of the modulo.
    static float WrapAngle(float angle);
    static float UnwrapAngle(float angle);
    /// English ordinal suffix: 1 "st", 2 "nd", 3 "rd", 11..13 and the rest "th".
    static std::string Position(int value);
    static int GetTriangle(int n) { return n * (n + 1) / 2; }
    static float InverceTriangle(float n);
};

} // namespace Nimbrel

namespace Ostra::Common {

struct Utils {
    /// A uniformly chosen element; the list must not be empty.
    template <typename T> static const T& GetRandom(const std::vector<T>& list) {
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    static bool IsInLayerMask(int layer, int layerMask) { return (layerMask & (1 << layer)) != 0; }
};

} // namespace Ostra::Common
