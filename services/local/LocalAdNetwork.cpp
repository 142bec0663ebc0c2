/*
 * Answers ad requests with callbacks, most of them queued through the host's Post so that they
 * arrive after the settings' delays; a watched or closed ad is reported by the overlay view
 * itself. Interstitial and rewarded units follow one path: Load marks a unit ready and gives it an
 * ad, and Show uses that readiness up and opens the view. The banner has a single shared state
 * instead, whose flags UpdateBanner turns into visibility and a paid impression. InitializeSdk has
 * to have answered before Load accepts anything.
 */
#include "services/local/LocalAdNetwork.h"

#include <utility>

#include "engine/core/log.h"
#include "services/local/HouseAdView.h"
#include "services/local/LocalServices.h"

using engine::Log;

namespace {

// These strings go out to handlers in AdInfo::adFormat; BANNER takes the default branch.
const char* FormatName(LocalAdNetwork::Format format) {
    switch (format) {
        case LocalAdNetwork::Format::INTERSTITIAL:
            return "INTER";
        case LocalAdNetwork::Format::REWARDED:
            return "REWARDED";
        default:
            return "BANNER";
    }
}

}  // namespace

// Reads the host's settings at once, so they must be filled in before this object is made.
LocalAdNetwork::LocalAdNetwork(LocalServices& host) : _host(host), _random(host._settings.seed) {}

// Defined here, where HouseAdView is a complete type; the header only forward-declares it.
LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::InitializeSdk() {
    // _initializing is not cleared after the answer, so a repeated call at any time does nothing.
    if (_initializing || _initialized) return;
    _initializing = true;
    _host.Post(_host._settings.sdkInitDelay, [this] {
        // Set before the callback runs, so the callback can start loads straight away.
        _initialized = true;
        Log::Info("LocalAdNetwork: SDK ready (key \"" + _sdkKey + "\", user \"" + _userId + "\")");
        if (_onSdkInitialized) _onSdkInitialized();
    });
}

bool LocalAdNetwork::DrawFill() {
    // The forced failure and the limits 0 and 1 return without taking a random number; only a
    // fractional fill advances the generator. With a fill of 0.7 a draw of 0.65 finds an ad and a
    // draw of 0.9 does not.
    if (_host._settings.adsFail == AdsFail::LOAD) return false;
    const float fill = _host._settings.adsFill;
    if (fill >= 1) return true;
    if (fill <= 0) return false;
    return _random.Value() < fill;
}

LocalAdNetwork::AdInfo LocalAdNetwork::MakeAd(Format format, const std::string& adUnitId) {
    AdInfo ad;
    ad.adUnitIdentifier = adUnitId;
    ad.adFormat = FormatName(format);
    ad.networkName = NETWORK_NAME;
    // A reference into the per-format counter: each call to MakeAd moves that format on to its
    // next creative. With a count of 3 the indexes run 0, 1, 2, 0.
    int& next = _nextCreative[static_cast<int>(format)];
    ad.creative = HouseAdView::CreativeName(next);
    next = (next + 1) % HouseAdView::CREATIVE_COUNT;
    ad.revenue = format == Format::INTERSTITIAL ? INTERSTITIAL_REVENUE
                 : format == Format::REWARDED   ? REWARDED_REVENUE
                                                : BANNER_REVENUE;
    return ad;
}

void LocalAdNetwork::Emit(const AdHandler& handler, const std::string& id, const AdInfo& info) {
    // Calling an empty std::function throws, so a handler nobody set is skipped.
    if (handler) handler(id, info);
}

void LocalAdNetwork::Load(Format format, const std::string& adUnitId) {
    // An early load is dropped without any handler being called, so the caller has to wait for the
    // SDK callback and ask again.
    if (!_initialized) {
        Log::Warning("LocalAdNetwork: load before the SDK is ready ignored");
        return;
    }
    // Creates the unit on first use. _units has two slots, so format must be INTERSTITIAL or
    // REWARDED here and in IsReady and Show; BANNER would index past the end.
    Unit& unit = _units[static_cast<int>(format)][adUnitId];
    if (unit.loading) return;  // one load at a time per unit
    unit.loading = true;
    ++_loads[static_cast<int>(format)];
    // Drawn when the load is requested rather than when it is answered, so the random numbers are
    // used in the order of the requests.
    const bool filled = DrawFill();
    _host.Post(_host._settings.adLoadDelay, [this, format, adUnitId, filled] {
        Unit& u = _units[static_cast<int>(format)][adUnitId];
        // Cleared before any handler is called, so a handler may start the next load for the same
        // unit.
        u.loading = false;
        Events& ev = _events[static_cast<int>(format)];
        // A failed load leaves ready and ad alone: an ad loaded earlier can still be shown.
        if (!filled) {
            const bool forced = _host._settings.adsFail == AdsFail::LOAD;
            const ErrorInfo error{forced ? ERROR_LOAD : ERROR_NO_FILL, forced ? "Load failed" : "No Fill"};
            if (ev.onLoadFailed) ev.onLoadFailed(adUnitId, error);
            return;
        }
        // A unit that is still ready keeps the ad it has; the load is answered with that same ad
        // and the creative rotation does not move.
        if (!u.ready) u.ad = MakeAd(format, adUnitId);
        u.ready = true;
        Emit(ev.onLoaded, adUnitId, u.ad);
    });
}

bool LocalAdNetwork::IsReady(Format format, const std::string& adUnitId) const {
    const auto& units = _units[static_cast<int>(format)];
    // Uses find rather than [], so asking about an unknown unit does not create it.
    auto it = units.find(adUnitId);
    return it != units.end() && it->second.ready;
}

void LocalAdNetwork::Show(Format format, const std::string& adUnitId) {
    Unit& unit = _units[static_cast<int>(format)][adUnitId];
    // Copied because the callbacks below run later, when another load may have replaced the unit's
    // ad. For a unit that was never loaded it is an AdInfo with empty fields.
    const AdInfo ad = unit.ad;
    auto fail = [this, format, adUnitId, ad](int code, const char* message) {
        _host.Post(_host._settings.adShowDelay, [this, format, adUnitId, ad, code, message] {
            Events& e = _events[static_cast<int>(format)];
            if (e.onDisplayFailed) e.onDisplayFailed(adUnitId, ErrorInfo{code, message}, ad);
        });
    };
    if (!unit.ready) {
        fail(ERROR_NOT_READY, "Ad not ready");
        return;
    }
    // Cleared ahead of the two checks below, so an attempt that fails to display also uses the ad
    // up and a new load is needed.
    unit.ready = false;  // an ad is shown once
    if (_host._settings.adsFail == AdsFail::SHOW) {
        fail(ERROR_DISPLAY, "Ad failed to display");
        return;
    }
    HouseAdView* view = View();
    if (!view) {
        fail(ERROR_DISPLAY, "No screen to show the ad on");
        return;
    }
    const bool rewarded = format == Format::REWARDED;
    const float seconds = rewarded ? _host._settings.rewardedSeconds : _host._settings.interstitialSeconds;
    // The view lives in the scene on its own: its answers check that this network is still there.
    engine::Ref<LocalServices> alive(&_host);
    view->Open(
        rewarded ? HouseAdView::Kind::REWARDED : HouseAdView::Kind::INTERSTITIAL,
        HouseAdView::CreativeIndex(ad.creative), seconds,
        // Watched to the end.
        [this, alive, adUnitId, ad, rewarded] {
            // The view gives this answer for both kinds, but an interstitial has no reward to
            // report. Reward{} carries its defaults, 1 of "coins".
            if (!rewarded || !alive) return;
            Events& e = _events[static_cast<int>(Format::REWARDED)];
            if (e.onReceivedReward) e.onReceivedReward(adUnitId, Reward{}, ad);
        },
        // Closed.
        [this, alive, format, adUnitId, ad] {
            if (alive) Emit(_events[static_cast<int>(format)].onHidden, adUnitId, ad);
        });
    // Both handlers run from one posted call, which fixes their order: displayed first, then the
    // revenue.
    _host.Post(0, [this, format, adUnitId, ad] {
        Events& e = _events[static_cast<int>(format)];
        Emit(e.onDisplayed, adUnitId, ad);
        Emit(e.onRevenuePaid, adUnitId, ad);
    });
}

// ---- the banner ----

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition /*position*/) {
    // There is one banner: a second call is ignored even when it names another unit.
    if (_banner.created) return;
    _banner.id = adUnitId;
    _banner.created = true;
    LoadBanner();
}

void LocalAdNetwork::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                             const std::string& value) {
    // The id is known only once CreateBanner has run, so parameters and the background colour have
    // to be set after it.
    if (adUnitId == _banner.id) _banner.extras[key] = value;
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
    if (adUnitId == _banner.id) _banner.background = color;
}

void LocalAdNetwork::LoadBanner() {
    if (_banner.loading) return;
    _banner.loading = true;
    ++_loads[static_cast<int>(Format::BANNER)];
    const bool filled = DrawFill();
    _host.Post(_host._settings.bannerDelay, [this, filled] {
        // Cleared first, otherwise the retry below would be turned away by the check at the top of
        // LoadBanner.
        _banner.loading = false;
        Events& ev = BannerEvents();
        if (!filled) {
            if (ev.onLoadFailed) ev.onLoadFailed(_banner.id, ErrorInfo{ERROR_NO_FILL, "No Fill"});
            // The SDK tries again by itself.
            _host.Post(BANNER_RELOAD_DELAY, [this] { LoadBanner(); });
            return;
        }
        _banner.loaded = true;
        // Each successful load may earn one impression, so the flag starts again here, before
        // UpdateBanner looks at it.
        _banner.paid = false;
        Emit(ev.onLoaded, _banner.id, MakeAd(Format::BANNER, _banner.id));
        // If ShowBanner was called while the load was under way, wanted is already set and the
        // banner appears now.
        UpdateBanner();
    });
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId) {
    if (!_banner.created || adUnitId != _banner.id) return;
    // Only records the wish; the banner becomes visible once it has loaded as well.
    _banner.wanted = true;
    UpdateBanner();
}

void LocalAdNetwork::HideBanner(const std::string& adUnitId) {
    if (!_banner.created || adUnitId != _banner.id) return;
    _banner.wanted = false;
    UpdateBanner();
}

bool LocalAdNetwork::IsBannerVisible() const {
    return _banner.created && _banner.loaded && _banner.wanted;
}

void LocalAdNetwork::UpdateBanner() {
    // Hiding a banner, or loading one nobody asked to see, does not build the overlay; it is built
    // when the banner must show and otherwise updated only if it exists.
    HouseAdView* view = IsBannerVisible() || _view ? View() : nullptr;
    if (view) view->ShowBanner(IsBannerVisible(), _banner.background);
    if (IsBannerVisible() && !_banner.paid) {
        // Set before posting, so another update cannot queue a second payment. Show, hide and show
        // again within one load reports 0.0008 once.
        _banner.paid = true;
        const AdInfo ad = MakeAd(Format::BANNER, _banner.id);
        _host.Post(0, [this, ad] { Emit(BannerEvents().onRevenuePaid, _banner.id, ad); });
    }
}

HouseAdView* LocalAdNetwork::View() {
    // Builds the overlay whenever the reference yields none. The result can be null, and Show and
    // UpdateBanner both check for it.
    if (HouseAdView* v = _view.Get()) return v;
    _view = HouseAdView::Build();
    return _view.Get();
}
