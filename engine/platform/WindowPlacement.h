#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Where the window was and how big, remembered across runs in a small JSON file of the data folder
/// (not in the saved game, so window moves never touch a replayed saved state). The geometry is the
/// windowed one: leaving full screen or a maximised state returns to it.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool maximized = false;

    /// A display's usable area, in the desktop's coordinates.
    struct Area {
        int x, y, width, height;
    };

    /// The placement in `path`, or none when the file is missing, unreadable or out of range (logged
    /// unless missing).
    static std::optional<WindowPlacement> Load(const std::string& path);
    /// Writes the file through a temporary and a rename, so a killed run leaves the old one whole.
    bool Save(const std::string& path) const;
    /// Fits the placement to the displays there are now: a size larger than the display it lands on
    /// shrinks to it, and a window whose title bar would lie outside every display (a monitor since
    /// unplugged) moves to the middle of the first. Returns false when it had to move.
    bool FitTo(const std::vector<Area>& displays);
};

} // namespace engine
