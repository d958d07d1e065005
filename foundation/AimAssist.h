#pragma once

/// The aim-assist choice: on (the default) bends a dash aimed with the keys or a gamepad towards
/// an enemy just off its line. Touch and mouse aim are never bent.
class AimAssist {
public:
    static constexpr const char* kKey = "aim_assist";
    /// Half-angle of the cone searched around the aim, degrees.
    static constexpr float kConeDegrees = 15.0f;

    static bool IsOn();
    static void SetIsOn(bool on);
};
