/*
 * Moves the camera to a station in half a second.
 */
#include "battle/camera/CameraLevelUp.h"

#include "engine/tween/Tweening.h"

using namespace engine;

void CameraLevelUp::MoveTo(const Vec3& station) {
    // Stops a glide still under way, so two tweens do not pull the transform to different
    // stations.
    Tweens::Kill(transform());
    DOMove(transform(), station, 0.5f);
}
