#pragma once
// What the arena's hazards (the sea mine, the ancient monster) share: a carrier fish that the bus
// names as their killer and that brings the off-screen arrow the orchestrator hung on it, and the
// sweep at the end of a match, subscribed from the moment the hazard is switched on.
#include <string>

#include "engine/core/engine.h"

class Player;
class CameraFollow;

class Hazard : public engine::Component {
public:
    engine::Ref<CameraFollow> _camera;
    engine::Ref<engine::GameObject> _indicator;
    bool _isVisible = false;
    std::string _name;

    explicit Hazard(std::string name) : _name(std::move(name)) {}
    Hazard(const Hazard&) = default;

    // Subscribed from creation: the match may end before the hazard's first frame.
    void OnEnable() override;
    void OnDisable() override;

    // Takes the hazard off the arena for good (the match ended, it blew up or swam off).
    virtual void CleanUp() = 0;

protected:
    // A fresh copy starts without the original's camera, arrow and subscription.
    void ForgetCopiedState();
    // Finds the camera, names the carrier after the hazard (a carrier that has its own info keeps it
    // when keepInfo), announces it to the bus and takes over its arrow. `what` names the hazard in
    // the log line of a hazard without a carrier.
    void AnnounceCarrier(Player* carrier, bool keepInfo, const char* what);
    // Destroys the arrow, leaves the bus and destroys the hazard's object.
    void DestroyHazard();
    void Unsubscribe();

private:
    void SessionEnded() { CleanUp(); }
    bool _subscribed = false;
};
