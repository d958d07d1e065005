/*
 * Holds one client of each SDK service for the whole process and builds the local one when it is
 * first asked for. A setter puts another implementation in the slot, and the accessor then returns
 * that one. Replacing or resetting a slot destroys the client in it, so references taken earlier
 * must not be used afterwards. The slots have no lock.
 */
#include "services/Sdk.h"

#include "services/LocalAdMediation.h"
#include "services/LocalAnalytics.h"
#include "services/LocalAppOpenService.h"
#include "services/LocalRemoteSettings.h"
#include "services/LocalSocial.h"
#include "services/ServiceSettings.h"

#include "engine/platform/DataPaths.h"

namespace Nimbrel::Services {

namespace {
// Owns the clients; a null slot means its local client is still to be built.
struct Providers {
    std::unique_ptr<IAdMediation> mediation;
    std::unique_ptr<IAppOpenService> appOpen;
    std::unique_ptr<IAnalytics> analytics;
    std::unique_ptr<IRemoteSettings> remote;
    std::unique_ptr<ISocial> social;
    std::unique_ptr<IAttribution> attribution;
} P;
} // namespace

IAdMediation& Sdk::Mediation() {
    if (!P.mediation) P.mediation = std::make_unique<LocalAdMediation>();
    return *P.mediation;
}
IAppOpenService& Sdk::AppOpen() {
    if (!P.appOpen) P.appOpen = std::make_unique<LocalAppOpenService>();
    return *P.appOpen;
}
IAnalytics& Sdk::Analytics() {
    if (!P.analytics) P.analytics = std::make_unique<LocalAnalytics>(engine::DataPaths::UserDataDir() + "/analytics.jsonl");
    return *P.analytics;
}
IRemoteSettings& Sdk::RemoteSettings() {
    // The asset name is read when the client is built, so a later ServiceSettings::Reload does not
    // reach an existing client.
    if (!P.remote) P.remote = std::make_unique<LocalRemoteSettings>(ServiceSettings::Get().remoteSettingsAsset);
    return *P.remote;
}
ISocial& Sdk::Social() {
    if (!P.social) P.social = std::make_unique<LocalSocial>();
    return *P.social;
}
IAttribution& Sdk::Attribution() {
    if (!P.attribution) P.attribution = std::make_unique<LocalAttribution>();
    return *P.attribution;
}

// Passing null empties the slot, and the next Mediation() builds a local client again.
void Sdk::SetMediation(std::unique_ptr<IAdMediation> p) { P.mediation = std::move(p); }
void Sdk::SetAppOpen(std::unique_ptr<IAppOpenService> p) { P.appOpen = std::move(p); }
void Sdk::SetAnalytics(std::unique_ptr<IAnalytics> p) { P.analytics = std::move(p); }
void Sdk::SetRemoteSettings(std::unique_ptr<IRemoteSettings> p) { P.remote = std::move(p); }
void Sdk::SetSocial(std::unique_ptr<ISocial> p) { P.social = std::move(p); }
void Sdk::SetAttribution(std::unique_ptr<IAttribution> p) { P.attribution = std::move(p); }
void Sdk::Reset() { P = Providers{}; }

} // namespace Nimbrel::Services
