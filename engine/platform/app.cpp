/*
 * Opens an SDL window, or a null device when headless, and drives the engine one frame per turn.
 * Run calls Init if needed and then RunFrame in a loop; RunFrame feeds queued SDL events to
 * HandleEvent, whose flags decide whether the turn stops, stands still while the window is away,
 * or goes on. Rest may then sleep the turn out; otherwise the engine ticks and the loop waits for
 * the target rate. RunFrame and Rest share _lastCounter, so the time step and the sleep are
 * measured from the same point.
 */
#include "engine/platform/app.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(BLADEFIN_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/platform/frame_overlay.h"
#include "engine/render/detail/sdl_render_device.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"

namespace engine {

// Sizes under 64 are raised, so 0x0 becomes 64x64. _windowed is seeded here so WindowedPlacement
// has an answer without a window.
App::App(Engine& engine, AppOptions options) : _engine(engine), _options(std::move(options)) {
    _options.width = std::max(_options.width, 64);
    _options.height = std::max(_options.height, 64);
    _fullscreen = _options.fullscreen;
    _windowed = {_options.width, _options.height, _options.hasPosition, _options.x, _options.y};
}

App::~App() {
    // Another window control may have been installed since Init; only our own is taken out, so the
    // device is not left pointing at a dead App.
    if (Device::Current().GetWindowControl() == this) Device::Current().SetWindowControl(nullptr);
    // Systems first (they draw through the device), then the device (its textures need the SDL
    // renderer), then the window.
    _overlay.reset();
    _renderer.reset();
    _sdlDevice.reset();
    _nullDevice.reset();
    _input.reset();  // closes its game controllers while SDL still runs
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_window) SDL_DestroyWindow(_window);
    // Non-zero only once SDL_InitSubSystem succeeded, so a headless app does not shut down
    // subsystems it did not start.
    if (_sdlFlags) SDL_QuitSubSystem(_sdlFlags);
}

bool App::Init() {
    if (_ready) return true;
    Device::Current().SetWindowControl(this);
    // Input goes in first so every later system reads this frame's state.
    _input = std::make_unique<Input>(
        _engine, Vec2{static_cast<float>(_options.width), static_cast<float>(_options.height)});
    if (_options.headless) {
        _nullDevice = std::make_unique<NullRenderDevice>(
            Vec2{static_cast<float>(_options.width), static_cast<float>(_options.height)});
        _nullDevice->SetFontPath(_options.fontPath);
        _renderer = std::make_unique<Renderer>(_engine, *_nullDevice);
        _renderer->SetDrawing(_options.draw);
        _ready = true;
        return true;
    }
    if (!InitWindow()) {
        _input.reset();
        return false;
    }
    _sdlDevice = std::make_unique<SdlRenderDevice>(_sdlRenderer);
    _sdlDevice->SetFontPath(_options.fontPath);
    _renderer = std::make_unique<Renderer>(_engine, *_sdlDevice);
    _overlay = std::make_unique<FrameOverlay>(_engine, *_renderer);
    CheckWindowSize();
    _lastCounter = SDL_GetPerformanceCounter();
    _ready = true;
    return true;
}

// On failure, whatever was already opened stays in its member, and the destructor closes it.
bool App::InitWindow() {
    uint32_t flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
    if (SDL_InitSubSystem(flags) != 0) {
        // No controllers is no reason to give up on the window.
        flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
        if (SDL_InitSubSystem(flags) != 0) {
            Log::Error(std::string("Window: SDL video could not start: ") + SDL_GetError());
            return false;
        }
    }
    // Has to be set before CheckStoredPlacement, because DisplayBounds reports no displays while
    // it is zero.
    _sdlFlags = flags;
    if (_options.storedPlacement) CheckStoredPlacement();
    uint32_t windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (_options.fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = _options.hasPosition ? _options.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = _options.hasPosition ? _options.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    _window = SDL_CreateWindow(_options.title.c_str(), x, y, _options.width, _options.height, windowFlags);
    if (!_window) {
        Log::Error(std::string("Window could not be opened: ") + SDL_GetError());
        return false;
    }
    _fullscreen = _options.fullscreen;
    // Seeded again because CheckStoredPlacement may have changed the options. TrackWindowed below
    // replaces it with what the window really got, unless that opened fullscreen, minimised or
    // maximised.
    _windowed = {_options.width, _options.height, _options.hasPosition, _options.x, _options.y};
    SDL_SetWindowMinimumSize(_window, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    TrackWindowed();
    _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
    if (!_sdlRenderer) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "), drawing in software");
        _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_sdlRenderer) {
        Log::Error(std::string("Window: no renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_sdlRenderer, &info) == 0)
        Log::Info(std::string("Window: ") + std::to_string(_options.width) + "x" +
                  std::to_string(_options.height) + ", renderer " + info.name);
    SDL_SetRenderDrawBlendMode(_sdlRenderer, SDL_BLENDMODE_BLEND);
    ApplyVSync();
    return true;
}

std::vector<Rect> App::DisplayBounds() const {
    std::vector<Rect> out;
    if (!_sdlFlags) return out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0)
            out.push_back({static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                           static_cast<float>(r.h)});
    }
    return out;
}

// Needs SDL video for the displays, and must run before the window is made from the options it
// changes. A bad size drops the position too, giving 1280x720 centred; a bad position alone keeps
// the size, so 1000x700 off every screen opens as 1000x700 centred.
void App::CheckStoredPlacement() {
    const WindowPlacement kept{_options.width, _options.height, _options.hasPosition, _options.x, _options.y};
    const PlacementCheck check = CheckWindowPlacement(kept, DisplayBounds());
    if (check.sizeOk && check.positionOk) return;
    std::string line = "Window: ";
    line += check.problem;
    if (!check.sizeOk) {
        line += "; it opens at ";
        line += std::to_string(AppOptions::DEFAULT_WIDTH);
        line += 'x';
        line += std::to_string(AppOptions::DEFAULT_HEIGHT);
        line += ", centred";
        _options.width = AppOptions::DEFAULT_WIDTH;
        _options.height = AppOptions::DEFAULT_HEIGHT;
    } else {
        line += "; it opens centred";
    }
    _options.hasPosition = false;
    Log::Warning(line);
}

void App::TrackWindowed() {
    if (!_window || _fullscreen) return;
    const uint32_t flags = SDL_GetWindowFlags(_window);
    // A fullscreen, minimised or maximised size is not one to restore, so the last windowed
    // placement stands. The desktop fullscreen flag includes the SDL_WINDOW_FULLSCREEN bit, so
    // this catches both kinds.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(_window, &w, &h);
    SDL_GetWindowPosition(_window, &x, &y);
    if (w > 0 && h > 0) _windowed = {w, h, true, x, y};
}

void App::ApplyVSync() {
    if (!_sdlRenderer) return;
    int want = Device::Current().VSyncCount() > 0 ? 1 : 0;
    // _vsync starts at -1, so the first call reaches SDL whatever is wanted; after that RunFrame
    // can call this every frame and only a change goes through.
    if (want == _vsync) return;
    _vsync = want;
    SDL_RenderSetVSync(_sdlRenderer, want);
}

// Needs a successful Init, which creates exactly one of the two devices.
RenderDevice& App::Device() {
    if (_sdlDevice) return *_sdlDevice;
    return *_nullDevice;
}

Vec2 App::WindowSize() const {
    if (!_window) return {static_cast<float>(_options.width), static_cast<float>(_options.height)};
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

std::optional<Vec2> App::RealWindowSize() const {
    if (!_window) return std::nullopt;
#if defined(BLADEFIN_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to decide whether it can fill the struct, so it has to be set before
    // the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(_window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes a;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) != 0 && a.width > 0 &&
            a.height > 0)
            return Vec2{static_cast<float>(a.width), static_cast<float>(a.height)};
    }
#endif
    return std::nullopt;
}

void App::CheckWindowSize() {
    _sizeCheckIn = SIZE_CHECK_FRAMES;
    const std::optional<Vec2> real = RealWindowSize();
    if (real && !(*real == WindowSize())) {
        // SDL took a size the window never got (a fullscreen the window manager kept windowed):
        // the frame would be laid out for the wrong size. Go by the window as it is.
        const int w = static_cast<int>(real->x), h = static_cast<int>(real->y);
        // If SDL believes 1920x1080 while the server has 1280x720, fullscreen is given up first,
        // since SDL applies a new size right away only to a window that is not fullscreen; then
        // 1280x720 is set.
        if (_fullscreen) {
            Log::Warning("Fullscreen was not granted by the window manager; the window stays " +
                         std::to_string(w) + "x" + std::to_string(h));
            SDL_SetWindowFullscreen(_window, 0);
            _fullscreen = false;
        }
        SDL_SetWindowSize(_window, w, h);
    }
    TrackWindowed();
    if (_input) _input->SetWindowSize(WindowSize());
}

void App::SetFullscreen(bool on) {
    if (!_window) {
        _fullscreen = on;
        return;
    }
    if (on == _fullscreen) return;
    if (on) TrackWindowed();  // the windowed size and place that leaving fullscreen restores
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Fullscreen could not be switched: ") + SDL_GetError());
        return;
    }
    // Set before CheckWindowSize, which reads it to detect a fullscreen that was not granted and
    // to keep TrackWindowed from noting the fullscreen size.
    _fullscreen = on;
    // Whether the window manager went along shows once it had a moment to answer.
    SDL_PumpEvents();
    CheckWindowSize();
}

// A target rate of zero or less turns pacing off in RunFrame, yet fixed-step and headless frames
// still need a length, so 60 fps stands in.
float App::TargetFrameTime() const {
    int fps = Device::Current().TargetFrameRate();
    return 1.0f / static_cast<float>(fps > 0 ? fps : 60);
}

void App::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) ToggleFullscreen();
            if (e.key.keysym.scancode == SDL_SCANCODE_F3 && !e.key.repeat && _overlay) _overlay->Toggle();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    _quit = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimised = true;
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    _hidden = true;
                    break;
                // These clear only _minimised: a hidden window stays away until it is shown again,
                // which clears both.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _minimised = false;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    _minimised = false;
                    _hidden = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Device::Current().SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Device::Current().SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    _sizeCheckIn = 0;  // look again before the next frame
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    if (_input) _input->HandleSdlEvent(e);
}

bool App::RunFrame() {
    if (!_ready || _quit) return false;
    if (_options.headless) {
        // No clock and no waiting: the speed of the machine does not enter the time step.
        _engine.Tick(TargetFrameTime());
        ++_frames;
        return !_quit;
    }
    SDL_Event e;
    bool events = false;
    while (SDL_PollEvent(&e)) {
        HandleEvent(e);
        events = true;
    }
    if (_quit) return false;
    // Comes before the away branch returns, so the sound is already held on the turn that finds
    // the window gone.
    HoldSoundWhileAway();
    if (_minimised || _hidden) {
        // The clock stands still: no frame, and the time spent away is not handed to the game.
        _resting = true;
        // Waiting up to 100 ms keeps the loop from spinning. The call takes the event off the
        // queue, so it must be handled here or it is lost.
        if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
        _lastCounter = SDL_GetPerformanceCounter();
        return !_quit;
    }
    _resting = false;
    bool draw = true;
    if (!events && !_options.fixedStep) {
        const RestResult rest = Rest();
        // _lastCounter stays untouched after a sleep, so the next frame's time step covers it. The
        // _quit test catches a quit event that Rest took while waiting.
        if (rest == RestResult::Slept || _quit) return !_quit;
        draw = rest == RestResult::RunFrame;
    }
    // A window manager may answer a size or fullscreen request late (or not at all).
    if (--_sizeCheckIn <= 0) CheckWindowSize();
    ApplyVSync();
    const float target = TargetFrameTime();
    uint64_t now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - _lastCounter) /
                                  static_cast<double>(SDL_GetPerformanceFrequency()));
    _lastCounter = now;
    if (_options.fixedStep) dt = target;
    dt = std::clamp(dt, 0.0f, MAX_FRAME_DT);
    _renderer->SetDrawing(draw);
    _engine.Tick(dt);
    // Drawing is off at most for this tick; Screenshot renders outside it and needs drawing on.
    _renderer->SetDrawing(true);
    ++_frames;

    if (_options.pace && Device::Current().TargetFrameRate() > 0) {
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
        // With a 16.67 ms target and 10.2 ms spent, 6.47 ms are left and the cast cuts that to a 6
        // ms delay. A frame over its target gives a negative wait and no delay.
        double wait = target - spent;
        if (wait > 0.001) SDL_Delay(static_cast<uint32_t>(wait * 1000.0));
    }
    return !_quit;
}

void App::HoldSoundWhileAway() {
    const bool away = _minimised || _hidden;
    if (away == _soundHeld) return;
    _soundHeld = away;
    AudioSystem::Instance().SetPaused(away);
}

// Sleeps while nothing new will show, until at most RESTING_FRAME_TIME after the last frame. With
// StillUntil 0.1 s ahead and 0.02 s gone since the last frame, left is 0.08 s: it sleeps 80 ms and
// returns Slept. On the next turn left is about zero and due is true, so the frame runs and draws.
// With StillUntil 1 s ahead, due is false, and the frame after 0.25 s runs without drawing unless
// the overlay is up.
App::RestResult App::Rest() {
    const double now = _engine.GetClock()._realtime;
    const double still = _engine.StillUntil();
    if (still <= now) return RestResult::RunFrame;
    // Since the last frame, on the loop's own clock.
    const double since = static_cast<double>(SDL_GetPerformanceCounter() - _lastCounter) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    const bool due = still - now <= RESTING_FRAME_TIME;
    const double left = std::min<double>(RESTING_FRAME_TIME, still - now) - since;
    if (left <= 0.0005) {
        // The overlay's figures change with every frame it is shown.
        const bool overlay = _overlay && _overlay->Visible();
        return due || overlay ? RestResult::RunFrame : RestResult::RunFrameWithoutDrawing;
    }
    _resting = true;
    SDL_Event e;
    // Rounded up: 0.6 ms would otherwise become a zero timeout and the loop would spin through the
    // remainder.
    if (SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(left * 1000.0)))) {
        HandleEvent(e);
        _resting = false;
        return RestResult::RunFrame;  // an event: the frame runs now
    }
    return RestResult::Slept;
}

int64_t App::Run() {
    if (!_ready && !Init()) return 0;
    // _frames counts over the App's whole life; maxFrames and the result count this run alone.
    // Turns that slept or stood still do not use up maxFrames.
    const int64_t start = _frames;
    while (!_quit && (_options.maxFrames < 0 || _frames - start < _options.maxFrames)) {
        if (!RunFrame()) break;
    }
    if (!_options.screenshotPath.empty()) Screenshot(_options.screenshotPath);
    return _frames - start;
}

bool App::Screenshot(const std::string& path) {
    if (!_sdlDevice) {
        Log::Warning("Screenshot needs a window; none written to " + path);
        return false;
    }
    // The request must be in place before the render that serves it, and the outcome can be read
    // only afterwards.
    _sdlDevice->RequestScreenshot(path);
    _renderer->Render();
    return _sdlDevice->LastScreenshotOk();
}

}  // namespace engine
