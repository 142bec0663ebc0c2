#pragma once
// What the game asks of the device: network reachability, vibration, focus changes, frame-rate and
// orientation settings, and the local clock. Headless runs and tests use it as is; the window
// backend feeds it focus changes and applies the frame rate.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/device/local_time.h"

namespace engine {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// Which orientations automatic rotation may use.
struct AutoRotation {
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeLeft = true;
    bool landscapeRight = true;
    bool operator==(const AutoRotation&) const = default;
};

class VibrationBackend {
public:
    virtual ~VibrationBackend() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

// Keeps every request, so tests can see what would have buzzed.
class NullVibrationBackend : public VibrationBackend {
public:
    void Vibrate(int milliseconds) override { _calls.push_back(milliseconds); }
    const std::vector<int>& Calls() const { return _calls; }
    void Clear() { _calls.clear(); }

private:
    std::vector<int> _calls;
};

// A desktop has no motor: each request becomes a log line.
class LogVibrationBackend : public VibrationBackend {
public:
    void Vibrate(int milliseconds) override;
};

// The game's window as far as the game may change it. The window backend installs one; without it
// (headless runs, tests) the device keeps the choice and nothing else happens.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual bool IsFullscreen() const = 0;
    virtual void SetFullscreen(bool on) = 0;
};

class Device {
public:
    using FocusCallback = std::function<void(bool hasFocus)>;
    using FocusHandle = int64_t;

    Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    static Device& Current();
    // Back to the defaults: reachable, focused, null vibration, 60 fps, landscape, system clock,
    // no focus listeners, windowed without a window control.
    void Reset();

    // ---- network ----
    void SetReachability(NetworkReachability reachability) { _reachability = reachability; }
    // While forced offline the device reports no network whatever the platform says.
    void SetForceOffline(bool offline) { _forceOffline = offline; }
    bool ForceOffline() const { return _forceOffline; }
    NetworkReachability Reachability() const;
    bool IsReachable() const { return Reachability() != NetworkReachability::NotReachable; }

    // ---- vibration ----
    void Vibrate(int milliseconds);
    // A null backend puts the recording one back.
    void SetVibrationBackend(std::unique_ptr<VibrationBackend> backend);
    VibrationBackend& GetVibrationBackend() { return *_vibration; }

    // ---- focus ----
    FocusHandle SubscribeFocus(FocusCallback callback);
    // Safe from inside a focus callback; a removed listener is not called again, even later in the
    // same delivery.
    void UnsubscribeFocus(FocusHandle handle);
    // Tells the listeners when focus actually changes, in subscription order.
    void SetFocus(bool hasFocus);
    bool HasFocus() const { return _hasFocus; }
    size_t FocusListenerCount() const { return _focusListeners.size(); }

    // ---- display ----
    // Zero or less means the platform's own pace, read back as -1.
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps > 0 ? fps : -1; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetVSyncCount(int count);
    int VSyncCount() const { return _vSyncCount; }
    void SetOrientation(ScreenOrientation orientation) { _orientation = orientation; }
    ScreenOrientation Orientation() const { return _orientation; }
    void SetAutoRotation(AutoRotation allowed) { _autoRotation = allowed; }
    AutoRotation GetAutoRotation() const { return _autoRotation; }

    // ---- window ----
    // Null: none (the device keeps the choice itself).
    void SetWindowControl(WindowControl* control) { _window = control; }
    WindowControl* GetWindowControl() const { return _window; }
    bool IsFullscreen() const { return _window ? _window->IsFullscreen() : _fullscreen; }
    void SetFullscreen(bool on);

    // ---- local clock ----
    LocalTime Now() const;
    // Stops the clock at t; AdvanceNow moves a stopped clock (and stops a running one at now + d).
    void SetNow(LocalTime t) { _fixedNow = t; }
    void AdvanceNow(std::chrono::seconds d);
    void UseSystemClock() { _fixedNow.reset(); }

private:
    struct FocusListener {
        FocusHandle handle;
        FocusCallback callback;
        bool active = true;
    };

    NetworkReachability _reachability = NetworkReachability::ViaLocalAreaNetwork;
    bool _forceOffline = false;
    std::unique_ptr<VibrationBackend> _vibration;
    std::vector<std::shared_ptr<FocusListener>> _focusListeners;
    FocusHandle _nextFocusHandle = 1;
    bool _hasFocus = true;
    int _targetFrameRate = 60;
    int _vSyncCount = 0;
    ScreenOrientation _orientation = ScreenOrientation::LandscapeLeft;
    AutoRotation _autoRotation;
    std::optional<LocalTime> _fixedNow;
    WindowControl* _window = nullptr;
    bool _fullscreen = false;
};

}  // namespace engine
