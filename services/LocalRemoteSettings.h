#pragma once
#include "services/IRemoteSettings.h"

#include <mutex>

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

private:
    std::string asset_;
    std::map<std::string, double> defaults_;
    std::map<std::string, double> fetched_;
    std::map<std::string, double> active_;
    ConfigInfo info_;
};

} // namespace Nimbrel::Services
