#pragma once

/// What the match asks of the screens above it. The HUD (ui/UIManager) sets these when it wakes;
/// a hook left unset does nothing, as in a scene without a HUD. Each is called at the moment the
/// match decides it (the panels after their delays), so the order of calls is the match's.
struct MatchScreens {
    using Hook = void (*)();
    /// The match was won and the win panel's delay has passed.
    static inline Hook showWin = nullptr;
    /// The hero died and the fail panel's delay has passed.
    static inline Hook showFail = nullptr;
    /// The first fight's control tutorial is due (kStartDelay after play).
    static inline Hook showTutorials = nullptr;
    /// The fight started: the stick and the fight's labels come up.
    static inline Hook showJoystick = nullptr;
    /// The weapon carousel (ui/WeaponSelectPopup) shows at the start, unless super-attack, and
    /// hides once the match is decided.
    static inline Hook showWeapons = nullptr;
    static inline Hook hideWeapons = nullptr;
    /// The chest level's weapon tutorial is due (kStartDelay after play).
    static inline Hook showTutorialWeapon = nullptr;

    static void Call(Hook hook) {
        if (hook) hook();
    }
};
