/*
 * Copies the window's mode and placement between the preference store and the application's
 * options; a missing key leaves its option as it was.
 */
#include "shell/WindowSettings.h"

#include "engine/prefs/preference_store.h"

namespace WindowSettings {

void ApplyTo(engine::AppOptions& options, Given given) {
    engine::PreferenceStore& prefs = engine::Prefs::Current();
    if (!given.fullscreen && prefs.HasKey(P_FULLSCREEN))
        options.fullscreen = prefs.GetInt(P_FULLSCREEN, 0) == 1;
    // Width and height count only as a pair; without both, the position and storedPlacement stay
    // untouched too.
    if (given.size || !prefs.HasKey(P_WIDTH) || !prefs.HasKey(P_HEIGHT)) return;
    options.width = prefs.GetInt(P_WIDTH, engine::AppOptions::DEFAULT_WIDTH);
    options.height = prefs.GetInt(P_HEIGHT, engine::AppOptions::DEFAULT_HEIGHT);
    options.hasPosition = prefs.HasKey(P_X) && prefs.HasKey(P_Y);
    if (options.hasPosition) {
        options.x = prefs.GetInt(P_X, 0);
        options.y = prefs.GetInt(P_Y, 0);
    }
    options.storedPlacement = true;
}

void SaveFullscreen(bool fullscreen) {
    engine::Prefs::Current().SetInt(P_FULLSCREEN, fullscreen ? 1 : 0);
}

void SavePlacement(const engine::WindowPlacement& p) {
    // A size without area is ignored, and whatever was stored before stays.
    if (p.width <= 0 || p.height <= 0) return;
    engine::PreferenceStore& prefs = engine::Prefs::Current();
    prefs.SetInt(P_WIDTH, p.width);
    prefs.SetInt(P_HEIGHT, p.height);
    if (p.hasPosition) {
        prefs.SetInt(P_X, p.x);
        prefs.SetInt(P_Y, p.y);
    } else {
        // Old coordinates must go, or ApplyTo would pair them with the new size.
        prefs.DeleteKey(P_X);
        prefs.DeleteKey(P_Y);
    }
}

}  // namespace WindowSettings
