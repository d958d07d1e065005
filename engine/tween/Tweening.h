#pragma once
// Everything game code needs to tween.
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/ComponentShortcuts.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformShortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
