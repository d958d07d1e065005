/*
 * Stores a run as text with one JSON object per line: a header, then lines for input, clock,
 * screen size and checks, and last an end line. HeaderLine and EventLine write what ParseHeader
 * and ParseEvent read back, so key names and ranges must change on both sides together. Read
 * accepts a file only when every line is well formed, frames never go backwards and the end line
 * is there. SnapshotPrefs and RestorePrefs carry the saved state through the header, and the two
 * digests condense state into values that can be compared.
 */
#include "app/ReplayFile.h"

#include "app/BuildInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

using nlohmann::json;

namespace {
// Larger than any real recording (about 3 kB a second of play): a bigger file is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 512u * 1024u * 1024u;

// The base of the field readers: a missing key, a wrong type or a value outside lo..hi gives false
// and leaves `out` untouched. A number written with a fraction, such as 3.0, is not an integer
// here.
bool Int(const json& j, const char* key, long long lo, long long hi, long long& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const long long v = it->get<long long>();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}
// The cast is not checked, so the caller's range must fit T, as 0 to 255 does for an 8-bit field.
template <typename T> bool IntAs(const json& j, const char* key, long long lo, long long hi, T& out) {
    long long v = 0;
    if (!Int(j, key, lo, hi, v)) return false;
    out = static_cast<T>(v);
    return true;
}
bool Float(const json& j, const char* key, double lo, double hi, float& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    // Written as a negated "inside" test so that NaN, for which every comparison is false, is
    // refused too.
    if (!(v >= lo && v <= hi)) return false;
    out = static_cast<float>(v);
    return true;
}
// Only true and false pass; 0 and 1 are refused.
bool Flag(const json& j, const char* key, bool& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}
bool Text(const json& j, const char* key, std::string& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Used by both EventLine and ParseEvent, so the window events written and those accepted stay the
// same set.
bool ReplayedWindowEvent(uint8_t w) {
    return w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_MINIMIZED ||
           w == SDL_WINDOWEVENT_RESTORED;
}

// Goes from the most general question to the most detailed, so a file from another format or
// version gets that reason instead of "damaged". On failure `h` may be partly filled.
bool ParseHeader(const json& j, ReplayFile::Header& h, std::string& error) {
    long long format = 0;
    if (!Int(j, "nimbrel-replay", 1, std::numeric_limits<int>::max(), format)) {
        error = "not a replay recorded by nimbrel";
        return false;
    }
    if (format != ReplayFile::kFormat) {
        error = "recorded in replay format " + std::to_string(format) + "; this build reads format " +
                std::to_string(ReplayFile::kFormat);
        return false;
    }
    if (!Text(j, "version", h.version) || !Text(j, "commit", h.commit)) {
        error = "the header names no version";
        return false;
    }
    // The versions must be equal as text. The commit is read but not compared.
    if (h.version != BuildInfo::Version()) {
        error = "recorded by nimbrel " + h.version + "; this is nimbrel " + BuildInfo::Version() +
                ", which plays a different game";
        return false;
    }
    const auto seed = j.find("seed");
    // Read apart from Int, which goes through a signed type: a seed such as 18446744073709551615
    // does not fit in a long long.
    bool ok = seed != j.end() && seed->is_number_unsigned();
    if (ok) h.seed = seed->get<uint64_t>();
    // The && chain stops at the first bad field, and `ok` stays false from then on.
    ok = ok && Flag(j, "windowed", h.windowed) && IntAs(j, "width", 64, 16384, h.width) &&
         IntAs(j, "height", 64, 16384, h.height) && Text(j, "scene", h.scene) &&
         IntAs(j, "autoplay", 0, 1000000, h.autoplay) && Flag(j, "overlayAds", h.overlayAds);
    const auto prefs = j.find("prefs");
    ok = ok && prefs != j.end() && prefs->is_array();
    if (ok) {
        // Each entry must be [key, type name, value] with a value that suits its type.
        // RestorePrefs reads the entries without checks of its own and relies on this loop.
        for (const json& e : *prefs) {
            const bool entry = e.is_array() && e.size() == 3 && e[0].is_string() && e[1].is_string() &&
                               ((e[1] == "int" && e[2].is_number_integer()) || (e[1] == "float" && e[2].is_number()) ||
                                (e[1] == "string" && e[2].is_string()));
            if (!entry) {
                ok = false;
                break;
            }
        }
        if (ok) h.prefs = *prefs;
    }
    if (!ok) error = "the header is damaged";
    return ok;
}
} // namespace

bool ReplayFile::Read(const std::string& path, ReplayFile& out, std::string& error) {
    // Clears what an earlier read left behind. After a failure `out` may hold the lines read so
    // far, so use it only when the result is true.
    out = ReplayFile{};
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    // `ec` is tested before `size` is used, since the size means nothing when the query failed.
    if (ec || !in) {
        error = "cannot be read";
        return false;
    }
    if (size == 0 || size > kMaxFileBytes) {
        error = size == 0 ? "is empty" : "is too large to be a replay";
        return false;
    }
    std::string line;
    int lineNo = 0;
    // The lower bound for the next frame number. Frames 10, 10, 12 are fine, since several lines
    // may share a frame; an 11 after them is damaged.
    int lastFrame = 0;
    bool ended = false;
    while (std::getline(in, line)) {
        ++lineNo;
        // Blank lines are skipped but still counted, so the number in an error matches the one in
        // a text editor.
        if (line.empty()) continue;
        // With exceptions turned off, broken JSON comes back as a discarded value, which the
        // is_object tests below refuse.
        const json j = json::parse(line, nullptr, false);
        if (lineNo == 1) {
            if (!j.is_object()) {
                error = "not a replay recorded by nimbrel";
                return false;
            }
            if (!ParseHeader(j, out.header, error)) return false;
            continue;
        }
        const auto damaged = [&] {
            error = "line " + std::to_string(lineNo) + " is damaged";
            return false;
        };
        // Nothing but blank lines may follow the end line.
        if (ended || !j.is_object()) return damaged();
        int frame = 0;
        // Looked for before "f", because an end line carries its frame under "end" and has no "f".
        if (j.contains("end")) {
            if (!IntAs(j, "end", lastFrame, std::numeric_limits<int>::max(), out.endFrame)) return damaged();
            // A crash ends the file with a short line such as {"end":120,"crash":true}, without
            // digests, so those are demanded only when "crash" is absent.
            if (j.contains("crash")) {
                if (!Flag(j, "crash", out.crashed)) return damaged();
            } else {
                const auto digest = j.find("check");
                if (!Text(j, "prefs", out.endPrefs) || digest == j.end() || !digest->is_number_unsigned())
                    return damaged();
                out.endDigest = digest->get<uint64_t>();
            }
            ended = true;
            continue;
        }
        if (!IntAs(j, "f", lastFrame, std::numeric_limits<int>::max(), frame)) return damaged();
        lastFrame = frame;
        // The kind of line is told by which key it holds, and the first match wins. A new kind
        // needs a key that the earlier ones do not use.
        if (j.contains("e")) {
            Event e{frame, {}};
            if (!ParseEvent(j, e.event)) return damaged();
            out.events.push_back(e);
        } else if (j.contains("dt")) {
            Clock c{frame, 0.0f, 0.0};
            float real = 0.0f;
            if (!Float(j, "dt", 0.0, 3600.0, c.unscaledDelta) || !Float(j, "rt", 0.0, 1e9, real)) return damaged();
            c.realtime = real;
            out.clock.push_back(c);
        } else if (j.contains("screen")) {
            // Only the presence of "screen" matters; the size comes from "w" and "h".
            Screen s{frame, 0, 0};
            if (!IntAs(j, "w", 64, 16384, s.width) || !IntAs(j, "h", 64, 16384, s.height)) return damaged();
            out.screens.push_back(s);
        } else if (j.contains("check")) {
            const auto d = j.find("check");
            if (!d->is_number_unsigned()) return damaged();
            out.checks.push_back({frame, d->get<uint64_t>()});
        } else {
            // An unknown kind is an error, not skipped: playing on without it could make the run
            // drift from the recording.
            return damaged();
        }
    }
    // Reached when the size check passed but no line could be read.
    if (lineNo == 0) {
        error = "is empty";
        return false;
    }
    // If the last line read was for frame 300 and no end line follows, the message says the file
    // was cut short after frame 300.
    if (!ended) {
        error = "was cut short after frame " + std::to_string(lastFrame) + " (it has no end line)";
        return false;
    }
    return true;
}

// Keys must match those ParseHeader looks up; their order in the line does not matter. `dump`
// without an indent escapes newlines inside strings, so the header stays on one line.
std::string ReplayFile::HeaderLine(const Header& h) {
    const json j = {{"nimbrel-replay", kFormat}, {"version", h.version},       {"commit", h.commit},
                    {"seed", h.seed},            {"windowed", h.windowed},     {"width", h.width},
                    {"height", h.height},        {"scene", h.scene},           {"autoplay", h.autoplay},
                    {"overlayAds", h.overlayAds}, {"prefs", h.prefs}};
    return j.dump() + "\n";
}

// Returns a full line with its newline, or an empty string for an event that is not recorded, so
// the caller can tell there is nothing to write.
std::string ReplayFile::EventLine(int frame, const SDL_Event& e) {
    json j = {{"f", frame}};
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        j["e"] = "key";
        j["down"] = e.type == SDL_KEYDOWN;
        // Of the key itself only the symbol and the repeat count are kept. Code that must behave
        // the same in a replay cannot depend on the scancode or the modifiers in the event.
        j["sym"] = e.key.keysym.sym;
        j["rep"] = e.key.repeat;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        j["e"] = "button";
        j["down"] = e.type == SDL_MOUSEBUTTONDOWN;
        j["b"] = e.button.button;
        j["x"] = e.button.x;
        j["y"] = e.button.y;
        // SDL marks mouse events made from touches with this id. Only that distinction is kept: in
        // a replay every real mouse has id 0.
        j["touch"] = e.button.which == SDL_TOUCH_MOUSEID;
        break;
    case SDL_MOUSEMOTION:
        j["e"] = "motion";
        j["x"] = e.motion.x;
        j["y"] = e.motion.y;
        j["touch"] = e.motion.which == SDL_TOUCH_MOUSEID;
        break;
    case SDL_MOUSEWHEEL:
        j["e"] = "wheel";
        // The precise amounts are stored and ParseEvent fills only those, so wheel handling has to
        // read preciseX and preciseY, not the whole-number x and y.
        j["x"] = e.wheel.preciseX;
        j["y"] = e.wheel.preciseY;
        j["flip"] = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
        j["touch"] = e.wheel.which == SDL_TOUCH_MOUSEID;
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        j["e"] = "finger";
        j["phase"] = e.type == SDL_FINGERDOWN ? "down" : e.type == SDL_FINGERUP ? "up" : "move";
        j["id"] = static_cast<int64_t>(e.tfinger.fingerId);
        j["x"] = e.tfinger.x;
        j["y"] = e.tfinger.y;
        j["p"] = e.tfinger.pressure;
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        j["e"] = "pad";
        j["down"] = e.type == SDL_CONTROLLERBUTTONDOWN;
        j["b"] = e.cbutton.button;
        break;
    case SDL_CONTROLLERAXISMOTION:
        j["e"] = "axis";
        j["a"] = e.caxis.axis;
        j["v"] = e.caxis.value;
        break;
    case SDL_WINDOWEVENT:
        // Other window events, such as moves and resizes, are left out of the event lines.
        if (!ReplayedWindowEvent(e.window.event)) return {};
        j["e"] = "window";
        j["w"] = e.window.event;
        break;
    default: return {};
    }
    return j.dump() + "\n";
}

// The reverse of EventLine, with each value checked against the range of its field. On false `e`
// may be half filled and must be dropped, as Read does.
bool ReplayFile::ParseEvent(const json& j, SDL_Event& e) {
    e = SDL_Event{};
    std::string kind;
    if (!Text(j, "e", kind)) return false;
    bool down = false, touch = false;
    if (kind == "key") {
        if (!Flag(j, "down", down) || !IntAs(j, "sym", INT32_MIN, INT32_MAX, e.key.keysym.sym) ||
            !IntAs(j, "rep", 0, 255, e.key.repeat))
            return false;
        // The single "down" flag sets both the type and the state, so the two cannot disagree.
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        return true;
    }
    if (kind == "button" || kind == "motion") {
        // Read into locals first because SDL_Event is a union, and the button and motion
        // structures keep x and y in different places.
        int x = 0, y = 0;
        if (!IntAs(j, "x", -1000000, 1000000, x) || !IntAs(j, "y", -1000000, 1000000, y) || !Flag(j, "touch", touch))
            return false;
        const Uint32 which = touch ? SDL_TOUCH_MOUSEID : 0;
        if (kind == "motion") {
            e.type = SDL_MOUSEMOTION;
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
            return true;
        }
        // Button numbers start at 1 in SDL, so 0 is refused.
        if (!Flag(j, "down", down) || !IntAs(j, "b", 1, 255, e.button.button)) return false;
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return true;
    }
    if (kind == "wheel") {
        bool flip = false;
        if (!Float(j, "x", -1e6, 1e6, e.wheel.preciseX) || !Float(j, "y", -1e6, 1e6, e.wheel.preciseY) ||
            !Flag(j, "flip", flip) || !Flag(j, "touch", touch))
            return false;
        e.type = SDL_MOUSEWHEEL;
        e.wheel.direction = flip ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        e.wheel.which = touch ? SDL_TOUCH_MOUSEID : 0;
        return true;
    }
    if (kind == "finger") {
        std::string phase;
        long long id = 0;
        // SDL gives touch positions and pressure as fractions from 0 to 1. The id may be any
        // signed 64-bit value, so its range shuts nothing out.
        if (!Text(j, "phase", phase) || !Int(j, "id", INT64_MIN, INT64_MAX, id) || !Float(j, "x", 0.0, 1.0, e.tfinger.x) ||
            !Float(j, "y", 0.0, 1.0, e.tfinger.y) || !Float(j, "p", 0.0, 1.0, e.tfinger.pressure))
            return false;
        if (phase == "down") e.type = SDL_FINGERDOWN;
        else if (phase == "move") e.type = SDL_FINGERMOTION;
        else if (phase == "up") e.type = SDL_FINGERUP;
        else return false;
        e.tfinger.fingerId = id;
        return true;
    }
    if (kind == "pad") {
        // Stopping at MAX - 1 keeps the number within SDL's list of buttons, where MAX itself is
        // only the count. The axis check below does the same.
        if (!Flag(j, "down", down) || !IntAs(j, "b", 0, SDL_CONTROLLER_BUTTON_MAX - 1, e.cbutton.button)) return false;
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return true;
    }
    if (kind == "axis") {
        if (!IntAs(j, "a", 0, SDL_CONTROLLER_AXIS_MAX - 1, e.caxis.axis) || !IntAs(j, "v", -32768, 32767, e.caxis.value))
            return false;
        e.type = SDL_CONTROLLERAXISMOTION;
        return true;
    }
    if (kind == "window") {
        // The range test makes the number fit its 8-bit field; the second test then refuses window
        // events that EventLine would not have written.
        if (!IntAs(j, "w", 0, 255, e.window.event) || !ReplayedWindowEvent(e.window.event)) return false;
        e.type = SDL_WINDOWEVENT;
        return true;
    }
    return false;
}

json ReplayFile::SnapshotPrefs() {
    using engine::Prefs;
    // Made an array from the start, so an empty store gives [] and not null, which ParseHeader
    // would refuse.
    json entries = json::array();
    Prefs::ForEach([&](const std::string& key, Prefs::Type type) {
        switch (type) {
        // Three values in braces become a JSON array, for example
        // ["current_level_display","int",4]. The type name is stored because the number alone
        // would not show whether it was an int or a float.
        case Prefs::Type::Int: entries.push_back({key, "int", Prefs::GetInt(key)}); break;
        case Prefs::Type::Float: entries.push_back({key, "float", Prefs::GetFloat(key)}); break;
        case Prefs::Type::String: entries.push_back({key, "string", Prefs::GetString(key)}); break;
        }
    });
    return entries;
}

// Expects entries in the shape SnapshotPrefs makes and ParseHeader has checked; other shapes would
// make the JSON calls throw.
void ReplayFile::RestorePrefs(const json& entries) {
    using engine::Prefs;
    // Removes everything first, so keys absent from the recording do not linger and affect the
    // run. What the open store held is lost.
    Prefs::DeleteAll();
    for (const json& e : entries) {
        const std::string key = e[0].get<std::string>();
        if (e[1] == "int") Prefs::SetInt(key, e[2].get<int>());
        else if (e[1] == "float") Prefs::SetFloat(key, e[2].get<float>());
        else Prefs::SetString(key, e[2].get<std::string>());
    }
}

std::string ReplayFile::PrefsDigest() {
    // FNV-1a over the snapshot's text: ForEach walks keys in order, so equal stores hash equal.
    const std::string text = SnapshotPrefs().dump();
    uint64_t h = 1469598103934665603ull;
    // The bytes are taken as unsigned, so characters above 127 mix in the same way whether char is
    // signed or not. The product wraps at 64 bits by design of the hash.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    // 16 hex digits and the closing zero. Padding keeps the length fixed: 0xab gives
    // "00000000000000ab".
    char buf[17];
    std::snprintf(buf, sizeof(buf), "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

uint64_t ReplayFile::SimulationDigest() {
    uint64_t h = engine::Random::StateDigest();
    // The frame number is moved to the top 24 bits, so it repeats after 16777216 frames.
    // Multiplying the object count by a large odd number spreads small counts over all the bits,
    // and two different counts never give the same product. Equal digests are a strong sign of
    // equal state, not a proof.
    h ^= (static_cast<uint64_t>(engine::Time::frameCount()) << 40) ^ (engine::ObjectRegistry::LiveCount() * 0x9E3779B97F4A7C15ull);
    return h;
}
