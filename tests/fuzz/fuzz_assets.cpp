// Every authored JSON asset loader on any text: the first byte picks the loader. A loader either
// refuses the document with an exception (Resources logs it with the file) or yields a record whose
// every number is finite and inside the range the game plays with.
#include "tests/fuzz/FuzzCheck.h"

#include "island/CameraSettings.h"
#include "battle/levels/LevelData.h"
#include "battle/match/Slow.h"
#include "battle/fighters/UpgradeTable.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "foundation/SoundTable.h"
#include "persistence/MaterialsData.h"
#include "progression/OutfitCollection.h"
#include "services/LocalRemoteSettings.h"
#include "services/ServiceSettings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
using Nimbrel::Scripts::Application::Data::MaterialsData;
using Nimbrel::Scripts::Application::Data::OutfitCollection;

// Turns one input into one loader run. Loaders 0 to 6 get a parsed JSON value and go through Read,
// which turns an exception into a refusal, so the range checks see accepted records only. Loaders
// 7 and 8 take the raw text, and an exception from them would leave the harness uncaught. Services
// also keeps state from one input to the next: a scratch folder, the resource cache and the loaded
// settings.
bool Finite(float v) { return std::isfinite(v); }
bool Finite(const engine::Vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

// The unqualified call finds the from_json for T by argument-dependent lookup. After a false
// result out may be partly filled, so callers must not check it.
template <typename T> bool Read(const nlohmann::json& doc, T& out) {
    try {
        from_json(doc, out);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void LevelTable(const nlohmann::json& doc) {
    LevelData t;
    if (!Read(doc, t)) return;
    FUZZ_CHECK(t.Length() > 0);
    for (const LevelData::Data& d : t.data) {
        // The limit holds for the five kinds together: a row of zeros fails, and so does one that
        // passes kMaxEnemies only in sum.
        const int total = d.Enemy1 + d.EnemyBomb + d.EnemyMage + d.EnemyShield + d.Boss;
        FUZZ_CHECK(total >= 1 && total <= LevelData::kMaxEnemies);
        FUZZ_CHECK(d.Reward >= 0 && d.FailReward >= 0);
    }
}

void StatTable(const nlohmann::json& doc) {
    UpgradeTable t;
    if (!Read(doc, t)) return;
    FUZZ_CHECK(t.Length() > 0);
    for (const UpgradeTable::Data& d : t.rows()) {
        FUZZ_CHECK(Finite(d.Health) && d.Health > 0 && Finite(d.Attack) && d.Attack >= 0);
        FUZZ_CHECK(Finite(d.Speed) && d.Speed > 0 && Finite(d.Charge) && d.Charge > 0);
        // MinStrength needs no Finite call: NaN fails the comparison with 0, and infinity cannot
        // be at or below a finite MaxStrength.
        FUZZ_CHECK(Finite(d.MaxStrength) && d.MinStrength >= 0 && d.MaxStrength >= d.MinStrength);
        FUZZ_CHECK(d.PriceHealth >= 0 && d.PriceAttack >= 0 && d.PriceSpeed >= 0 && d.PriceCharge >= 0 &&
                   d.PriceStrength >= 0);
        // The result is dropped. Looking up each row's own level is enough to bring out a crash or
        // an exception, which Read no longer catches here.
        t.GetDatByLevel(d.Level);
    }
}

void Camera(const nlohmann::json& doc) {
    CameraSettings s;
    if (!Read(doc, s)) return;
    FUZZ_CHECK(Finite(s.followDistance) && s.followDistance > 0);
    FUZZ_CHECK(Finite(s.followDirection) && Finite(s.previewPosition) && Finite(s.previewRotation));
}

void SlowMotion(const nlohmann::json& doc) {
    SlowProfile p;
    if (!Read(doc, p)) return;
    // The bounds 0 and 1 already reject NaN and both infinities for timeScale, while duration has
    // no upper bound and needs Finite.
    FUZZ_CHECK(Finite(p.duration) && p.duration >= 0 && p.timeScale >= 0 && p.timeScale <= 1);
}

void Outfits(const nlohmann::json& doc) {
    OutfitCollection c;
    if (!Read(doc, c)) return;
    FUZZ_CHECK(!c.outfitDatas.empty());
    // An enum can hold a number that names no enumerator, so the range is tested on the integer.
    for (const auto& o : c.outfitDatas) FUZZ_CHECK(static_cast<int>(o.type) >= 0 && static_cast<int>(o.type) <= 2);
}

void Sounds(const nlohmann::json& doc) {
    Ostra::Common::SoundTable t;
    // Either answer is fine; the table only has to be read without crashing.
    Read(doc, t);
}

void Materials(const nlohmann::json& doc) {
    MaterialsData d;
    if (!Read(doc, d)) return;
    FUZZ_CHECK(d.norrmalEnv && d.transparentEnv);
}

// The services settings are read by asset path: the text becomes that file in a scratch asset folder.
void Services(const std::string& text) {
    // Runs once per process, so all inputs share one folder and one root. If mkdtemp returns null,
    // /tmp itself takes its place.
    static const std::string root = [] {
        char tmpl[] = "/tmp/nimbrel-fuzz-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        const std::string r = dir ? dir : "/tmp";
        std::filesystem::create_directories(r + "/Settings");
        engine::Resources::SetRoot(r);
        return r;
    }();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // Reload. The cache is cleared in between, or the previous input's document could be served
    // again.
    std::ofstream(root + "/Settings/Services.json", std::ios::binary | std::ios::trunc) << text;
    engine::Resources::ClearCache();
    Nimbrel::Services::ServiceSettings::Reload();
    const auto& s = Nimbrel::Services::ServiceSettings::Get();
    FUZZ_CHECK(s.loadSeconds >= 0 && s.loadSeconds <= 60 && s.fillRate >= 0 && s.fillRate <= 1);
    FUZZ_CHECK(s.failureRate >= 0 && s.failureRate <= 1 && s.videoSeconds >= 0 && s.videoSeconds <= 120);
    FUZZ_CHECK(s.closeEarlyRate >= 0 && s.closeEarlyRate <= 1);
    FUZZ_CHECK(s.headlessDelayFrames >= 1 && s.headlessDelayFrames <= 600);
}

void RemoteSettings(const std::string& text) {
    std::map<std::string, double> values;
    std::vector<std::string> problems;
    const std::map<std::string, double> known = {{"interstitialTimer", 30}, {"mediation_rewarded_time", 5}};
    Nimbrel::Services::LocalRemoteSettings::ParseValues(text, "fuzz", known, values, problems);
    for (const auto& [k, v] : values) FUZZ_CHECK(known.count(k) && std::isfinite(v) && v >= 0 && v <= 1e6);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetLevel(engine::LogLevel::Off);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // For example, a first byte of 16 gives 16 % 9 = 7 and runs Services.
    const int loader = data[0] % 9;
    if (loader == 7) return Services(text), 0;
    if (loader == 8) return RemoteSettings(text), 0;
    // With exceptions turned off, malformed text comes back as a discarded value and ends here, so
    // the loaders below see only well-formed JSON.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return 0;
    switch (loader) {
    case 0: LevelTable(doc); break;
    case 1: StatTable(doc); break;
    case 2: Camera(doc); break;
    case 3: SlowMotion(doc); break;
    case 4: Outfits(doc); break;
    case 5: Sounds(doc); break;
    default: Materials(doc); break;
    }
    return 0;
}
