// Buffs on the real arena scene and content: the pop-up, taking each kind, the 10 s effects, the
// sweep when the player's fish is killed or the match ends, the magnet's pull, and the shield
// special skill.
#include <algorithm>
#include <cmath>

#include "arena/fish/ShieldGain.h"
#include "arena/match/ArenaScene.h"
#include "arena/pickups/ArenaBuffs.h"
#include "arena/pickups/ArenaFood.h"
#include "arena/pickups/Buff.h"
#include "arena/pickups/BuffShield.h"
#include "arena/pickups/BuffSpeed.h"
#include "arena/pickups/BuffVacum.h"
#include "arena/pickups/Sushi.h"
#include "arena/pickups/VacumArea.h"
#include "arena/templates/HazardTemplates.h"
#include "tests/arena/arena_fixture.h"

using namespace arena_test;
using engine::GameObject;
using engine::Vec2;
using S = Config::PLAYER_STATE;
using B = Config::BUFF_TYPE;

namespace {

// Hands a buff the collider of a fish's model by calling OnTriggerEnter2D directly, so the moment
// of contact is exact and does not hang on the physics. Lay puts a buff on the arena and waits out
// its pop-up, Bot adds a fish to take it, and the lookups hide which kind of controller drives
// that fish. Lasting effects are then checked by running the engine to just before and just after
// their end. The shield skill tests further down reuse the same set-up, with the player's own
// model as the carrier.
class BuffTest : public ArenaSceneFixture {
protected:
    void SetUp() override {
        ArenaSceneFixture::SetUp();
        _buffs = _arena->GetComponent<ArenaBuffs>();
        _food = _arena->GetComponent<ArenaFood>();
        _me->GetGameObject()->SetActive(true);
        _me->SetPlayerInfo(Info("Me"), false);
        // InitControl gives the fish its model, which ModelOf and Body reach into later. Calling
        // it again swaps that model for a new one.
        _me->_pController->InitControl(false, false);
        _me->SetPlayerState(S::ACTIVE);
        // Held still at the centre.
        _me->_pController->SetEnabled(false);
        _me->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
        // One frame lets the set-up settle before the log and the sound history are emptied, so
        // later checks see nothing that the set-up itself caused.
        Tick();
        _log.Clear();
        SharedAudio().Silent()->ClearHistory();
    }

    // A buff of the given kind lying at a spot away from everyone, already popped up unless asked.
    Buff* Lay(int kind, Vec2 at = {-30, -15}, bool ready = true) {
        // The kind doubles as the index into _listBuff, so the BUFF_TYPE values have to match the
        // order of that list. A kind outside it makes at() throw.
        GameObject* obj = engine::Instantiate(*_buffs->_listBuff.at(static_cast<size_t>(kind)),
                                              _arena->_parentPlayer.Get());
        obj->GetTransform().SetPosition({at.x, at.y, 0});
        Buff* buff = obj->GetComponent<Buff>();
        buff->OnShow();
        // The extra 0.05 s carries the clock past the end of the pop-up, so the buff accepts the
        // first contact a test gives it.
        if (ready) _engine->RunSeconds(Buff::POP_TIME + 0.05);
        return buff;
    }
    // The bot gets an info with its own name and starts at its normal pace, which gives later
    // comparisons of _speed with _normalSpeed a known base.
    Player* Bot(const std::string& name, Vec2 at, bool isBoss = false) {
        Player* bot = MakeBot(name, at, 0, isBoss);
        bot->_playerInfo = Info(name);
        bot->_controller->_speed = bot->_controller->_normalSpeed;
        return bot;
    }
    // _pController wins when it is set; otherwise _controller must be, as neither the controller
    // nor its model is checked for null.
    static PlayerModel* ModelOf(Player* fish) {
        return fish->_pController ? fish->_pController->_model.Get() : fish->_controller->_model.Get();
    }
    // The collider belongs to the model, not to the fish, so a buff has to find its way from the
    // model back to the fish.
    static engine::Collider2D* Body(Player* fish) { return ModelOf(fish)->_collider.Get(); }
    static float SpeedBuffOf(Player* fish) {
        return fish->_pController ? fish->_pController->_speedBuff : fish->_controller->_speedBuff;
    }
    // Counts since the sound history was last cleared. A test that wants the count for one buff
    // has to clear the history first.
    int Collected() const {
        const auto sounds = SoundsPlayed();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), "head_collected"));
    }

    ArenaBuffs* _buffs = nullptr;
    ArenaFood* _food = nullptr;
};

TEST_F(BuffTest, SpawnBuffPopsAKindUpAtADestinationPoint) {
    ASSERT_EQ(_buffs->_listBuff.size(), 3u);
    std::array<int, 3> kinds{};
    // Thirty spawns make a missing kind very unlikely: if the pick is random and even, the chance
    // of never seeing a given one is (2/3)^30, about 5 in a million.
    for (int i = 0; i < 30; ++i) {
        GameObject* obj = _buffs->SpawnBuff();
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->Parent(), _arena->_parentPlayer.Get());
        const Vec2 at = obj->GetTransform().Position().xy();
        EXPECT_TRUE(std::any_of(_arena->_targetLocations.begin(), _arena->_targetLocations.end(),
                                [&](const auto& p) { return p->GetTransform().Position().xy() == at; }));
        // The engine does not run inside this loop, so the pop-up is still at its very start,
        // where the buff has no size.
        EXPECT_EQ(obj->GetTransform().LocalScale().x, 0.0f);
        Buff* buff = obj->GetComponent<Buff>();
        if (dynamic_cast<BuffShield*>(buff)) ++kinds[0];
        if (dynamic_cast<BuffSpeed*>(buff)) ++kinds[1];
        if (dynamic_cast<BuffVacum*>(buff)) ++kinds[2];
    }
    for (int k : kinds) EXPECT_GT(k, 0) << "every kind turns up";
    // 0.3 s lands inside the pop-up and 0.3 + 0.35 = 0.65 s just after it, so the same buff is
    // seen first growing and not ready, then ready at full size.
    _engine->RunSeconds(0.3);
    Buff* any = _engine->FindObjectOfType<Buff>();
    EXPECT_GT(any->GetTransform().LocalScale().x, 0.0f);
    EXPECT_FALSE(any->_isReady);
    _engine->RunSeconds(0.35);
    EXPECT_TRUE(any->_isReady);
    EXPECT_FLOAT_EQ(any->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(BuffTest, ABuffTouchedDuringItsPopUpIsNotTakenButTheNextContactAfterIt) {
    Buff* buff = Lay(B::SHIELD, {-30, -15}, false);
    _engine->RunSeconds(0.5);
    // The refused contact must leave the buff as it was. The same object is offered again at 0.65
    // s, and it can be taken then only if this call did not use it up.
    buff->OnTriggerEnter2D(Body(_me));
    EXPECT_EQ(_me->_playerState, S::ACTIVE);
    EXPECT_FALSE(buff->_isConsume);
    _engine->RunSeconds(0.15);
    buff->OnTriggerEnter2D(Body(_me));
    EXPECT_EQ(_me->_playerState, S::PROTECTED);
    EXPECT_TRUE(buff->_isConsume);
    EXPECT_EQ(Collected(), 1);
}

TEST_F(BuffTest, AShieldBuffShieldsAnyFishAndRestartsAShieldAlreadyUp) {
    struct Row {
        const char* who;
        bool sound;
    };
    // The collecting sound is for the player's own fish; a bot or a boss takes the buff in
    // silence.
    for (const Row& row : {Row{"player", true}, Row{"bot", false}, Row{"boss", false}}) {
        SCOPED_TRACE(row.who);
        const std::string who = row.who;
        Player* fish = who == "player" ? _me : Bot(who, {40, 40}, who == "boss");
        fish->SetPlayerState(S::PROTECTED);
        // Two seconds, and then the pop-up in Lay, wear the first shield down. A _shieldTime back
        // at its maximum after the contact can therefore only come from a restart.
        _engine->RunSeconds(2);
        EXPECT_LT(fish->_shieldTime, fish->_maxShieldTime);
        SharedAudio().Silent()->ClearHistory();
        Buff* buff = Lay(B::SHIELD);
        buff->OnTriggerEnter2D(Body(fish));
        EXPECT_EQ(fish->_playerState, S::PROTECTED);
        EXPECT_FLOAT_EQ(fish->_shieldTime, fish->_maxShieldTime) << "a fresh shield";
        EXPECT_EQ(Collected(), row.sound ? 1 : 0);
        // A shield buff is spent on contact, while the speed and magnet buffs stay attached for
        // their 10 s. The destruction is still pending here, so the object can be read.
        EXPECT_TRUE(buff->GetGameObject()->IsDestroyPending());
        // A dead fish takes nothing.
        Buff* second = Lay(B::SHIELD);
        const S state = fish->_playerState;
        // Written straight to the field, so nothing but the state changes. The saved state goes
        // back in once the contact has been refused.
        fish->_playerState = S::KILLED;
        second->OnTriggerEnter2D(Body(fish));
        EXPECT_FALSE(second->_isConsume);
        fish->_playerState = state;
        // The session end sweeps away the second buff, which nobody took, and the Tick below
        // completes the pending destructions, so the next row starts clean of leftovers.
        EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::SESSION_END);
        if (fish != _me) engine::Destroy(fish->GetGameObject());
        Tick();
    }
}

TEST_F(BuffTest, ASpeedBuffRidesOnTheModelForTenSecondsOfGameTime) {
    Player* bot = Bot("bot", {40, 40});
    Buff* buff = Lay(B::SPEED);
    auto* speed = dynamic_cast<BuffSpeed*>(buff);
    ASSERT_NE(speed, nullptr);
    EXPECT_FALSE(speed->_anim->ActiveSelf()) << "the effect shows only once attached";
    speed->OnTriggerEnter2D(Body(bot));
    // At local zero and scale 1 the effect sits on the model and follows its transform. The magnet
    // hangs on the fish object instead.
    EXPECT_EQ(buff->GetGameObject()->Parent(), ModelOf(bot)->GetGameObject());
    EXPECT_EQ(buff->GetTransform().LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(buff->GetTransform().LocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_TRUE(speed->_anim->ActiveSelf());
    EXPECT_FALSE(speed->_bubble->ActiveSelf());
    EXPECT_FALSE(buff->_icon->ActiveSelf());
    EXPECT_FALSE(buff->_collider->Enabled()) << "it cannot be taken again";
    EXPECT_FLOAT_EQ(SpeedBuffOf(bot), 1.5f);
    EXPECT_FLOAT_EQ(bot->_controller->_speed, bot->_controller->_normalSpeed * 1.5f);
    // Game time: a paused game holds it.
    engine::Time::SetTimeScale(0);
    // At time scale 0 these 20 s add no game time, so the full 10 s are still ahead. Then 9.9 s
    // leave the multiplier at 1.5, and 0.15 s more, 10.05 s in all, end it.
    _engine->RunSeconds(20);
    engine::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(SpeedBuffOf(bot), 1.5f);
    _engine->RunSeconds(9.9);
    EXPECT_FLOAT_EQ(SpeedBuffOf(bot), 1.5f);
    // Taken while the buff is alive: the Ref turns false once its object is destroyed, which the
    // plain pointer could not show.
    engine::Ref<Buff> ref(buff);
    _engine->RunSeconds(0.15);
    EXPECT_FLOAT_EQ(SpeedBuffOf(bot), 1.0f);
    EXPECT_FALSE(ref);
}

TEST_F(BuffTest, ASpeedBuffTakenWhileBoostingSpeedsTheBoostAtOnce) {
    PlayerController* pc = _me->_pController.Get();
    pc->SetEnabled(true);
    pc->StartBoost();
    ASSERT_TRUE(pc->_isBoost);
    Lay(B::SPEED)->OnTriggerEnter2D(Body(_me));
    // The multiplier works on whichever base speed is current, so it gives the boost speed times
    // 1.5 now and the normal speed times 1.5 after EndBoost, without a second contact.
    EXPECT_FLOAT_EQ(pc->_speed, pc->_boostSpeed * 1.5f);
    pc->EndBoost();
    EXPECT_FLOAT_EQ(pc->_speed, pc->_normalSpeed * 1.5f);
    pc->_boostValue = 1;
    pc->StartBoost();
    // Nothing has run the engine since the contact, so 10.1 s reach past the end of the effect,
    // with the second boost started in the meantime.
    _engine->RunSeconds(10.1);
    EXPECT_FLOAT_EQ(pc->_speedBuff, 1.0f) << "back to 1 whatever the boost state";
}

// The multiplier is a single value that a buff sets, not a product: two buffs give 1.5 and not
// 2.25, and the end of the first writes 1 although the second is still there.
TEST_F(BuffTest, OfTwoSpeedBuffsInARowTheFirstToRunOutSetsTheMultiplierBackToOne) {
    Player* bot = Bot("bot", {40, 40});
    Lay(B::SPEED)->OnTriggerEnter2D(Body(bot));
    _engine->RunSeconds(4);
    Buff* second = Lay(B::SPEED);  // 0.65 s of pop-up
    second->OnTriggerEnter2D(Body(bot));
    engine::Ref<Buff> secondRef(second);
    EXPECT_FLOAT_EQ(SpeedBuffOf(bot), 1.5f);
    // 4 + 0.65 + 5.5 = 10.15 s since the first contact, but only 5.5 s since the second.
    _engine->RunSeconds(5.5);  // the first has run its 10 s
    EXPECT_FLOAT_EQ(SpeedBuffOf(bot), 1.0f);
    ASSERT_TRUE(secondRef) << "while the second is still attached";
    EXPECT_EQ(second->GetGameObject()->Parent(), ModelOf(bot)->GetGameObject());
    // Now 10.5 s since the second contact. It goes as well, and the multiplier stays at 1.
    _engine->RunSeconds(5);
    EXPECT_FALSE(secondRef);
    EXPECT_FLOAT_EQ(SpeedBuffOf(bot), 1.0f);
}

TEST_F(BuffTest, AMagnetPullsSushiIntoItsFishForTenSeconds) {
    Player* bot = Bot("bot", {20, 10});
    Buff* buff = Lay(B::MAGNET);
    auto* magnet = dynamic_cast<BuffVacum*>(buff);
    ASSERT_NE(magnet, nullptr);
    EXPECT_FALSE(magnet->_vacumArea->ActiveSelf());
    magnet->OnTriggerEnter2D(Body(bot));
    EXPECT_EQ(buff->GetGameObject()->Parent(), bot->GetGameObject()) << "on the fish, not its model";
    EXPECT_TRUE(magnet->_vacumArea->ActiveSelf());
    EXPECT_FALSE(magnet->_bubble->ActiveSelf());
    // Sushi dropped within reach (a 4.5 unit area) flies into the fish, which eats it.
    _food->ShowSushi({22.5f, 10}, 3);
    // The sushi were dropped 2.5 units beside the fish. The 1.5 s have to cover both the flight
    // and the eating, as none may be left afterwards.
    _engine->RunSeconds(1.5);
    EXPECT_TRUE(_engine->FindObjectsOfType<Sushi>().empty());
    EXPECT_EQ(bot->_playerInfo->level, 3);
    // Far out of reach: left alone.
    _food->ShowSushi({20, -5}, 1);
    // This drop lies 15 units below the fish, and a second is long enough for a pull to show if
    // there were one.
    _engine->RunSeconds(1);
    ASSERT_EQ(_engine->FindObjectsOfType<Sushi>().size(), 1u);
    EXPECT_FALSE(_engine->FindObjectsOfType<Sushi>()[0]->_target);
    engine::Ref<Buff> ref(buff);
    // 1.5 + 1 + 8 = 10.5 s since the contact.
    _engine->RunSeconds(8);
    EXPECT_FALSE(ref) << "10 s after it was taken";
}

TEST_F(BuffTest, ASushiKeepsTheFirstMagnetAndABossPullsWhatItCannotEat) {
    Player* boss = Bot("boss", {20, 10}, true);
    Lay(B::MAGNET)->OnTriggerEnter2D(Body(boss));
    _food->ShowSushi({21, 10}, 1);
    Tick();
    Sushi* sushi = _engine->FindObjectsOfType<Sushi>().at(0);
    // Two more frames let the magnet's area find the sushi by itself, which fills _target.
    Tick(2);
    ASSERT_TRUE(sushi->_target);
    GameObject* first = sushi->_target.Get();
    // A second magnet reaching it changes nothing.
    GameObject* other = _engine->CreateGameObject("OtherArea");
    // The other area is handed the sushi directly. With _target already set it must not take over,
    // or a sushi between two magnets could change direction again and again.
    other->AddComponent<VacumArea>()->OnTriggerEnter2D(sushi->GetComponent<engine::Collider2D>());
    EXPECT_EQ(sushi->_target.Get(), first);
    _engine->RunSeconds(2);
    EXPECT_FALSE(sushi->IsEaten()) << "bosses never eat sushi";
    // Pulling and eating are separate: the sushi is drawn right onto the boss and stays there.
    EXPECT_EQ(sushi->GetTransform().Position().xy(), boss->GetTransform().Position().xy());
    EXPECT_FALSE(_log.Contains("Shushi trigger crash")) << "the pull area is no mouth";
}

TEST_F(BuffTest, EveryBuffVanishesWhenThePlayersFishIsKilled) {
    Player* bot = Bot("bot", {40, 40});
    Player* other = Bot("other", {-40, 30});
    Lay(B::SPEED)->OnTriggerEnter2D(Body(bot));
    Lay(B::MAGNET)->OnTriggerEnter2D(Body(other));
    Lay(B::SHIELD);
    Lay(B::SPEED, {10, -10}, false);  // still popping up
    ASSERT_EQ(_engine->FindObjectsOfType<Buff>().size(), 4u);
    ASSERT_FLOAT_EQ(SpeedBuffOf(bot), 1.5f);
    // Counted with four buffs alive: two attached, one ready and one still popping up. Four fewer
    // after the sweep shows that each of these stages holds a registration and gives it up.
    const size_t userKilled = EventManager::Instance()->onUserKilled.Count();
    EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::USER_KILLED);
    Tick();
    EXPECT_TRUE(_engine->FindObjectsOfType<Buff>().empty());
    // Removed early, a bot's speed buff still leaves it at its own pace.
    EXPECT_FLOAT_EQ(SpeedBuffOf(bot), 1.0f);
    EXPECT_EQ(EventManager::Instance()->onUserKilled.Count(), userKilled - 4) << "no registration is left";
    // The end of the match sweeps them too.
    Lay(B::MAGNET);
    EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::SESSION_END);
    Tick();
    EXPECT_TRUE(_engine->FindObjectsOfType<Buff>().empty());
}

TEST_F(BuffTest, ContactsWithWhatIsNoFishAreLoggedByKind) {
    GameObject* rock = _engine->CreateGameObject("Rock");
    auto* col = rock->AddComponent<engine::CircleCollider2D>(1.0f);
    // A model without a parent has a body but no fish behind it. That is a different failure from
    // the rock, which has no model at all, and it has its own message.
    GameObject* loose = engine::Instantiate(*Catalogues::Instance()->_playerModels[0], nullptr);
    engine::Collider2D* lonely = loose->GetComponent<PlayerModel>()->_collider.Get();
    const std::pair<int, const char*> kinds[] = {
        {B::SHIELD, "BuffShield"}, {B::SPEED, "BuffSpeed"}, {B::MAGNET, "BuffVacum"}};
    for (auto [kind, name] : kinds) {
        SCOPED_TRACE(name);
        // One buff serves for both contacts, since a failed one is only logged and does not use
        // the buff up.
        Buff* buff = Lay(kind);
        buff->OnTriggerEnter2D(col);
        EXPECT_TRUE(_log.Contains(std::string("Velquor => ") + name + " trigger crash. Obj name: Rock"));
        buff->OnTriggerEnter2D(lonely);
        EXPECT_TRUE(_log.Contains(std::string("Velquor => ") + name +
                                  " trigger crash. Model -> player is null === Collision with"));
        EXPECT_FALSE(buff->_isConsume);
    }
}

// ---------------------------------------------------------------------------------------------
// The shield special skill

class ShieldGainTest : public BuffTest {
protected:
    // The three rule values are set before InitSpecialSkill, which decides from them what to
    // listen to; 0 leaves a rule out. Each call adds a further component to the player's present
    // model.
    ShieldGain* Skill(int combo, int sushi, int boss) {
        PlayerModel* model = ModelOf(_me);
        ShieldGain* skill = model->GetGameObject()->AddComponent<ShieldGain>();
        skill->_playerModel = model;
        skill->_comboType = combo;
        skill->_sushiRequire = sushi;
        skill->_bossRequire = boss;
        skill->InitSpecialSkill();
        return skill;
    }
};

TEST_F(ShieldGainTest, ComboThreeShieldsAtTheThirdKillOfACombo) {
    Skill(3, 0, 0);
    const S want[] = {S::ACTIVE, S::ACTIVE, S::PROTECTED};
    for (int kill = 0; kill < 3; ++kill) {
        // Each call counts as one more kill of the running combo, and no engine time passes
        // between them.
        _me->UpdatePlayerScore(0);
        EXPECT_EQ(_me->_playerState, want[kill]) << "kill " << kill + 1;
    }
    // Taken down by hand, as a shield still up from the third kill would hide whether the fourth
    // grants another.
    _me->SetPlayerState(S::ACTIVE);
    _me->UpdatePlayerScore(0);
    EXPECT_EQ(_me->_playerState, S::ACTIVE) << "not again at the fourth";
}

TEST_F(ShieldGainTest, SushiAndBossRules) {
    Skill(0, 2, 1);
    PlayerModel* model = ModelOf(_me);
    // Each call counts as one sushi. With a requirement of 2 the count goes to 1, then to 2, which
    // gives the shield and starts over, then to 1 again without effect.
    model->IncreaseModelLevel();
    EXPECT_EQ(_me->_playerState, S::ACTIVE);
    model->IncreaseModelLevel();
    EXPECT_EQ(_me->_playerState, S::PROTECTED) << "every second sushi";
    _me->SetPlayerState(S::ACTIVE);
    model->IncreaseModelLevel();
    EXPECT_EQ(_me->_playerState, S::ACTIVE) << "the count started over";
    // The argument says whether the victim was a boss, and an ordinary kill must not set off the
    // rule.
    _me->OnGainKill(false);
    EXPECT_EQ(_me->_playerState, S::ACTIVE);
    _me->OnGainKill(true);
    EXPECT_EQ(_me->_playerState, S::PROTECTED) << "a boss kill";
    _me->SetPlayerState(S::ACTIVE);
    // Only the rules asked for listen.
    ShieldGain* unused = Skill(0, 0, 0);
    (void)unused;
    // The first skill has sushi and boss rules but no combo rule, and the second has no rule at
    // all, so two kills in a row leave the fish without a shield.
    _me->UpdatePlayerScore(0);
    _me->UpdatePlayerScore(0);
    EXPECT_EQ(_me->_playerState, S::ACTIVE);
}

TEST_F(ShieldGainTest, ASkillStopsListeningWithItsModel) {
    Skill(2, 0, 1);
    // Counted with the skill in place. It listens once for combos and once for kills, so each
    // count has to fall by exactly one when its model goes.
    const size_t combo = _me->onComboGain.Count();
    const size_t kills = _me->onPlayerGainKill.Count();
    ASSERT_GE(combo, 1u);
    // A new match's model replaces the old one.
    _me->_pController->InitControl(false, false);
    _me->SetPlayerState(S::ACTIVE);
    Tick();
    EXPECT_EQ(_me->onComboGain.Count(), combo - 1);
    EXPECT_EQ(_me->onPlayerGainKill.Count(), kills - 1);
    _me->OnGainKill(true);
    EXPECT_EQ(_me->_playerState, S::ACTIVE);
}

TEST_F(ShieldGainTest, TheShippedSkinsCarryTheirSkill) {
    // 02 pufferfish: combo 3; 07 lanternfish: 8 sushi; 15 mandarin: boss kills.
    const auto& skins = Catalogues::Instance()->_playerModels;
    // The highest index read below is 15, so at least 16 skins are needed.
    ASSERT_GT(skins.size(), 15u);
    const ShieldGain* puffer = skins[2]->GetComponent<ShieldGain>();
    ASSERT_NE(puffer, nullptr);
    EXPECT_EQ(puffer->_comboType, 3);
    ASSERT_NE(skins[7]->GetComponent<ShieldGain>(), nullptr);
    EXPECT_EQ(skins[7]->GetComponent<ShieldGain>()->_sushiRequire, 8);
    ASSERT_NE(skins[15]->GetComponent<ShieldGain>(), nullptr);
    EXPECT_EQ(skins[15]->GetComponent<ShieldGain>()->_bossRequire, 1);
    EXPECT_EQ(skins[0]->GetComponent<ShieldGain>(), nullptr);
    // A copy points at its own model.
    GameObject* copy = engine::Instantiate(*skins[2], nullptr);
    // Had the copy kept the reference of the skin it was made from, its skill would act on the
    // catalogue's model and not on the fish in play.
    EXPECT_EQ(copy->GetComponent<ShieldGain>()->_playerModel.Get(), copy->GetComponent<PlayerModel>());
}

}  // namespace
