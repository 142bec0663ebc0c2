// Human steering: the stick becomes the velocity (normalised, never stopping), the heading and its
// mirror, the twice-a-frame turn, boost and its per-frame drain, energy, the hold button and the
// stick's hooks.
#include <cmath>

#include "arena/fish/ButtonHoldable.h"
#include "engine/input/input.h"
#include "tests/arena/arena_fixture.h"

using namespace arena_test;
using engine::KeyCode;
using engine::Vec2;

namespace {

// Drives one human fish through injected input. Each test holds keys or axes, lets frames run,
// then reads the rigidbody, the controller's fields and the model. The controller sits between the
// stick and the fish, so a test may also call it directly when it wants an effect without a frame.
class PlayerControllerTest : public ArenaFixture {
protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        _input = std::make_unique<engine::Input>(*_engine);
        _me = MakePlayerFish(false);
        _pc = _me->_pController.Get();
        engine::GameObject* stickObj = _engine->CreateGameObject("Joystick");
        _stick = stickObj->AddComponent<GameJoystick>();
        _arrow = _engine->CreateGameObject("Arrow");
        // The stick and the arrow are wired straight into the controller's fields before
        // InitControl, so the first frame already has both.
        _pc->_joystick = _stick;
        _pc->_arrowJoystic = _arrow;
        _me->SetPlayerInfo(Info("Me"), false);
        // The first argument continues a running match instead of building a new model; the second
        // starts the tutorial, which gives no shield.
        _pc->InitControl(false, false);
        Tick();
        // Drops whatever the setup played, so a test hears just its own sounds.
        SharedAudio().Silent()->ClearHistory();
    }
    void TearDown() override {
        // The input was built on the fixture's engine, so it has to go before the base class tears
        // that engine down.
        _input.reset();
        ArenaFixture::TearDown();
    }

    void Hold(KeyCode key, bool down) { _input->InjectKey(key, down); }
    void Release() {
        for (KeyCode k : {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down}) Hold(k, false);
    }
    Vec2 Velocity() const { return _pc->_rigidbody->Velocity(); }
    // Looked up afresh on each call, because a new match replaces the model and a pointer kept
    // from before would be the old one.
    PlayerModel* Model() const { return _pc->_model.Get(); }
    // Wraps the raw rotation to a full turn, so a heading of −90 reads as 270.
    float Shown() const { return engine::WrapAngle360(Model()->GetTransform().Rotation()); }
    bool SprintPlaying() const { return SFXManager::Instance()->_sprintAudio->IsPlaying(); }

    std::unique_ptr<engine::Input> _input;
    Player* _me = nullptr;
    PlayerController* _pc = nullptr;
    GameJoystick* _stick = nullptr;
    engine::GameObject* _arrow = nullptr;
};

TEST_F(PlayerControllerTest, FreshStartFacesRightFromTheCentreWithAShieldAndAFullBar) {
    EXPECT_TRUE(_pc->_isInit);
    // Not exactly zero: SetUp has already run a frame, and at speed 5 with sixty frames a second
    // the fish has moved about 0.08.
    EXPECT_LT(_me->GetTransform().Position().Length(), 0.2f) << "starts at the centre";
    EXPECT_NEAR(Velocity().x, 5, 1e-4);
    EXPECT_NEAR(Velocity().y, 0, 1e-4);
    // The target keeps its sign, while the angle read from the model on the next line is wrapped.
    EXPECT_FLOAT_EQ(_pc->_targetAngle.z, -90);
    EXPECT_NEAR(Shown(), 270, 1e-3);
    EXPECT_FALSE(Model()->IsFlipped());
    EXPECT_EQ(_me->_playerState, Config::PLAYER_STATE::PROTECTED);
    EXPECT_FLOAT_EQ(_pc->_boostValue, 1);
    EXPECT_FALSE(_arrow->ActiveSelf());
    // The model's tuning reached the fish.
    EXPECT_FLOAT_EQ(_pc->_rotateDampling, Model()->_rotateDampling);
    EXPECT_FLOAT_EQ(_me->_maxShieldTime, Model()->_maxShieldTime);
    EXPECT_EQ(_me->_type, UserData::_selectedFish());
}

// Right gives −90 (shown 270), left 90, down 180 (as −180), up 0; the left half-plane is mirrored.
TEST_F(PlayerControllerTest, StickDirectionsGiveTheirHeadingAndMirror) {
    struct Row {
        const char* name;
        KeyCode via;  // turned that way first (Unknown: none)
        KeyCode key;
        float target, shown;
        bool flipped;
        Vec2 velocity;
    };
    const Row rows[] = {
        {"right", KeyCode::Unknown, KeyCode::Right, -90, 270, false, {5, 0}},
        {"left", KeyCode::Unknown, KeyCode::Left, 90, 90, true, {-5, 0}},
        // Straight down has x = 0, which counts with the right half: −180, the same heading as 180.
        {"down", KeyCode::Unknown, KeyCode::Down, -180, 180, false, {0, -5}},
        {"up", KeyCode::Left, KeyCode::Up, 0, 0, true, {0, 5}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Continuing keeps the same fish and model from row to row.
        _pc->InitControl(true, false);
        // Up lies on the edge of the mirrored half. Turning in from 90 the heading settles just
        // above 0 and stays mirrored; from 270 it would climb towards 360 and stay unmirrored.
        // Going left first fixes the side.
        if (r.via != KeyCode::Unknown) {
            Hold(r.via, true);
            _engine->RunSeconds(1.5);
            Hold(r.via, false);
        }
        Hold(r.key, true);
        // Long enough for the smoothed turn to settle within the 0.05 degrees allowed below.
        _engine->RunSeconds(1.5);
        EXPECT_FLOAT_EQ(_pc->_targetAngle.z, r.target);
        // Compared as a difference of angles, so 359.99 and 0 count as neighbours.
        EXPECT_NEAR(engine::DeltaAngle(Shown(), r.shown), 0, 0.05);
        EXPECT_EQ(Model()->IsFlipped(), r.flipped);
        EXPECT_NEAR(Velocity().x, r.velocity.x, 1e-4);
        EXPECT_NEAR(Velocity().y, r.velocity.y, 1e-4);
        // The key goes up and a frame passes, so the next row doesn't steer with two keys at once.
        Hold(r.key, false);
        Tick();
    }
}

TEST_F(PlayerControllerTest, ReleasingKeepsSwimmingTheLastWay) {
    Hold(KeyCode::Up, true);
    Tick(5);
    Hold(KeyCode::Up, false);
    // With the stick at rest the controller goes on using the last direction, here (0, 1), at the
    // normal speed of 5.
    Tick(30);
    EXPECT_NEAR(Velocity().x, 0, 1e-4);
    EXPECT_NEAR(Velocity().y, 5, 1e-4);
    EXPECT_EQ(_pc->_lastDirection, (Vec2{0, 1}));
}

TEST_F(PlayerControllerTest, AnyDeflectionGivesFullSpeed) {
    _input->InjectGamepadConnected(0, true);
    _input->InjectGamepadAxis(0, engine::GamepadAxis::LeftX, -0.25f);  // just past the dead zone
    _input->InjectGamepadAxis(0, engine::GamepadAxis::LeftY, -0.05f);
    Tick();
    // These two checks hold the premise: the deflection is not zero, which would fall back on the
    // last direction, yet so small that a speed scaled by it would stay under 1 instead of 5.
    ASSERT_GT(_stick->Direction().Length(), 0);
    ASSERT_LT(_stick->Direction().Length(), 0.2f);
    EXPECT_NEAR(Velocity().Length(), 5, 1e-4);
    EXPECT_LT(Velocity().x, 0);
    EXPECT_GT(Velocity().y, 0);
}

// The movement step ends with a turn step and the frame runs one more: two smoothing steps a frame.
TEST_F(PlayerControllerTest, TheTurnIsSmoothedTwiceEachFrame) {
    Hold(KeyCode::Left, true);
    Tick();  // the target is set; the turn starts
    const float c0 = Shown();
    // A copy of the smoothing speed. SmoothDamp takes it by reference and updates it, so the steps
    // computed here must carry it along just as the controller does.
    float velocity = _pc->_smoothVeclocity;
    const float dt = FRAME;
    // Repeats one turn step by the shorter way round. From 100 to 90 the wrapped difference is
    // 350, which becomes −10; from 300 it is 150 and stays positive.
    auto step = [&](float c) {
        float d = engine::WrapAngle360(90 - c);
        if (d > 180) d -= 360;
        return engine::WrapAngle360(
            PlayerController::SmoothDamp(c, c + d, velocity, _pc->_rotateDampling, dt));
    };
    // The second step starts from the angle and the speed the first one left; a single step would
    // fall behind the model.
    const float expected = step(step(c0));
    Tick();
    EXPECT_NEAR(Shown(), expected, 1e-3);
    EXPECT_NEAR(_pc->_smoothVeclocity, velocity, 1e-2);
}

TEST_F(PlayerControllerTest, ArrowShowsTheTargetHeadingWhileSteering) {
    Hold(KeyCode::Left, true);
    Tick(2);  // the stick shows the arrow in its own update; it turns from then on
    EXPECT_TRUE(_arrow->ActiveSelf());
    EXPECT_FLOAT_EQ(_arrow->GetTransform().Rotation(), 90) << "the target itself, not the smoothed turn";
    Hold(KeyCode::Left, false);
    Tick();
    EXPECT_FALSE(_arrow->ActiveSelf());
}

TEST_F(PlayerControllerTest, StickHooksLogWhatIsMissing) {
    // Clearing the reference makes the press and the release each find no arrow, and both must log
    // it instead of using it.
    _pc->_arrowJoystic.Reset();
    Hold(KeyCode::Up, true);
    Tick();
    EXPECT_TRUE(_log.Contains("Velquor => JoyStick Down crash. _arrowJoyStick is null"));
    Hold(KeyCode::Up, false);
    Tick();
    EXPECT_TRUE(_log.Contains("Velquor => JoyStick Up crash. _arrowJoyStick is null"));

    engine::Destroy(_me->GetGameObject());
    // Destruction takes effect at the end of the frame. After this the fish and its controller are
    // gone, so the rest touches only the input and the log.
    Tick();
    Hold(KeyCode::Up, true);
    Tick();
    EXPECT_TRUE(_log.Contains("Velquor => JoyStick crash. PlayerController is not exist"));
}

TEST_F(PlayerControllerTest, FullBarLastsTwoHundredFramesAndAnEmptyOneAFrame) {
    _pc->StartBoost();
    EXPECT_TRUE(SprintPlaying());
    EXPECT_NEAR(Velocity().Length(), 8, 1e-4) << "boost speed at once";
    // 200 frames at 0.005 each use up the full bar of 1. The boost still runs here, because it
    // ends in the frame that finds the bar empty, not in the one that empties it.
    Tick(200);
    EXPECT_TRUE(_pc->_isBoost);
    EXPECT_LT(_pc->_boostValue, 1e-6f);
    Tick(2);  // the float residue of 200 × 0.005, then the frame that finds the bar empty
    EXPECT_FALSE(_pc->_isBoost);
    EXPECT_FALSE(SprintPlaying());
    EXPECT_NEAR(Velocity().Length(), 5, 1e-4);

    // An empty bar doesn't refuse the boost: it starts, and the next frame ends it with the value
    // held at 0.
    _pc->StartBoost();
    EXPECT_TRUE(_pc->_isBoost);
    Tick();
    EXPECT_FALSE(_pc->_isBoost);
    EXPECT_FLOAT_EQ(_pc->_boostValue, 0);
}

TEST_F(PlayerControllerTest, SlowMotionDrainsTheBarInProportion) {
    engine::Time::SetTimeScale(0.5f);
    _pc->StartBoost();
    // The drain follows scaled time: at half speed a frame takes 0.0025, so 200 frames use 0.5 and
    // the boost goes on.
    Tick(200);
    EXPECT_NEAR(_pc->_boostValue, 0.5f, 1e-4);
    EXPECT_TRUE(_pc->_isBoost);
}

TEST_F(PlayerControllerTest, PickUpsRefillTheBarUpToFull) {
    struct Row {
        float start, multiply, after;
    };
    // A pick-up adds a tenth of the bar per unit of its multiplier: 0.5 + 2 × 0.1 gives 0.7, while
    // 0.9 + 0.3 stops at 1.
    const Row rows[] = {{0, 2, 0.2f}, {0, 3, 0.3f}, {0.5f, 2, 0.7f}, {0.9f, 3, 1}, {1, 2, 1}};
    for (const Row& r : rows) {
        _pc->_boostValue = r.start;
        _pc->RecoverBoostValue(r.multiply);
        EXPECT_NEAR(_pc->_boostValue, r.after, 1e-6) << r.start << " + x" << r.multiply;
    }
    _pc->_boostValue = 0.1f;
    // The other end is held too: 0.1 − 0.5 leaves 0, not a negative value.
    _pc->UpdateBoostValue(0.5f);
    EXPECT_FLOAT_EQ(_pc->_boostValue, 0);
}

TEST_F(PlayerControllerTest, BarFillFollowsTheEnergy) {
    engine::GameObject* barObj = _engine->CreateGameObject("Bar");
    auto* bar = barObj->AddComponent<engine::Image>();
    _pc->_boostBar = bar;
    // Draining and refilling both redraw the bar: 1 − 0.25 shows 0.75, and 0.2 more shows 0.95.
    _pc->UpdateBoostValue(0.25f);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.75f);
    _pc->RecoverBoostValue(2);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.95f);
}

TEST_F(PlayerControllerTest, EndingABoostThatIsNotRunningChangesNothing) {
    // A speed that is neither the normal 5 nor the boosted 8, so a reset to either would show.
    _pc->_speed = 3.25f;
    const size_t sounds = SoundsPlayed().size();
    _pc->EndBoost();
    EXPECT_FLOAT_EQ(_pc->_speed, 3.25f);
    EXPECT_EQ(SoundsPlayed().size(), sounds);
}

TEST_F(PlayerControllerTest, SpeedBuffMidBoostKeepsTheBoost) {
    _pc->StartBoost();
    _me->ChangeSpeedBuff(1.25f);
    Tick();
    // The buff multiplies whichever speed is in use: 8 gives 10 during the boost, and 5 gives 6.25
    // after it, so ending the boost must not lose the buff.
    EXPECT_NEAR(Velocity().Length(), 8 * 1.25f, 1e-4);
    _pc->EndBoost();
    EXPECT_NEAR(Velocity().Length(), 5 * 1.25f, 1e-4);
}

TEST_F(PlayerControllerTest, DisablingStopsTheFishAndQuietsTheBoost) {
    Hold(KeyCode::Left, true);
    Tick(10);
    _pc->StartBoost();
    Tick(5);
    Trail* trail = Model()->_trail.Get();
    // Makes sure the boost trail was running, or its silence after the disable would prove
    // nothing.
    ASSERT_TRUE(trail->_trailBoost->IsPlaying());
    const float rotation = Model()->GetTransform().Rotation();
    _pc->DisableControl();
    EXPECT_FALSE(_pc->_isInit);
    EXPECT_FALSE(_pc->_isBoost);
    EXPECT_FLOAT_EQ(_pc->_speed, 0);
    EXPECT_EQ(Velocity(), (Vec2{0, 0}));
    // Back to facing right, although the stick was last held to the left.
    EXPECT_EQ(_pc->_lastDirection, (Vec2{1, 0}));
    EXPECT_FALSE(trail->_trailBoost->IsPlaying());
    EXPECT_TRUE(trail->_trailNormal->IsPlaying());
    EXPECT_FALSE(SprintPlaying());
    // Left is still held during these frames, so they show that a disabled controller ignores the
    // stick for both movement and turning.
    Tick(30);
    EXPECT_EQ(Velocity(), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(Model()->GetTransform().Rotation(), rotation);
}

TEST_F(PlayerControllerTest, ContinuingKeepsThePlaceAndTheModelAndRefills) {
    _pc->_rigidbody->SetPosition({3, 4});
    PlayerModel* model = Model();
    model->AddFishHead(1);
    _pc->_boostValue = 0.1f;
    _me->SetPlayerState(Config::PLAYER_STATE::ACTIVE);
    _pc->InitControl(true, false);
    EXPECT_EQ(Model(), model);
    // Checked before another frame runs, since the fish would swim on from the exact spot.
    EXPECT_EQ(_pc->_rigidbody->Position(), (Vec2{3, 4}));
    EXPECT_EQ(model->_listHeadIndex.size(), 1u);
    EXPECT_FLOAT_EQ(_pc->_boostValue, 1);
    EXPECT_EQ(_me->_playerState, Config::PLAYER_STATE::PROTECTED);

    // A new match builds a new model at the centre; the tutorial comes without a shield.
    _me->SetPlayerState(Config::PLAYER_STATE::ACTIVE);
    _pc->InitControl(false, true);
    EXPECT_NE(Model(), model);
    EXPECT_EQ(_pc->_rigidbody->Position(), (Vec2{0, 0}));
    // The state set by hand above survives the start, which shows that the tutorial leaves out the
    // shield rather than granting and dropping it later.
    EXPECT_EQ(_me->_playerState, Config::PLAYER_STATE::ACTIVE);
}

TEST_F(PlayerControllerTest, SelectedItemsBuildTheModel) {
    UserData::_selectedFish(2);
    UserData::_selectedWeapon(4);
    UserData::_selectedTrail(1);
    _pc->InitControl(false, false);
    Tick();
    EXPECT_EQ(Model()->GetGameObject()->Name(), "skin2");
    EXPECT_EQ(Model()->_weapon->GetGameObject()->Name(), "Weapon_4_0");
    EXPECT_FALSE(Model()->_trail->_isParticle);
    EXPECT_EQ(_me->_type, 2);
}

TEST_F(PlayerControllerTest, SpaceHoldsTheBoostButton) {
    engine::GameObject* obj = _engine->CreateGameObject("Boost");
    auto* button = obj->AddComponent<ButtonHoldable>();
    // The first callback runs on press and the second on release, so the boost lasts as long as
    // the key is held.
    button->Bind([this] { _pc->StartBoost(); }, [this] { _pc->EndBoost(); });
    Hold(KeyCode::Space, true);
    Tick();
    EXPECT_TRUE(_pc->_isBoost);
    Tick(10);
    Hold(KeyCode::Space, false);
    Tick();
    EXPECT_FALSE(_pc->_isBoost);
    // Eleven frames were paid for: the one that saw the press and the ten after it, 1 − 0.055 =
    // 0.945. The release frame costs nothing, because the button ends the boost before the drain.
    EXPECT_NEAR(_pc->_boostValue, 1 - 11 * 0.005f, 1e-4);
}

}  // namespace
