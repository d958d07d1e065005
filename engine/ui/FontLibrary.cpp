/*
 * Picks and owns the two faces the UI draws with, all in one static state. Init tries the
 * override, then the environment variable, then a directory search, and lets either face stand in
 * for the other when only one is found. The remaining calls forward to whichever faces exist, so
 * before a successful Init they do nothing and Get returns null.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace engine {

namespace {

const char* kSystemDirs[] = {
    "/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/",
    "/usr/share/fonts/truetype/", "/usr/local/share/fonts/", "/system/fonts/",
};
const char* kBold[] = {"DejaVuSans-Bold.ttf", "Roboto-Bold.ttf", "DroidSans-Bold.ttf"};
const char* kRegular[] = {"DejaVuSans.ttf", "Roboto-Regular.ttf", "DroidSans.ttf"};

struct State {
    std::string override;
    std::vector<std::string> dirs;
    std::vector<std::string> tried;
    std::unique_ptr<Font> bold, regular;
    bool ttf = false;
} S;

// Notes the path before testing it, so the failure message in Init lists missing files as well as
// unreadable ones. A missing file is passed over silently, since most candidates are expected to
// be absent; only a file that exists but does not load earns a warning.
std::unique_ptr<Font> Open(const std::string& path) {
    S.tried.push_back(path);
    // The error_code overload keeps an unreadable path from throwing; it simply counts as no file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    auto f = std::make_unique<Font>(path);
    if (!f->ok()) {
        Log::Warning("ui: {} is not a font SDL_ttf can read: {}", path, TTF_GetError());
        return nullptr;
    }
    return f;
}

// Directories are the outer loop, so any listed name in an earlier directory beats a preferred
// name in a later one. Bold and regular are searched separately and may therefore come from
// different families.
template <size_t N> std::unique_ptr<Font> Search(const char* const (&names)[N]) {
    std::vector<std::string> dirs = S.dirs;
    if (dirs.empty()) dirs.assign(std::begin(kSystemDirs), std::end(kSystemDirs));
    for (std::string dir : dirs) {
        if (!dir.empty() && dir.back() != '/') dir += '/';
        for (const char* name : names)
            if (auto f = Open(dir + name)) return f;
    }
    return nullptr;
}

} // namespace

void FontLibrary::SetOverride(std::string path) { S.override = std::move(path); }
void FontLibrary::SetSearchDirectories(std::vector<std::string> dirs) { S.dirs = std::move(dirs); }

// Once a bold face is loaded further calls return at once, so a changed override or directory list
// takes effect only after Shutdown. A failed call may be repeated: SDL_ttf stays started and the
// list of tried paths begins afresh.
bool FontLibrary::Init() {
    if (S.bold) return true;
    if (!S.ttf) {
        if (TTF_Init() != 0) {
            Log::Error("ui: SDL_ttf could not start: {}", TTF_GetError());
            return false;
        }
        S.ttf = true;
    }
    S.tried.clear();
    std::string chosen = S.override;
    if (chosen.empty())
        if (const char* env = std::getenv("NIMBREL_FONT")) chosen = env;
    if (!chosen.empty()) {
        S.bold = Open(chosen);
        if (S.bold) {
            // A second Font on the same file, because each face has its own owner, metrics and
            // atlases.
            S.regular = std::make_unique<Font>(chosen);
        } else {
            Log::Warning("ui: the font {} named by NIMBREL_FONT cannot be used; looking for a system font", chosen);
        }
    }
    if (!S.bold) {
        S.bold = Search(kBold);
        S.regular = Search(kRegular);
    }
    if (!S.bold && S.regular) S.bold = std::make_unique<Font>(S.regular->path());
    if (!S.bold) {
        std::string list;
        for (const auto& p : S.tried) list += "\n  " + p;
        Log::Error("ui: no font found (install fonts-dejavu-core or set NIMBREL_FONT); tried:{}", list);
        return false;
    }
    if (!S.regular) S.regular = std::make_unique<Font>(S.bold->path());
    Log::Info("ui: fonts {} and {}", S.bold->path(), S.regular->path());
    return true;
}

// The fonts must close before TTF_Quit, which ends the library they belong to. The override and
// the directories are kept for the next Init.
void FontLibrary::Shutdown() {
    S.bold.reset();
    S.regular.reset();
    if (S.ttf) TTF_Quit();
    S.ttf = false;
}

bool FontLibrary::ready() { return S.bold != nullptr; }

Font* FontLibrary::Get(FontStyle style) { return style == FontStyle::Bold ? S.bold.get() : S.regular.get(); }

const std::vector<std::string>& FontLibrary::triedPaths() { return S.tried; }

void FontLibrary::ReleaseTextures() {
    if (S.bold) S.bold->ReleaseTextures();
    if (S.regular) S.regular->ReleaseTextures();
}

void FontLibrary::Upload() {
    if (S.bold) S.bold->Upload();
    if (S.regular) S.regular->Upload();
}

} // namespace engine
