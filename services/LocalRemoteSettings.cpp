/*
 * Serves tunable numbers from a JSON file through three maps: the caller's defaults, the values
 * last fetched and the values in force. SetDefaults has to come before Fetch, because a fetch
 * takes just the keys that are defaults at the moment it is called. Fetch fills the second map,
 * Activate copies it into the third, and the getters look in the third before falling back to the
 * defaults. Answers travel through ServiceClock and arrive later on the main thread.
 */
#include "services/LocalRemoteSettings.h"

#include "services/ServiceClock.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

namespace Nimbrel::Services {

const char* ToString(DependencyStatus s) {
    switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    default: return "UnavailableOther";
    }
}

// There is no work to do, so the answer is the same each time but still takes the clock's usual
// delivery. `done` must hold a function, as it is called without a check.
void LocalRemoteSettings::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    ServiceClock::Get().Submit(nullptr, [cb = std::move(done)] { cb(DependencyStatus::Available); });
}

bool LocalRemoteSettings::ParseValues(const std::string& text, const std::string& file,
                                      const std::map<std::string, double>& known, std::map<std::string, double>& values,
                                      std::vector<std::string>& problems) {
    // The false turns exceptions off: malformed text gives a discarded value, which the next test
    // catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problems.push_back("remote settings " + file + " is not a JSON object");
        return false;
    }
    for (auto& [key, value] : doc.items()) {
        if (!known.count(key)) continue; // unknown keys are not ours
        // The type test comes first because get<double> throws on a string. Both ends of the range
        // pass, so 0 and 1000000 are taken and -1 is not. A refused value costs its own key and
        // the result is still true.
        if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1e6) {
            problems.push_back("remote settings " + file + ": \"" + key + "\" must be a non-negative number; ignored");
            continue;
        }
        values[key] = value.get<double>();
    }
    return true;
}

void LocalRemoteSettings::SetDefaults(const std::map<std::string, double>& defaults, std::function<void()> done) {
    defaults_ = defaults;
    ServiceClock::Get().Submit(nullptr, std::move(done));
}

void LocalRemoteSettings::Fetch(std::chrono::seconds, std::function<void(const FetchTask&)> done) {
    struct Result {
        bool ok = false;
        std::map<std::string, double> values;
        std::vector<std::string> problems;
    };
    auto result = std::make_shared<Result>();
    std::string file = (std::filesystem::path(engine::Resources::Root()) / (asset_ + ".json")).string();
    // Copied so that a later SetDefaults cannot change the map while the worker reads it.
    std::map<std::string, double> known = defaults_;
    // The worker reads and checks the file; only the continuation touches this object.
    ServiceClock::Get().Submit(
        [file, known, result] {
            std::ifstream in(file);
            if (!in) {
                result->problems.push_back("remote settings " + file + " not found");
                return;
            }
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            result->ok = ParseValues(text, file, known, result->values, result->problems);
        },
        [this, result, cb = std::move(done)] {
            // This runs with `this` captured, so the object has to outlive the pending answer.
            for (const auto& p : result->problems) engine::Log::Error("{}", p);
            FetchTask task;
            if (result->ok) {
                // The whole map is replaced: a key that left the file falls back to its default
                // after the next Activate. A failed fetch keeps the earlier values and time.
                fetched_ = result->values;
                info_.lastFetchStatus = LastFetchStatus::Success;
                info_.fetchTime = std::chrono::system_clock::now();
                task.completed = true;
            } else {
                info_.lastFetchStatus = LastFetchStatus::Failure;
                info_.lastFetchFailureReason = FetchFailureReason::Error;
                task.faulted = true;
            }
            if (cb) cb(task);
        });
}

void LocalRemoteSettings::Activate(std::function<void(bool)> done) {
    // Takes effect at once, before the callback. With nothing fetched yet the map is empty and the
    // defaults answer.
    active_ = fetched_;
    ServiceClock::Get().Submit(nullptr, [cb = std::move(done)] {
        if (cb) cb(true);
    });
}

double LocalRemoteSettings::GetNumber(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return 0.0;
}

long long LocalRemoteSettings::GetInteger(const std::string& key) const {
    // The cast drops the fraction: 2.9 gives 2.
    return static_cast<long long>(GetNumber(key));
}

} // namespace Nimbrel::Services
