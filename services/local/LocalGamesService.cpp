/*
 * Runs sign-in as a delayed answer to a list of subscribers, and keeps each score board as a JSON
 * array under its own key in the preferences. Authenticate works out the result and Answer hands
 * it round. ReportScore and ShowLeaderboardUI both read through Board, so they work on a list that
 * is already checked, sorted and cut to size.
 */
#include "services/local/LocalGamesService.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/prefs/preference_store.h"
#include "services/local/LeaderboardView.h"
#include "services/local/LocalServices.h"

using engine::Log;
using nlohmann::json;

LocalGamesService::LocalGamesService(LocalServices& host) : _host(host) {}

void LocalGamesService::Authenticate() {
    if (_signingIn) return;
    _signingIn = true;
    _host.Post(_host._settings.signInDelay, [this] {
        // Cleared before the subscribers are told, so a handler may ask for another sign-in at
        // once.
        _signingIn = false;
        // The mode and the network are looked at when the answer is due, not when sign-in was
        // requested.
        const SignInMode mode = _host._settings.signIn;
        const bool online = engine::Device::Current().IsReachable() && mode != SignInMode::OFFLINE;
        if (!online)
            Log::Info("LocalGamesService: sign-in failed, no network");
        else if (mode == SignInMode::FAIL)
            Log::Info("LocalGamesService: sign-in refused");
        Answer(online && mode == SignInMode::OK);
    });
}

void LocalGamesService::Answer(bool ok) {
    // Set before the handlers run, so they already see IsAuthenticated as true. A later failure
    // does not clear it.
    if (ok) _signedIn = true;
    // A copy: a subscriber may unsubscribe while it is told.
    const std::vector<Subscriber> subscribers = _subscribers;
    for (const Subscriber& s : subscribers) {
        // Skips a subscriber that an earlier handler removed during this round. One added during
        // the round is not in the copy and waits for the next answer.
        const bool still = std::any_of(_subscribers.begin(), _subscribers.end(),
                                       [&](const Subscriber& x) { return x.handle == s.handle; });
        if (!still) continue;
        const Handler& h = ok ? s.succeeded : s.failed;
        if (h) h();
    }
}

int LocalGamesService::SubscribeSignIn(Handler succeeded, Handler failed) {
    // Handles count up from 1 and are not reused, so an old handle cannot remove a newer
    // subscriber.
    const int handle = _nextHandle++;
    _subscribers.push_back({handle, std::move(succeeded), std::move(failed)});
    return handle;
}

void LocalGamesService::UnsubscribeSignIn(int handle) {
    std::erase_if(_subscribers, [handle](const Subscriber& s) { return s.handle == handle; });
}

std::vector<LocalGamesService::Score> LocalGamesService::Board(const std::string& board) const {
    std::vector<Score> out;
    const std::string key = BOARD_KEY_PREFIX + board;
    const std::string text = engine::Prefs::Current().GetString(key, "");
    // A board that was never written reads as empty without a warning.
    if (text.empty()) return out;
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        Log::Warning("LocalGamesService: the board \"" + board +
                     "\" in the profile cannot be read; it reads as empty");
        return out;
    }
    for (const json& e : doc) {
        // The score must be a whole number: an entry with 12.5 is dropped and the others are kept.
        if (!e.is_object() || !e.contains("score") || !e["score"].is_number_integer() ||
            !e.contains("date") || !e["date"].is_string()) {
            Log::Warning("LocalGamesService: an entry of the board \"" + board +
                         "\" cannot be read; dropped");
            continue;
        }
        out.push_back({e["score"].get<int64_t>(), e["date"].get<std::string>()});
    }
    // Restores the order ReportScore's search depends on, whatever order the text had; being
    // stable, it leaves equal scores as they were stored.
    std::stable_sort(out.begin(), out.end(),
                     [](const Score& a, const Score& b) { return a.score > b.score; });
    if (out.size() > BOARD_SIZE) out.resize(BOARD_SIZE);
    return out;
}

void LocalGamesService::ReportScore(int64_t score, const std::string& board) {
    std::vector<Score> scores = Board(board);
    const Score entry{score, engine::FormatInvariantDateTime(engine::Device::Current().Now())};
    // After every equal score: the earlier one keeps its place.
    auto at = std::upper_bound(scores.begin(), scores.end(), entry,
                               [](const Score& a, const Score& b) { return a.score > b.score; });
    // The comparison is reversed for the descending list. Reporting 30 to 50, 30, 30, 10 finds
    // index 3 and gives 50, 30, 30, 30, 10.
    scores.insert(at, entry);
    // On a full board the eleventh entry falls off, which is the new one when it ranks below or
    // level with the other ten.
    if (scores.size() > BOARD_SIZE) scores.resize(BOARD_SIZE);
    json doc = json::array();
    for (const Score& s : scores) doc.push_back({{"score", s.score}, {"date", s.date}});
    engine::Prefs::Current().SetString(BOARD_KEY_PREFIX + board, doc.dump());
    Log::Info("LocalGamesService: score " + std::to_string(score) + " reported to \"" + board + "\"");
}

void LocalGamesService::ShowLeaderboardUI(const std::string& board) {
    if (LeaderboardView* v = View()) v->Open(board, Board(board));
}

LeaderboardView* LocalGamesService::View() {
    // Reuses the screen while the reference still yields one, and otherwise builds it again;
    // ShowLeaderboardUI allows for null.
    if (LeaderboardView* v = _view.Get()) return v;
    _view = LeaderboardView::Build();
    return _view.Get();
}
