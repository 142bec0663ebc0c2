#pragma once
// The games-services sign-in offer, opened by the home leaderboard button while the player is not
// signed in. A light turns slowly behind it (started the first time it opens, then for good). The
// connect button switches it to its connecting look and starts the sign-in; the games-services
// facade answers through SetState(false) on a failure and closes it on the first success.
#include "shell/Popup.h"

namespace engine {
class Button;
}

class ConnectGGSView : public Popup {
public:
    static constexpr float LIGHT_TURN = -180.0f;  // degrees every LIGHT_PERIOD seconds, clockwise
    static constexpr float LIGHT_PERIOD = 5.0f;
    static constexpr float SPINNER_PERIOD = 1.0f;  // one turn of the connecting spinner

    engine::Ref<engine::GameObject> _light;
    bool _isFirstLoad = true;
    engine::Ref<engine::GameObject> _contentNormal;      // the offer and its connect button
    engine::Ref<engine::GameObject> _contentConnecting;  // shown while signing in
    engine::Ref<engine::Button> _btnConnect;             // wired to OnClickConnect
    engine::Ref<engine::GameObject> _spinner;            // turns while connecting

    void OnFadeIn() override;
    void SetInfoConnectGGSView();
    void SetState(bool isConnecting);
    bool IsConnecting() const;
    void OnClickConnect();
    void OnClickHide() override;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
};
