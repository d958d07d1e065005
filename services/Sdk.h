#pragma once
#include "services/IAdMediation.h"
#include "services/IAnalytics.h"
#include "services/IAppOpenService.h"
#include "services/IRemoteSettings.h"
#include "services/ISocial.h"

#include <memory>

namespace Nimbrel::Services {

/// The SDK clients in use. Local providers by default; tests install their own.
class Sdk {
public:
    static IAdMediation& Mediation();
    static IAppOpenService& AppOpen();
    static IAnalytics& Analytics();
    static IRemoteSettings& RemoteSettings();
    static ISocial& Social();
    static IAttribution& Attribution();

    static void SetMediation(std::unique_ptr<IAdMediation> p);
    static void SetAppOpen(std::unique_ptr<IAppOpenService> p);
    static void SetAnalytics(std::unique_ptr<IAnalytics> p);
    static void SetRemoteSettings(std::unique_ptr<IRemoteSettings> p);
    static void SetSocial(std::unique_ptr<ISocial> p);
    static void SetAttribution(std::unique_ptr<IAttribution> p);
    /// Back to fresh local providers (tests).
    static void Reset();
};

} // namespace Nimbrel::Services
