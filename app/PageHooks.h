#pragma once
#include <string>

/// What the page's scripts may ask the running game in the browser build (the browser test plays
/// the game with the real mouse through them): the buttons on the screen and the saved values.
/// The page calls the exported C functions nimbrel_buttons() and nimbrel_saved(key) (app/web).
/// Both only read; natively they are plain functions the tests call.
class PageHooks {
public:
    /// Every interactable button a click at its centre reaches (nothing drawn over it takes the
    /// click), in hierarchy order, as JSON:
    /// [{"path": "Menu/Bottom/Stats", "x": 0.31, "y": 0.86}, ...], where x and y are the button's
    /// centre in fractions of the canvas from its top-left corner (the page's mouse coordinates).
    static std::string Buttons();
    /// The saved value under `key` as JSON (a number or a string), or null when there is none.
    static std::string Saved(const std::string& key);
};
