/*
 * Keeps the device state that the game reads and a platform layer or a test sets, in one shared
 * instance reached through Current(). Vibration, fullscreen and focus changes are passed on to a
 * replaceable backend, an optional window control and the subscribed listeners; the rest is stored
 * and read back. Reset() matters because that instance lives as long as the process.
 */
#include "engine/device/device.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

void LogVibrationBackend::Vibrate(int milliseconds) {
    Log::Info("Vibrate " + std::to_string(milliseconds) + " ms");
}

Device::Device() : _vibration(std::make_unique<NullVibrationBackend>()) {}

Device& Device::Current() {
    static Device device;
    return device;
}

void Device::Reset() {
    // A delivery in progress walks its own copy of the list, so clearing the list would not stop
    // it; the flag does.
    for (auto& l : _focusListeners) l->active = false;
    // _nextFocusHandle is not rewound, so a handle from before the reset cannot match a later
    // listener.
    _focusListeners.clear();
    _reachability = NetworkReachability::ViaLocalAreaNetwork;
    _forceOffline = false;
    _vibration = std::make_unique<NullVibrationBackend>();
    _hasFocus = true;
    _targetFrameRate = 60;
    _vSyncCount = 0;
    _orientation = ScreenOrientation::LandscapeLeft;
    _autoRotation = AutoRotation{};
    _fixedNow.reset();
    _window = nullptr;
    _fullscreen = false;
}

void Device::SetFullscreen(bool on) {
    // A window control takes the choice alone; _fullscreen keeps its older value and is read again
    // once the control is gone.
    if (_window)
        _window->SetFullscreen(on);
    else
        _fullscreen = on;
}

NetworkReachability Device::Reachability() const {
    return _forceOffline ? NetworkReachability::NotReachable : _reachability;
}

void Device::Vibrate(int milliseconds) {
    if (milliseconds <= 0) {
        Log::Warning("Device: vibration of " + std::to_string(milliseconds) + " ms ignored");
        return;
    }
    _vibration->Vibrate(milliseconds);
}

void Device::SetVibrationBackend(std::unique_ptr<VibrationBackend> backend) {
    // Kept non-null because Vibrate() and GetVibrationBackend() dereference it without a check.
    _vibration = backend ? std::move(backend) : std::make_unique<NullVibrationBackend>();
}

Device::FocusHandle Device::SubscribeFocus(FocusCallback callback) {
    if (!callback) {
        Log::Warning("Device: empty focus callback not subscribed");
        // Real handles start at 1, so unsubscribing 0 finds nothing.
        return 0;
    }
    FocusHandle handle = _nextFocusHandle++;
    _focusListeners.push_back(std::make_shared<FocusListener>(FocusListener{handle, std::move(callback)}));
    return handle;
}

void Device::UnsubscribeFocus(FocusHandle handle) {
    auto it = std::find_if(_focusListeners.begin(), _focusListeners.end(),
                           [&](const auto& l) { return l->handle == handle; });
    if (it == _focusListeners.end()) return;
    (*it)->active = false;
    _focusListeners.erase(it);
}

void Device::SetFocus(bool hasFocus) {
    if (hasFocus == _hasFocus) return;
    // Stored before delivery, so a callback that asks HasFocus() gets the new value.
    _hasFocus = hasFocus;
    // Listeners may subscribe or unsubscribe while we deliver.
    auto snapshot = _focusListeners;
    // The copied shared pointers keep a listener alive even if it is erased meanwhile; one added
    // during delivery first hears the next change.
    for (const auto& l : snapshot) {
        if (l->active) l->callback(hasFocus);
    }
}

void Device::SetVSyncCount(int count) {
    if (count < 0 || count > 4) {
        Log::Warning("Device: vertical sync count " + std::to_string(count) + " out of range, using 0");
        count = 0;
    }
    _vSyncCount = count;
}

LocalTime Device::Now() const {
    return _fixedNow ? *_fixedNow : SystemLocalNow();
}

void Device::AdvanceNow(std::chrono::seconds d) {
    _fixedNow = Now() + d;
}

}  // namespace engine
