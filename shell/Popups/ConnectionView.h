#pragma once
// The check-internet dialog of the home screen. Closing it (close or retry) fetches the remote
// configuration when the analytics service is ready and the device is online again; while the
// device stays offline the home screen's check is what brings it back (once per change to offline).
#include "shell/Popup.h"

namespace engine {
class Button;
}

class ConnectionView : public Popup {
public:
    engine::Ref<engine::Button> _btnRetry;  // wired to OnClickHide

    void OnClickHide() override;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
};
