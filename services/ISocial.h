#pragma once
#include <functional>
#include <string>

namespace Nimbrel::Services {

/// The social-platform SDK.
class ISocial {
public:
    virtual ~ISocial() = default;
    virtual bool isInitialized() const = 0;
    /// `onInit` after initialisation; `onHide(isGameShown)` when the SDK's own interface covers or
    /// uncovers the game. Both run on the main thread (a provider marshals them there).
    virtual void Init(std::function<void()> onInit, std::function<void(bool)> onHide) = 0;
    virtual void ActivateApp() = 0;
};

/// The attribution SDK.
class IAttribution {
public:
    virtual ~IAttribution() = default;
    enum class Environment { Production, Sandbox };
    /// Token: 12 characters of [a-z0-9]; a malformed one is refused with an error.
    virtual bool Start(const std::string& appToken, Environment env, const std::string& logLevel,
                       bool sendInBackground) = 0;
};

} // namespace Nimbrel::Services
