#pragma once
// The first-run tutorial, in the arena with the player's fish alone: an intro clip, steering with
// the stick, boosting with the hold button and a closing word, then the first real match through
// the play button. The controls report progress: the stick's touch-down (a finger, the keys or a
// pad's stick) while step 1 shows, the boost's start once its button shows in step 2. Escape (or
// the pause keys) offers to skip it; a skipped tutorial counts as done and goes home.
//
// Steps:  0 intro and text 0, 4 s   1 fish, stick highlighted, text 1, until the stick is touched
//         2 free swim; after 3 s the boost button highlighted and text 2, until a boost
//         3 after 2 s the fish stops, text 3; 3 s later the end          4 done, object inactive
#include <array>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/routine.h"

class ArenaManager;
class TutorialIntro;
namespace engine {
class Text;
}

class TutorialManager : public engine::Component {
public:
    static constexpr std::array<const char*, 4> TEXTS = {
        "Fight with other fish to become champion", "Move around with the joystick",
        "Hold this button to move faster", "Amazing ! You will be the champion"};
    static constexpr float INTRO_TIME = 4.0f;   // game seconds of step 0
    static constexpr float BOOST_DELAY = 3.0f;  // free swimming before the boost button shows
    static constexpr float STOP_DELAY = 2.0f;   // boosting before the fish stops
    static constexpr float END_DELAY = 3.0f;    // the closing word, then the first match
    static constexpr float SLASH_TIME = 1.0f;   // the intro's slash stays this long
    static constexpr engine::Vec2 TEXT_AT_INTRO{0, -325};
    static constexpr engine::Vec2 TEXT_AT_STEPS{0, -200};

    // ---- scene ----
    engine::Ref<engine::GameObject> _joystick;  // the stick's object
    engine::Ref<engine::GameObject> _btnBoost;
    // The boost bar comes and goes with its button.
    std::vector<engine::Ref<engine::GameObject>> _boostBar;
    engine::Ref<engine::GameObject> _bgText;  // the panel behind the text
    engine::Ref<engine::Text> _textTutorial;
    engine::Ref<engine::GameObject> _flash;  // the highlight over the control to use
    engine::Ref<engine::GameObject> _slash;
    std::array<engine::Ref<engine::GameObject>, 2> _fishAnim;
    engine::Ref<engine::GameObject> _mask;
    engine::Ref<TutorialIntro> _intro;

    int _currentStep = 0;

    TutorialManager() = default;
    TutorialManager(const TutorialManager&) = default;
    void OnCloned(const engine::CloneMap& map) override;

    // ---- the steps ----
    void ShowTutorialSequence();
    // One step on; the intro's routine, the stick's hook (step 1) and the boost's hook (step 2)
    // call it. Nothing once the tutorial is done.
    void OnReceiveTouch();
    engine::Routine ShowTutorialStep0();
    void ShowTutorialStep1();
    engine::Routine ShowTutorialStep2();
    engine::Routine ShowTutorialStep3();
    void DoneTutorial();
    // The intro's cut moment.
    void DoneAnimation();
    engine::Routine ReplayAnimation();

    // ---- skipping ----
    // Time stops and the skip offer opens (Escape, P or a pad's Start while the tutorial runs).
    void OfferSkip();
    // The offer taken: the tutorial counts as done and the home screen shows.
    void SkipTutorial();

    // ---- the controls' hooks ----
    // The stick went down (a finger, the keys or a pad's stick starting to steer).
    static void OnJoystickTouchDown();
    // A boost started.
    static void OnBoostStart();

    // The profile says the tutorial was finished (or skipped). Any other value than 1 is a first run.
    static bool IsTutorialDone();
    // The arena's tutorial while it runs, else null.
    static TutorialManager* Running();

    // The tutorial's pieces on the HUD canvas, drawn between the match HUD and the controls (so its
    // dimming lies under the stick and the boost button), inactive; wired to the arena.
    static TutorialManager* Build(engine::GameObject* canvas, ArenaManager& arena);

private:
    void ShowText(int step);
    // The highlight over a control's picture.
    void PutFlashOn(engine::GameObject* target);
    static void Show(const engine::Ref<engine::GameObject>& obj, bool visible);
    void ShowBoost(bool visible);
    // The end, finished or skipped: the controls back, the profile, the arena's flag, the banner.
    void Finish();
};

// The intro's clip, on game time: the player's fish swims in from the left and cuts the other
// fish, which is gone at the cut; a moment later both are back and it plays again. Each cut calls
// the tutorial's DoneAnimation.
class TutorialIntro : public engine::Component {
public:
    static constexpr float CLIP_TIME = 2.4f;  // one loop
    static constexpr float CUT_TIME = 1.0f;   // the cut moment in the loop
    // Canvas x of the two fish: the hunter's blade tip meets the prey at the cut.
    static constexpr float HUNTER_FROM = -760, HUNTER_CUT = -170, HUNTER_ON = 130;
    static constexpr float PREY_FROM = 520, PREY_CUT = 150;

    engine::Ref<TutorialManager> _tutorial;
    float _time = 0;
    bool _playing = false;
    bool _cut = false;

    TutorialIntro() = default;
    TutorialIntro(const TutorialIntro&) = default;
    void OnCloned(const engine::CloneMap& map) override { map.Remap(_tutorial); }

    void Play();
    void Stop() { _playing = false; }
    void Update() override;

private:
    void Pose();
};
