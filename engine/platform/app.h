#pragma once
// The window and the frame loop: SDL video and events, a resizable window, the SDL render device
// and the Renderer system, input fed from SDL events, 60 fps pacing, focus changes reported to the
// device layer, and the frame-time overlay (F3). A headless app uses the null device and opens
// nothing.
//
// The loop spares the machine when there is nothing to show: minimised or hidden, the clock and
// the sound stand still and no frame runs; with the game stopped behind a dialog (time scale 0)
// and nothing playing on real time (no tween, no routine due, no component keeping it awake), it
// sleeps until an event comes, a routine is due, or RESTING_FRAME_TIME has passed. A frame woken
// by the time alone draws nothing (the picture on screen is still right); one woken by an event or
// a due routine draws.
//
// Create the App after its Engine and destroy it before: the systems it installs live in it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/device/device.h"
#include "engine/platform/window_placement.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Input;
class RenderDevice;
class Renderer;
class SdlRenderDevice;
class NullRenderDevice;
class FrameOverlay;

struct AppOptions {
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    // Where the window's top-left corner goes on the desktop; centred without one.
    bool hasPosition = false;
    int x = 0;
    int y = 0;
    // The size and position were kept from an earlier run: ones that no display can show (off
    // every screen, or an absurd size) are dropped with a log line, for the defaults.
    bool storedPlacement = false;
    std::string title;  // the window's caption, given by the game
    bool fullscreen = false;
    bool headless = false;
    std::string fontPath;        // empty: the system's DejaVu font
    int maxFrames = -1;          // Run stops after this many frames; -1 runs until the window closes
    std::string screenshotPath;  // written after the last frame of a maxFrames run
    bool fixedStep = false;      // every frame advances exactly one target frame time (repeatable)
    bool pace = true;            // sleep to the target frame rate (never headless)
    bool draw = true;            // headless: false draws nothing (what the game reads back still holds)
};

// The App is the device's window control while it lives: the game's fullscreen switch and F11
// are one setting.
class App : public WindowControl {
public:
    static constexpr float MAX_FRAME_DT = 0.25f;  // a stall is not a leap through the game
    static constexpr float RESTING_FRAME_TIME = 0.25f;

    explicit App(Engine& engine, AppOptions options = {});
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the window (or the headless device). False, with a log line, when SDL cannot; the app
    // then stays unusable.
    bool Init();
    bool IsReady() const { return _ready; }

    // Runs frames until the window closes, a quit is asked for or maxFrames are done, then writes
    // the screenshot if one was asked for. Returns the frames run.
    int64_t Run();
    // One turn of the loop: events, one engine frame unless minimised, pacing. False once quitting.
    bool RunFrame();
    void RequestQuit() { _quit = true; }
    bool QuitRequested() const { return _quit; }
    int64_t FramesRun() const { return _frames; }

    // Renders the current state once more and writes it to a PNG; needs a window.
    bool Screenshot(const std::string& path);

    // Every SDL event goes through here (public so tests can push window events).
    void HandleEvent(const SDL_Event& event);

    bool IsHeadless() const { return _options.headless; }
    bool IsMinimised() const { return _minimised; }
    bool IsHidden() const { return _hidden; }
    // Whether the loop slept through the last turn instead of running a frame.
    bool IsResting() const { return _resting; }
    FrameOverlay* Overlay() { return _overlay.get(); }
    bool IsFullscreen() const override { return _fullscreen; }
    void SetFullscreen(bool on) override;
    void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
    Vec2 WindowSize() const;
    // The window's size and position the last time it was windowed (what a next run reopens);
    // the options' size, without a position, when there is no window.
    WindowPlacement WindowedPlacement() const { return _windowed; }
    // The desktop area of every display (none without a window).
    std::vector<Rect> DisplayBounds() const;
    // The window's size as the display server has it (none where it cannot be asked). The frame is
    // laid out by the renderer's output; when SDL's idea of the window differs from this (a
    // fullscreen the window manager did not grant), the window is set back to what it really is.
    std::optional<Vec2> RealWindowSize() const;

    Engine& GetEngine() { return _engine; }
    RenderDevice& Device();
    Renderer& GetRenderer() { return *_renderer; }
    Input& GetInput() { return *_input; }
    const AppOptions& Options() const { return _options; }

private:
    bool InitWindow();
    // Pauses the sound while the window is away, and plays it on when it is back.
    void HoldSoundWhileAway();
    // Sleeps while frames would show nothing new.
    enum class RestResult { RunFrame, RunFrameWithoutDrawing, Slept };
    RestResult Rest();
    void CheckWindowSize();
    // Notes the windowed size and position while the window is not fullscreen.
    void TrackWindowed();
    // Drops a stored size or position no display can show.
    void CheckStoredPlacement();
    static constexpr int SIZE_CHECK_FRAMES = 30;
    float TargetFrameTime() const;
    void ApplyVSync();

    Engine& _engine;
    AppOptions _options;
    bool _ready = false;
    bool _quit = false;
    bool _minimised = false;
    bool _hidden = false;
    bool _resting = false;
    bool _soundHeld = false;  // paused by us while away
    bool _fullscreen = false;
    WindowPlacement _windowed;
    int64_t _frames = 0;
    uint32_t _sdlFlags = 0;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    int _vsync = -1;
    int _sizeCheckIn = 0;  // frames to the next look at the window's real size
    uint64_t _lastCounter = 0;
    std::unique_ptr<Input> _input;
    std::unique_ptr<SdlRenderDevice> _sdlDevice;
    std::unique_ptr<NullRenderDevice> _nullDevice;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<FrameOverlay> _overlay;
};

}  // namespace engine
