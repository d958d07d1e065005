#pragma once
#include "services/IRemoteSettings.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Nimbrel::Services {

/// Remote settings served from a JSON asset read on the worker thread. A missing or malformed file
/// is a failed fetch; a value of the wrong type or out of range is reported with the file and key
/// and not taken.
class LocalRemoteSettings : public IRemoteSettings {
public:
    explicit LocalRemoteSettings(std::string assetPath) : asset_(std::move(assetPath)) {}
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(const std::map<std::string, double>& defaults, std::function<void()> done) override;
    void Fetch(std::chrono::seconds cacheExpiration, std::function<void(const FetchTask&)> done) override;
    void Activate(std::function<void(bool)> done) override;
    ConfigInfo Info() const override { return info_; }
    double GetNumber(const std::string& key) const override;
    long long GetInteger(const std::string& key) const override;
    /// Reads the authored values of `text` (the asset "file") for the keys in `known`: each must be a
    /// number from 0 to 1000000, others are reported in `problems`. False when it is no JSON object.
    static bool ParseValues(const std::string& text, const std::string& file, const std::map<std::string, double>& known,
                            std::map<std::string, double>& values, std::vector<std::string>& problems);

private:
    std::string asset_;
    std::map<std::string, double> defaults_;
    std::map<std::string, double> fetched_;
    std::map<std::string, double> active_;
    ConfigInfo info_;
};

} // namespace Nimbrel::Services
