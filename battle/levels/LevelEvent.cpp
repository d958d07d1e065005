/*
 * Sends the start, completion and failure of a level to analytics. All three build the name alike,
 * so events for the same index share one name.
 */
#include "battle/levels/LevelEvent.h"

#include "services/Sdk.h"

#include <string>

using namespace Nimbrel::Services;

void LevelEvent::StartLevel(int level) { Sdk::Analytics().ProgressionEvent(ProgressionStatus::Start, std::to_string(level + 1)); }
void LevelEvent::CompleteLevel(int level) {
    Sdk::Analytics().ProgressionEvent(ProgressionStatus::Complete, std::to_string(level + 1));
}
void LevelEvent::FailLevel(int level) { Sdk::Analytics().ProgressionEvent(ProgressionStatus::Fail, std::to_string(level + 1)); }
