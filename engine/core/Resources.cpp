/*
 * Locates the assets folder, parses the JSON files below it and caches the parsed documents and
 * the typed records made from them. LoadJson checks the path, reads, parses and stores the
 * outcome, even a null one, so a failing asset is reported once until the cache is cleared. The
 * Load template takes its storage from Slot and its document from LoadJson.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Typed records are keyed by path and type, so one document can back several record types.
struct Cache {
    std::string root;
    std::map<std::string, std::unique_ptr<nlohmann::json>> docs; // null entry: missing or malformed
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> typed;
};
Cache& C() {
    static Cache c;
    return c;
}

std::string FindRoot() {
    // An empty variable counts as unset; any other value is taken without checking that the folder
    // exists.
    if (const char* env = std::getenv("NIMBREL_ASSETS"); env && *env) return env;
    char buf[4096];
    // readlink writes no terminator, so one byte of the buffer is held back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n > 0) {
        buf[n] = 0;
        fs::path p = fs::path(buf).parent_path();
#ifdef NIMBREL_INSTALLED_ASSETS
        // An installed binary: prefix/bin/nimbrel reads prefix/share/nimbrel/assets.
        if (std::error_code ec; fs::is_directory(p / NIMBREL_INSTALLED_ASSETS, ec))
            return (p / NIMBREL_INSTALLED_ASSETS).lexically_normal().string();
#endif
        // Looks in the binary's folder and up to four parents. CMakeLists.txt must sit beside
        // assets, so an unrelated assets folder is passed over. A binary in /src/build/bin finds
        // /src/assets at i = 2.
        for (int i = 0; i < 5 && !p.empty(); ++i, p = p.parent_path()) {
            std::error_code ec;
            if (fs::is_directory(p / "assets", ec) && fs::exists(p / "CMakeLists.txt", ec)) return (p / "assets").string();
            if (p == p.parent_path()) break;
        }
    }
#ifdef NIMBREL_SOURCE_ASSETS
    return NIMBREL_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

// Resource paths come from code and data; refuse anything that could leave the assets folder.
bool SafePath(const std::string& path) {
    // Joining an absolute path onto the root would replace the root altogether.
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
    // Compares whole path components, so a name such as "a..b" still passes.
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}
} // namespace

const std::string& Resources::Root() {
    // An empty root means not searched yet; SetRoot("") therefore triggers a new search.
    if (C().root.empty()) {
        C().root = FindRoot();
        Log::Info("assets: {}", C().root);
    }
    return C().root;
}

void Resources::SetRoot(const std::string& root) {
    // Entries read under the old root would otherwise keep answering for the same paths.
    ClearCache();
    C().root = root;
}

const nlohmann::json* Resources::LoadJson(const std::string& path) {
    Cache& c = C();
    auto it = c.docs.find(path);
    // May return null for a path that failed before; the file is not tried again.
    if (it != c.docs.end()) return it->second.get();
    std::unique_ptr<nlohmann::json> doc;
    if (!SafePath(path)) {
        Log::Error("asset path \"{}\" is not a resource path", path);
    } else {
        fs::path file = fs::path(Root()) / (path + ".json");
        std::ifstream in(file);
        if (!in) {
            Log::Warning("asset \"{}\" not found ({})", path, file.string());
        } else {
            try {
                doc = std::make_unique<nlohmann::json>(nlohmann::json::parse(in));
            } catch (const nlohmann::json::parse_error& e) {
                Log::Error("asset \"{}\" is malformed at byte {} of {}: {}", path, e.byte, file.string(), e.what());
            } catch (const nlohmann::json::exception& e) {
                // Well-formed text the parser still refuses, such as a number beyond a double (2e999).
                Log::Error("asset \"{}\" cannot be read from {}: {}", path, file.string(), e.what());
            }
        }
    }
    // Taken before the move; moving the unique_ptr leaves the document at the same address.
    const nlohmann::json* out = doc.get();
    c.docs[path] = std::move(doc);
    return out;
}

std::vector<std::string> Resources::List(const std::string& folder) {
    std::vector<std::string> out;
    if (!SafePath(folder)) return out;
    fs::path base = fs::path(Root()) / folder;
    std::error_code ec;
    if (!fs::is_directory(base, ec)) return out;
    // An iteration error ends the walk, and the paths found so far are returned.
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Relative to the root, not to the folder, so each result can go straight to LoadJson:
        // levels/one.json becomes "levels/one".
        fs::path rel = fs::relative(it->path(), fs::path(Root()));
        out.push_back(rel.replace_extension("").generic_string());
    }
    // Directory order is unspecified; sorting makes LoadAll return records in a repeatable order.
    std::sort(out.begin(), out.end());
    return out;
}

const Prefab* Resources::LoadPrefab(const std::string& path) {
    const Prefab* p = Prefab::Find(path);
    if (!p) Log::Warning("prefab \"{}\" not found", path);
    return p;
}

// Pointers handed out earlier by LoadJson and Load dangle after this call.
void Resources::ClearCache() {
    C().docs.clear();
    C().typed.clear();
}

// Creates an empty entry on first request. Map entries stay put when others are added, so the
// pointer remains valid while Load fills it. After a failed conversion the slot stays empty and
// the next Load tries again.
std::shared_ptr<void>* Resources::Slot(const std::string& path, std::type_index type) {
    return &C().typed[{path, type}];
}

} // namespace engine
