#pragma once
#include "services/ISocial.h"

namespace Nimbrel::Services {

/// Social and attribution played locally: they initialise and log, nothing more.
class LocalSocial : public ISocial {
public:
    bool isInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInit, std::function<void(bool)> onHide) override;
    void ActivateApp() override;
    std::function<void(bool)> hideHandler; ///< kept so tests can play the SDK covering the game

private:
    bool initialized_ = false;
};

class LocalAttribution : public IAttribution {
public:
    bool Start(const std::string& appToken, Environment env, const std::string& logLevel, bool sendInBackground) override;
    bool started = false;
};

} // namespace Nimbrel::Services
