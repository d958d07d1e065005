/*
 * Turns progression and ad events into one JSON line each and appends them to a file. The event
 * methods build the object, and Write shows the text to the observer at once, then leaves the disk
 * work to ServiceClock.
 */
#include "services/LocalAnalytics.h"

#include "services/ServiceClock.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Nimbrel::Services {

const char* ToString(ProgressionStatus s) {
    switch (s) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    default: return "fail";
    }
}

const char* ToString(AdType t) {
    switch (t) {
    case AdType::Interstitial: return "interstitial";
    case AdType::RewardedVideo: return "rewarded_video";
    default: return "undefined";
    }
}

LocalAnalytics::LocalAnalytics(std::string filePath) : path_(std::move(filePath)) {}

void LocalAnalytics::Initialize() {
    initialized_ = true;
    engine::Log::Info("analytics: events go to {}", path_);
}

void LocalAnalytics::Write(std::string line) {
    // Only a warning: the event is still observed and written.
    if (!initialized_) engine::Log::Warning("analytics: event sent before initialisation");
    if (observer) observer(line);
    // The job owns copies of the path and the line, so it never touches this object from another
    // thread. The observer has to run earlier, since the line is moved away here.
    ServiceClock::Get().Submit(
        [path = path_, line = std::move(line)] {
            std::ofstream out(path, std::ios::app);
            if (out) out << line << '\n';
        },
        nullptr);
}

void LocalAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& name) {
    // The ordered variant keeps insertion order, so "event" comes first in each line; plain json
    // would sort the keys.
    nlohmann::ordered_json j;
    j["event"] = "progression";
    j["status"] = ToString(status);
    j["name"] = name;
    j["frame"] = engine::Time::frameCount();
    Write(j.dump());
}

void LocalAnalytics::AdEvent(AdAction, AdType type, const std::string& network, const std::string& placement) {
    nlohmann::ordered_json j;
    j["event"] = "ad";
    j["action"] = "show";
    j["type"] = ToString(type);
    j["network"] = network;
    j["placement"] = placement;
    j["frame"] = engine::Time::frameCount();
    Write(j.dump());
}

} // namespace Nimbrel::Services
