#pragma once
#include <string>

namespace Nimbrel::Services {

/// Identifiers and local-provider behaviour, read once from the asset "Settings/Services".
/// A value that is missing, of the wrong type or out of range is reported with the file and key,
/// and its default stays in force. Nothing read here is ever used to build a path, a command or SQL.
struct ServiceSettings {
    // Mediation: unit ids are 16 lowercase hex characters, keys 86 of [A-Za-z0-9_].
    std::string sdkKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string testSdkKey;
    std::string testBannerAdUnitId;
    std::string testInterstitialAdUnitId;
    std::string testRewardedAdUnitId;
    bool isTestUnit = false;
    // Second advertising service: 38-character unit ids and network labels.
    std::string appOpenAdUnitId;
    std::string secondRewardedAdUnitId;
    std::string appOpenNetwork = "app_open_network";
    std::string secondRewardedNetwork = "second_rewarded_network";
    // Attribution: 12 characters of [a-z0-9].
    std::string attributionToken;
    // Store page of the running application.
    std::string storePageId;
    // Local providers.
    float loadSeconds = 0.5f;     ///< time an advertisement takes to load (windowed runs)
    float fillRate = 1.0f;        ///< share of loads that succeed, 0..1
    float failureRate = 0.0f;     ///< share of shows that fail to display, 0..1
    float videoSeconds = 5.0f;    ///< length of a local video in a window
    float closeEarlyRate = 0.0f;  ///< headless: share of videos closed before the end
    int headlessDelayFrames = 3;  ///< headless: frames between a request and its answer
    std::string remoteSettingsAsset = "Settings/RemoteConfig";

    static const ServiceSettings& Get();
    /// Reads the asset again from the resource cache (tests, after Resources::SetRoot).
    static void Reload();
};

} // namespace Nimbrel::Services
