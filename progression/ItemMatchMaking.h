#pragma once
// One row of the matchmaking list: a flag, a name, a spinner while the row "loads" and a check mark
// once it is done. Filling a row slides it in from the side its place in the list gives it.
#include <string>

#include "core/PlayerInfo.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace engine {
class AlphaGroup;
class Image;
class Text;
}  // namespace engine

class ItemMatchMaking : public engine::Component {
public:
    static constexpr float SLIDE_OFFSET = 100;  // canvas units a row starts off to its side
    static constexpr float SLIDE_TIME = 0.5f;
    static constexpr float PAIR_DELAY = 0.2f;  // between two pairs of rows
    static constexpr float SPIN_TIME = 0.9f;   // one turn of the spinner
    static constexpr int MIN_NAME_FONT = 18;   // long names shrink down to this size

    engine::Ref<engine::Image> _imgFlag;
    engine::Ref<engine::Text> _textName;
    engine::Ref<engine::GameObject> _icLoading;  // the spinner
    engine::Ref<engine::GameObject> _icDone;     // the check mark
    engine::Ref<engine::AlphaGroup> _bg;         // faded and slid in
    int _nameFontSize = 30;                      // the name's size when it fits

    // Fills the row from player and starts its slide-in and a fake loading of `time` seconds.
    void SetInfoPlayer(const PlayerInfo& player, float time);
    // Waits `time` seconds of real time, then swaps the spinner for the check mark.
    engine::Routine WaitFakeLoading(float time);
    bool IsLoading() const;

    void OnCloned(const engine::CloneMap& map) override;
    void OnDisable() override;

private:
    void SetName(const std::string& name);
    void Spin(bool on);
};
