#pragma once
// The ad mediation network, made locally: house advertisements for the game's own features, shown
// as overlays inside the game (HouseAdView). It behaves like a mediation SDK towards its caller:
// the SDK starts after a delay; a load answers later with loaded or load failed (no fill, by the
// settings' fill rate, or every time with adsFail "load"); showing an ad that is not ready, or any
// ad with adsFail "show", fails to display; a shown ad reports displayed and its paid impression,
// a rewarded one its reward once watched to the end, and hidden when the player closes it. The
// banner loads by itself, and again 30 s after a failed load.
#include <functional>
#include <map>
#include <string>

#include "engine/core/random.h"
#include "engine/scene/scene.h"

class LocalServices;
class HouseAdView;

class LocalAdNetwork {
public:
    static constexpr const char* NETWORK_NAME = "Bladefin House Ads";
    static constexpr float BANNER_RELOAD_DELAY = 30.0f;
    // What one impression earns, in USD.
    static constexpr double INTERSTITIAL_REVENUE = 0.0125;
    static constexpr double REWARDED_REVENUE = 0.0210;
    static constexpr double BANNER_REVENUE = 0.0008;

    enum class Format { INTERSTITIAL, REWARDED, BANNER };

    struct AdInfo {
        std::string adUnitIdentifier;
        std::string adFormat;  // "INTER", "REWARDED", "BANNER"
        std::string networkName;
        std::string creative;  // which house advertisement
        double revenue = 0;
    };
    struct ErrorInfo {
        int code = 0;
        std::string message;
    };
    struct Reward {
        std::string label = "coins";
        int amount = 1;
    };

    using AdHandler = std::function<void(const std::string& adUnitId, const AdInfo& info)>;
    using ErrorHandler = std::function<void(const std::string& adUnitId, const ErrorInfo& error)>;
    using DisplayErrorHandler =
        std::function<void(const std::string& adUnitId, const ErrorInfo& error, const AdInfo& info)>;
    using RewardHandler =
        std::function<void(const std::string& adUnitId, const Reward& reward, const AdInfo& info)>;

    // One set per format; a format's handlers are set once by whoever prepares it.
    struct Events {
        AdHandler onLoaded;
        ErrorHandler onLoadFailed;
        AdHandler onDisplayed;
        DisplayErrorHandler onDisplayFailed;
        AdHandler onClicked;
        AdHandler onHidden;
        AdHandler onRevenuePaid;
        RewardHandler onReceivedReward;  // rewarded only
        AdHandler onExpanded;            // banner only
        AdHandler onCollapsed;           // banner only
    };

    static constexpr int ERROR_NO_FILL = 204;
    static constexpr int ERROR_LOAD = -1;
    static constexpr int ERROR_NOT_READY = -24;
    static constexpr int ERROR_DISPLAY = -23;

    explicit LocalAdNetwork(LocalServices& host);
    ~LocalAdNetwork();

    // ---- the SDK ----
    void SetSdkInitializedCallback(std::function<void()> callback) {
        _onSdkInitialized = std::move(callback);
    }
    void SetSdkKey(std::string key) { _sdkKey = std::move(key); }
    void SetUserId(std::string id) { _userId = std::move(id); }
    void InitializeSdk();
    bool IsInitialized() const { return _initialized; }

    Events& InterstitialEvents() { return _events[static_cast<int>(Format::INTERSTITIAL)]; }
    Events& RewardedEvents() { return _events[static_cast<int>(Format::REWARDED)]; }
    Events& BannerEvents() { return _events[static_cast<int>(Format::BANNER)]; }

    // ---- interstitials and rewarded ads ----
    void LoadInterstitial(const std::string& adUnitId) { Load(Format::INTERSTITIAL, adUnitId); }
    void LoadRewardedAd(const std::string& adUnitId) { Load(Format::REWARDED, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const {
        return IsReady(Format::INTERSTITIAL, adUnitId);
    }
    bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(Format::REWARDED, adUnitId); }
    void ShowInterstitial(const std::string& adUnitId) { Show(Format::INTERSTITIAL, adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId) { Show(Format::REWARDED, adUnitId); }

    // ---- the banner ----
    enum class BannerPosition { BOTTOM_CENTER, TOP_CENTER };
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value);
    void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    bool IsBannerVisible() const;

    // The overlay that shows the ads; made on first use.
    HouseAdView* View();
    // The overlay if it was made; never makes it.
    HouseAdView* BuiltView() const { return _view.Get(); }
    // Loads started so far, per format (for tests and the debug log).
    int LoadCount(Format format) const { return _loads[static_cast<int>(format)]; }

private:
    struct Unit {
        bool loading = false;
        bool ready = false;
        AdInfo ad;
    };
    struct Banner {
        std::string id;
        bool created = false;
        bool loaded = false;
        bool loading = false;
        bool wanted = false;  // asked to show
        bool paid = false;    // this load's impression has been reported
        std::map<std::string, std::string> extras;
        engine::Color background{0, 0, 0, 0};
    };

    void Load(Format format, const std::string& adUnitId);
    bool IsReady(Format format, const std::string& adUnitId) const;
    void Show(Format format, const std::string& adUnitId);
    // True when this load finds an ad.
    bool DrawFill();
    AdInfo MakeAd(Format format, const std::string& adUnitId);
    void LoadBanner();
    void UpdateBanner();
    void Emit(const AdHandler& handler, const std::string& id, const AdInfo& info);

    LocalServices& _host;
    Events _events[3];
    std::map<std::string, Unit> _units[2];
    int _loads[3] = {0, 0, 0};
    Banner _banner;
    engine::RandomGenerator _random;
    std::function<void()> _onSdkInitialized;
    std::string _sdkKey;
    std::string _userId;
    bool _initializing = false;
    bool _initialized = false;
    int _nextCreative[3] = {0, 0, 0};  // per format, so each shows every promotion in turn
    engine::Ref<HouseAdView> _view;
};
