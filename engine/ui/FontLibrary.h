#pragma once
#include <string>
#include <vector>

namespace engine {

class Font;

enum class FontStyle { Normal, Bold };

/// The UI's faces: a bold one (the game's default look) and a regular one, found on the usual
/// system paths (DejaVu Sans first). The environment variable NIMBREL_FONT, or SetOverride before
/// Init, names a file to use for both. Without any font the UI cannot lay text out: Init logs every
/// path it tried and returns false, and the game exits with an error.
class FontLibrary {
public:
    static void SetOverride(std::string path);
    /// Folders searched for the faces; empty restores the usual system folders.
    static void SetSearchDirectories(std::vector<std::string> dirs);
    static bool Init();
    static void Shutdown();
    static bool ready();
    static Font* Get(FontStyle style);
    static const std::vector<std::string>& triedPaths();
    /// Uploads new glyphs of every face.
    static void Upload();
    /// Drops every GL texture (before the context goes); they are made again on the next Upload.
    static void ReleaseTextures();
};

} // namespace engine
