/*
 * Loads service identifiers and local-provider figures from one JSON asset into a single global
 * record. Get reads the asset on first use and returns a reference to that record. Reload puts the
 * defaults back and then lays the accepted values over them, so references already held see the
 * change. Each field is checked by itself through Reader, and one bad entry leaves the others in
 * force. The record has no lock.
 */
#include "services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cctype>
#include <functional>

namespace Nimbrel::Services {

namespace {
ServiceSettings g_settings;
bool g_loaded = false;
constexpr const char* kAsset = "Settings/Services";

// Capitals are refused: "0123456789abcdef" passes, "0123456789ABCDEF" does not.
bool IsHex16(const std::string& s) {
    if (s.size() != 16) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
    return true;
}
bool IsKey86(const std::string& s) {
    if (s.size() != 86) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}
// Checks the length alone; the characters may be anything.
bool Is38(const std::string& s) { return s.size() == 38; }
bool IsToken12(const std::string& s) {
    if (s.size() != 12) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !std::islower(static_cast<unsigned char>(c))) return false;
    return true;
}

// Copies one key at a time from `doc`, which it holds by reference. An absent key leaves the
// default without a log line; an unusable value leaves it with one.
struct Reader {
    const nlohmann::json& doc;
    void Str(const char* key, std::string& out, const std::function<bool(const std::string&)>& valid) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        // An empty `valid` accepts any string. The type is tested first because get<std::string>
        // throws on other kinds.
        if (!it->is_string() || (valid && !valid(it->get<std::string>()))) {
            engine::Log::Error("{}: \"{}\" is not of the expected form; the default stays", kAsset, key);
            return;
        }
        out = it->get<std::string>();
    }
    void Num(const char* key, float& out, float lo, float hi) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        // Compared as double, before the narrowing to float, so 1e300 is refused instead of
        // overflowing. Both limits are allowed values.
        if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
            engine::Log::Error("{}: \"{}\" must be a number from {} to {}; the default {} stays", kAsset, key, lo, hi, out);
            return;
        }
        out = it->get<float>();
    }
    void Int(const char* key, int& out, int lo, int hi) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        // 3.0 is refused, since JSON holds it as a floating number. The comparison uses long long
        // because 3000000000 does not fit an int.
        if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi) {
            engine::Log::Error("{}: \"{}\" must be a whole number from {} to {}; the default {} stays", kAsset, key, lo,
                               hi, out);
            return;
        }
        out = it->get<int>();
    }
    void Bool(const char* key, bool& out) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (!it->is_boolean()) {
            engine::Log::Error("{}: \"{}\" must be true or false; the default stays", kAsset, key);
            return;
        }
        out = it->get<bool>();
    }
};
} // namespace

void ServiceSettings::Reload() {
    g_settings = ServiceSettings{};
    // Set before the read, so that a missing or malformed asset is not tried again by each Get.
    g_loaded = true;
    // The cache is left alone: other records loaded by now are held by pointer for the run.
    const nlohmann::json* doc = engine::Resources::LoadJson(kAsset);
    if (!doc) return;
    if (!doc->is_object()) {
        engine::Log::Error("{}: the settings must be a JSON object; defaults stay", kAsset);
        return;
    }
    Reader r{*doc};
    ServiceSettings& s = g_settings;
    r.Str("sdkKey", s.sdkKey, IsKey86);
    r.Str("bannerAdUnitId", s.bannerAdUnitId, IsHex16);
    r.Str("interstitialAdUnitId", s.interstitialAdUnitId, IsHex16);
    r.Str("rewardedAdUnitId", s.rewardedAdUnitId, IsHex16);
    r.Str("testSdkKey", s.testSdkKey, IsKey86);
    r.Str("testBannerAdUnitId", s.testBannerAdUnitId, IsHex16);
    r.Str("testInterstitialAdUnitId", s.testInterstitialAdUnitId, IsHex16);
    r.Str("testRewardedAdUnitId", s.testRewardedAdUnitId, IsHex16);
    r.Bool("isTestUnit", s.isTestUnit);
    r.Str("appOpenAdUnitId", s.appOpenAdUnitId, Is38);
    r.Str("secondRewardedAdUnitId", s.secondRewardedAdUnitId, Is38);
    r.Str("appOpenNetwork", s.appOpenNetwork, nullptr);
    r.Str("secondRewardedNetwork", s.secondRewardedNetwork, nullptr);
    r.Str("attributionToken", s.attributionToken, IsToken12);
    r.Str("storePageId", s.storePageId, nullptr);
    r.Num("loadSeconds", s.loadSeconds, 0.0f, 60.0f);
    r.Num("fillRate", s.fillRate, 0.0f, 1.0f);
    r.Num("failureRate", s.failureRate, 0.0f, 1.0f);
    r.Num("videoSeconds", s.videoSeconds, 0.0f, 120.0f);
    r.Num("closeEarlyRate", s.closeEarlyRate, 0.0f, 1.0f);
    r.Int("headlessDelayFrames", s.headlessDelayFrames, 1, 600);
    // LocalRemoteSettings joins this name to the resource root, so it must begin with "Settings/"
    // and hold no "..". rfind with position 0 looks at the start alone: "Settings/RemoteConfig"
    // passes, "Other/Settings/x" and "Settings/../x" do not.
    r.Str("remoteSettingsAsset", s.remoteSettingsAsset, [](const std::string& v) {
        return v.rfind("Settings/", 0) == 0 && v.find("..") == std::string::npos;
    });
}

const ServiceSettings& ServiceSettings::Get() {
    if (!g_loaded) Reload();
    return g_settings;
}

} // namespace Nimbrel::Services
