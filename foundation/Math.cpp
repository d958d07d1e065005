/*
 * Wraps the engine's random ranges and the standard math functions, and adds angle, ordinal and
 * triangular-number helpers. The chance functions all draw through the Random overloads here, so
 * each call advances the same generator.
 */
#include "foundation/Math.h"

#include <cmath>

namespace Nimbrel {

float Math::Random(float min, float max) { return engine::Random::Range(min, max); }
double Math::Random(double min, double max) {
    return static_cast<double>(engine::Random::Range(static_cast<float>(min), static_cast<float>(max)));
}
// The engine's integer range leaves out its upper end, hence the + 1; max must be below INT_MAX.
int Math::Random(int min, int max) { return engine::Random::Range(min, max + 1); }
int Math::Random(int min, int max, int step) {
    if (step == 0) return 0;
    // Integer division truncates, so 15, 50, 10 draws from 1 to 4 and yields 10, 20, 30 or 40.
    return step * engine::Random::Range(min / step, max / step);
}
double Math::Random(double min, double max, double step) { return step * Random(min / step, max / step); }
float Math::Random(float min, float max, float step) { return step * Random(min / step, max / step); }

// With 30, the draws 1 to 30 out of 100 succeed; 0 never does and 100 always does.
bool Math::Probably(int percent) { return percent >= Random(1, 100); }
bool Math::Probably() { return Random(1, 100) <= 50; }
// The draw starts just above zero so that 0 percent can never succeed.
bool Math::Probably(double percent) { return percent >= Random(0.001, 100.0); }
int Math::Chance(double percent) { return percent >= Random(0.001, 100.0) ? 1 : -1; }

float Math::Abs(float v) { return std::fabs(v); }
double Math::Abs(double v) { return std::fabs(static_cast<float>(v)); }
float Math::Cos(float v) { return std::cos(v); }
float Math::Sin(float v) { return std::sin(v); }
float Math::Atan2(float x, float y) { return std::atan2(x, y); }
float Math::Pow(float value, float pow) { return std::pow(value, pow); }
float Math::Lerp(float min, float max, float value) {
    value = value < 0 ? 0 : (value > 1 ? 1 : value);
    return min + (max - min) * value;
}
float Math::Floor(float v) { return std::floor(v); }
double Math::Round(double v) { return std::nearbyint(v); }

float Math::WrapAngle(float angle) {
    angle = std::fmod(angle, 360.0f);
    if (angle > 180.0f) return angle - 360.0f;
    return angle;
}

// Non-negative angles come back unchanged, even above 360; -90 and -450 both give 270.
float Math::UnwrapAngle(float angle) {
    if (angle >= 0) return angle;
    return 360.0f - std::fmod(-angle, 360.0f);
}

std::string Math::Position(int value) {
    int last = Abs(value) % 10;
    int tens = (Abs(value) / 10) % 10;
    // Tested before the last digit, so 112 gives "th" while 22 gives "nd".
    if (tens == 1) return "th";
    switch (last) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

// Solves n = k(k + 1) / 2 for k, undoing GetTriangle: 10 gives sqrt(20.25) - 0.5 = 4. Values
// between triangular numbers give a fraction.
float Math::InverceTriangle(float n) { return std::sqrt(2.0f * n + 0.25f) - 0.5f; }

} // namespace Nimbrel
