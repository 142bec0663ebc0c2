/*
 * Runs the whole arena scene without a display and lets a test decide when time moves. SetUp
 * prepares the process-wide state, gives a derived class its chance to write the profile, and only
 * then builds the scene. A test then sets a profile, ends a match through FinishMatch, and steps
 * frames or seconds before reading dialogs, labels, logs and sounds. Time scale, content root,
 * device and service settings outlive a single test, so TearDown puts them back.
 */
#pragma once
// The game scene on the shipped content, headless: the arena with its UI manager and every dialog,
// a window-sized null device (pictures have their own sizes), pointer input, silent audio and an
// in-memory profile. Matches are ended by hand with the heads a test wants.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/ArenaManager.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/PlayerModel.h"
#include "arena/match/ArenaScene.h"
#include "core/Config.h"
#include "core/EventManager.h"
#include "core/PlayerInfoManager.h"
#include "core/UserData.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "progression/EndGameView.h"
#include "progression/ItemShop.h"
#include "progression/ShopView.h"
#include "progression/UnlockView.h"
#include "progression/WinView.h"
#include "services/AdsManager.h"
#include "services/local/ServiceSettings.h"
#include "shell/UIManager.h"

namespace progression_test {

constexpr float FRAME = 1.0f / 60.0f;
constexpr engine::Vec2 WINDOW{1280, 720};

// A profile as a test wants it, written before the game scene is built.
struct ProfileSetup {
    int level = 0;
    int collected = 0;
    int mapUnlocked = 0;
};

class ProgressionTest : public ::testing::Test {
protected:
    // The order matters: the in-memory preferences and the content root must be in place before
    // BeforeScene writes a profile and Build loads the scene. The old root is remembered first so
    // that TearDown can restore it.
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        _previousRoot = engine::Resources::Current().Root();
        engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
        engine::Device::Current().Reset();
        BeforeScene();
        Build();
    }
    void TearDown() override {
        ServiceSettings::Install({});
        // A test may stop in the middle of a sped-up count, and the scale is static, so the next
        // test would otherwise start fast.
        engine::Time::SetTimeScale(1);
        engine::Resources::Current().SetRoot(_previousRoot);
        engine::Device::Current().Reset();
    }
    // Profile writes that the scene's start-up must see.
    virtual void BeforeScene() {}

    void Build() {
        _engine.CreateScene("Game");
        ArenaSceneOptions options;
        options.match = true;
        options.autoplay = true;
        _scene = BuildArenaScene(_engine, options);
        _arena = _scene._arena;
        _ui = UIManager::Find();
        Frames(1);
    }

    // Values left out of the initialiser are 0 and are written too: {3, 2} also sets the unlocked
    // map back to 0.
    static void SetProfile(ProfileSetup p) {
        UserData::_userLevel(p.level);
        UserData::_userFishCollected(p.collected);
        UserData::_mapUnlocked(p.mapUnlocked);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) _engine.Tick(FRAME);
    }
    void Seconds(double s) { _engine.RunSeconds(s, 60.0f); }

    // Looked up afresh on each call instead of being kept, and null when the controller or its
    // model is not there.
    PlayerModel* Model() const {
        PlayerController* pc = _arena->_playerController.Get();
        return pc ? pc->_model.Get() : nullptr;
    }

    // A match that ends with these heads on the player's blade, then the results as the arena opens
    // them after the interstitial.
    void FinishMatch(const std::vector<int>& heads, int weaponLevel = 0, int bestRank = -1, int kills = -1) {
        // The heads and statistics go in after the match has started and before EndSession,
        // because the results read what the player holds at that point. A negative bestRank or
        // kills leaves the match's own value alone. The ASSERT leaves only this helper, so the
        // calling test runs on after a failure.
        PlayerInfoManager::Instance()->GetBotInfoQueue();
        _arena->InitArena();
        Frames(2);
        PlayerModel* model = Model();
        ASSERT_NE(model, nullptr);
        model->_listHeadIndex = heads;
        model->_weaponLevel = weaponLevel;
        if (bestRank >= 0) _arena->_player->_highestRank = bestRank;
        if (kills >= 0) _arena->_player->_totalKill = kills;
        _arena->EndSession();
        _ui->ShowReplayView(true);
    }
    static std::vector<int> Heads(int n) {
        std::vector<int> out;
        // Head indexes repeat after 19: Heads(22) ends with 0 and 1.
        for (int i = 0; i < n; ++i) out.push_back(i % 20);
        return out;
    }
    // Game seconds a count of n heads takes from the opening of the results.
    static double CountSeconds(int n) {
        // With a 0.5 s wait at each end and 0.3 s per head, 7 heads take 0.5 + 2.1 + 0.5 = 3.1 s.
        // Time scale shortens this in real frames.
        return EndGameView::COUNT_START_WAIT + EndGameView::HEAD_INTERVAL * n + EndGameView::COUNT_END_WAIT;
    }

    EndGameView* Results() const { return _ui->_endGameView.Get(); }
    UnlockView* Unlock() const { return _ui->_unlockView.Get(); }
    ShopView* Shop() const { return _ui->_shopView.Get(); }
    // A dialog that is missing counts as closed, so EXPECT_FALSE(Open(...)) also passes when there
    // is no such dialog.
    static bool Open(const Popup* p) { return p && p->GetGameObject()->ActiveInHierarchy(); }
    static bool Shown(const engine::Ref<engine::GameObject>& obj) { return obj && obj->ActiveInHierarchy(); }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->GetText() : std::string(); }
    static void Press(const engine::Ref<engine::GameObject>& obj) {
        ASSERT_TRUE(obj && obj->ActiveInHierarchy())
            << (obj ? obj->Name() : std::string("none")) << " is not shown";
        // Clicks the button component directly, without pointer input, so the check above is what
        // keeps a test from pressing something the player could not see.
        obj->GetComponent<engine::Button>()->Click();
    }
    static void Press(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button && button->GetGameObject()->ActiveInHierarchy()) << "the button is not shown";
        button->Click();
    }
    size_t Sounds(const std::string& clip) {
        size_t n = 0;
        for (const auto& p : _audio.Silent()->History()) n += p.clip == clip;
        return n;
    }

    std::filesystem::path _previousRoot;
    // The members below take a reference to the engine, so it has to be declared before them: it
    // is then built first and destroyed last.
    engine::Engine _engine{21};
    engine::Input _input{_engine, WINDOW};
    engine::NullRenderDevice _device{WINDOW};
    engine::Renderer _renderer{_engine, _device};
    engine::EventSystem _events{_engine, _renderer};
    engine::AudioSystem _audio{_engine, engine::AudioBackendKind::Silent};
    // Gathers lines over the whole test, so Contains can also match a line from an earlier case of
    // a loop.
    engine::LogCapture _log;
    ArenaSceneObjects _scene;
    ArenaManager* _arena = nullptr;
    UIManager* _ui = nullptr;
};

}  // namespace progression_test
