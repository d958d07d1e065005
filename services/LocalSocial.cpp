/*
 * Plays the social and attribution SDKs locally: the first counts as initialised once the clock
 * delivers its answer, while the second starts at once or refuses a badly formed token.
 */
#include "services/LocalSocial.h"

#include "services/ServiceClock.h"

#include "engine/core/Log.h"

#include <cctype>

namespace Nimbrel::Services {

void LocalSocial::Init(std::function<void()> onInit, std::function<void(bool)> onHide) {
    // Stored before the answer is due, so a hide can be played while initialisation is still
    // pending.
    hideHandler = std::move(onHide);
    ServiceClock::Get().Submit(nullptr, [this, cb = std::move(onInit)] {
        initialized_ = true;
        if (cb) cb();
    });
}

void LocalSocial::ActivateApp() { engine::Log::Info("social: application activated"); }

bool LocalAttribution::Start(const std::string& token, Environment env, const std::string& logLevel, bool background) {
    bool ok = token.size() == 12;
    // isdigit and islower are undefined for negative values, hence the casts to unsigned char.
    for (char c : token) ok = ok && (std::isdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c)));
    if (!ok) {
        engine::Log::Error("attribution: the application token is not 12 lowercase letters and digits; not started");
        return false;
    }
    started = true;
    engine::Log::Info("attribution: started ({}, log level {}, background sending {})",
                      env == Environment::Production ? "production" : "sandbox", logLevel, background ? "on" : "off");
    return true;
}

} // namespace Nimbrel::Services
