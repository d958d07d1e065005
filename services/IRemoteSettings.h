/*
 * Gives access to remotely set numbers through asynchronous steps that each report to a
 * continuation. Init takes them in the order dependencies, defaults, fetch, activate, and reads
 * the numbers after activation.
 */
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace Nimbrel::Services {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Error, Throttled };

struct FetchTask {
    // Init::OnFetched uses these flags for logging only, testing cancelled first, then faulted,
    // then completed; ConfigInfo decides what happens next.
    bool cancelled = false;
    bool faulted = false;
    bool completed = false;
};

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Unknown;
    // Init reads this only when the failure reason is Throttled.
    std::chrono::system_clock::time_point throttledEndTime{};
    std::chrono::system_clock::time_point fetchTime{};
};

/// The remote settings SDK. Continuations run on the main thread.
class IRemoteSettings {
public:
    virtual ~IRemoteSettings() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetDefaults(const std::map<std::string, double>& defaults, std::function<void()> done) = 0;
    virtual void Fetch(std::chrono::seconds cacheExpiration, std::function<void(const FetchTask&)> done) = 0;
    virtual void Activate(std::function<void(bool)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    virtual double GetNumber(const std::string& key) const = 0;
    virtual long long GetInteger(const std::string& key) const = 0;
};

const char* ToString(DependencyStatus s);

} // namespace Nimbrel::Services
