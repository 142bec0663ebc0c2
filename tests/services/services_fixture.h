#pragma once
// A game scene with the platform services in it: the UI manager on a canvas, the local service
// layer and the facades built the way the game builds them, an in-memory profile, silent audio and
// the device's clock and focus under the test's control. Settings answer quickly and ads are
// short, so a test needs few frames; time is driven frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "services/AdsManager.h"
#include "services/FirebaseManager.h"
#include "services/ServicesScene.h"
#include "services/local/HouseAdView.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalAnalytics.h"
#include "services/local/LocalServices.h"
#include "services/local/ServiceSettings.h"
#include "shell/PopupTemplates.h"
#include "shell/Popups/Toast.h"
#include "shell/UIManager.h"

namespace services_test {

constexpr float FRAME = 1.0f / 60.0f;

inline ServiceSettings QuickSettings() {
    ServiceSettings s;
    s.sdkInitDelay = 0.1f;
    s.adLoadDelay = 0.2f;
    s.adShowDelay = 0.1f;
    s.bannerDelay = 0.2f;
    s.dependencyCheckDelay = 0.1f;
    s.fetchDelay = 0.3f;
    s.activateDelay = 0.1f;
    s.signInDelay = 0.3f;
    s.interstitialSeconds = 2;
    s.rewardedSeconds = 3;
    return s;
}

inline std::filesystem::path ShippedRemoteConfig() {
    return std::filesystem::path(BLADEFIN_CONTENT_DIR) / ServiceSettings::SHIPPED_REMOTE_CONFIG;
}

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Device::Current().Reset();
        previousRoot = engine::Resources::Current().Root();
        engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
        engine.CreateScene("Game");
    }
    void TearDown() override {
        ServiceSettings::Install({});
        engine::Time::SetTimeScale(1);
        engine::Device::Current().Reset();
        engine::Resources::Current().SetRoot(previousRoot);
    }

    // The UI manager and the services, as the game scene has them.
    void Build(ServiceSettings settings = QuickSettings(), bool withUi = true) {
        ServiceSettings::Install(settings);
        if (withUi) ui = PopupTemplates::BuildUIManager(engine::CreateCanvas("Canvas"));
        services = BuildServices();
        ads = services._ads;
        firebase = services._firebase;
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(FRAME);
    }
    void Seconds(double s) { engine.RunSeconds(s, 60.0f); }
    // Runs frames until cond holds, at most `limit` seconds; false when it never did.
    template <class F>
    bool Until(F cond, double limit = 30) {
        for (double t = 0; t < limit; t += FRAME) {
            if (cond()) return true;
            engine.Tick(FRAME);
        }
        return cond();
    }

    LocalAdNetwork& Net() { return LocalServices::Instance()->Ads(); }
    LocalAnalytics& Analytics() { return LocalServices::Instance()->Analytics(); }
    HouseAdView* AdView() { return Net().View(); }
    bool AdOpen() { return AdView()->IsOpen(); }
    // Taps the ad's close button (only when the button is there).
    void TapClose() {
        engine::Button* close = AdView()->_btnClose.Get();
        ASSERT_TRUE(close && close->GetGameObject()->ActiveInHierarchy()) << "no close button on screen";
        close->Click();
    }
    std::vector<std::string> ToastTexts() const {
        std::vector<std::string> out;
        if (!ui) return out;
        for (engine::GameObject* ch : ui->GetGameObject()->Children())
            if (auto* t = ch->GetComponent<Toast>(); t && !ch->IsDestroyPending())
                out.push_back(t->_text->GetText());
        return out;
    }
    // Analytics records of one kind and name, in arrival order.
    std::vector<LocalAnalytics::Record> RecordsNamed(const std::string& name, const char* kind = "event") {
        std::vector<LocalAnalytics::Record> out;
        for (const auto& r : Analytics().Records())
            if (r.name == name && r.kind == kind) out.push_back(r);
        return out;
    }

    std::filesystem::path previousRoot;
    engine::Engine engine{11};
    engine::NullRenderDevice device{{1280, 720}};
    engine::Renderer renderer{engine, device};
    engine::AudioSystem audio{engine, engine::AudioBackendKind::Silent};
    UIManager* ui = nullptr;
    ServicesObjects services;
    AdsManager* ads = nullptr;
    FirebaseManager* firebase = nullptr;
    engine::LogCapture log;
};

}  // namespace services_test
