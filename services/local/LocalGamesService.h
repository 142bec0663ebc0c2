#pragma once
// The games service, made locally: sign-in that succeeds, fails or finds no network as the
// settings say (and fails whenever the device is offline), a leaderboard screen of our own, and
// score boards kept in the profile database, each the player's ten best scores with their dates.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

class LocalServices;
class LeaderboardView;

class LocalGamesService {
public:
    static constexpr const char* BOARD_KEY_PREFIX = "Leaderboard_";
    static constexpr int BOARD_SIZE = 10;

    struct Score {
        int64_t score = 0;
        std::string date;  // "MM/dd/yyyy HH:mm:ss", local time
        bool operator==(const Score&) const = default;
    };
    using Handler = std::function<void()>;

    explicit LocalGamesService(LocalServices& host);

    bool IsRuntimeInitialized() const { return _runtime; }
    void InitializeRuntime() { _runtime = true; }
    // Signed in during this run.
    bool IsAuthenticated() const { return _signedIn; }
    // Starts a sign-in; its answer goes to every subscriber. A second request while one is under
    // way joins it.
    void Authenticate();
    int SubscribeSignIn(Handler succeeded, Handler failed);
    void UnsubscribeSignIn(int handle);

    void ShowLeaderboardUI(const std::string& board);
    void ReportScore(int64_t score, const std::string& board);
    // Best first; equal scores keep the earlier one first. Entries that cannot be read are dropped.
    std::vector<Score> Board(const std::string& board) const;

    LeaderboardView* View();
    // The screen if it was made; never makes it.
    LeaderboardView* BuiltView() const { return _view.Get(); }

private:
    struct Subscriber {
        int handle;
        Handler succeeded;
        Handler failed;
    };
    void Answer(bool ok);

    LocalServices& _host;
    std::vector<Subscriber> _subscribers;
    int _nextHandle = 1;
    bool _runtime = false;
    bool _signedIn = false;
    bool _signingIn = false;
    engine::Ref<LeaderboardView> _view;
};
