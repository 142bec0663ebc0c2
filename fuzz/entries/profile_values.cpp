// A script of profile writes, then every profile read.
#include "fuzz/entries/support.h"

namespace fuzz {

using namespace detail;

namespace {

// Built on the first call and then shared. ProfileValues picks from it by remainder, so changing
// the number or order of entries changes which key a given input byte selects. The last four add a
// challenge index to a common prefix.
const std::vector<std::string>& ProfileKeys() {
    static const std::vector<std::string> keys = {
        Config::P_USER_LEVEL,
        Config::P_USER_NAME,
        Config::P_SELECTED_FISH,
        Config::P_SELECTED_WEAPON,
        Config::P_SELECTED_TRAIL,
        Config::P_FISH_UNLOCK,
        Config::P_WEAPON_UNLOCK,
        Config::P_TRAIL_UNLOCK,
        Config::P_ENABLE_SOUND,
        Config::P_ENABLE_MUSIC,
        Config::P_ENABLE_VIBRATION,
        Config::P_FISH_COLLECTED,
        Config::P_MAP_UNLOCKED,
        Config::P_SELECTED_MAP,
        Config::P_TUTORIALINDEX,
        Config::P_SELECTED_AVATAR,
        Config::P_IS_RATE,
        Config::P_CHALLENGE_UNLOCKED,
        Config::P_IS_CONNECT_GGS,
        Config::P_ADS_SPIN_TIME,
        Config::P_DAILY_SPIN_TIME,
        Config::P_DAILY_SPIN_COUNT,
        Config::P_TOTAL_SPIN_COUNT,
        Config::P_IS_USED_ADS_SPIN,
        Config::P_IS_RECEIVED_SPIN_REWARD,
        Config::P_IS_CLICKED_LEADER_BOARD,
        std::string(Config::P_CHALLENGE_DATA) + "0",
        std::string(Config::P_CHALLENGE_DATA) + "1",
        std::string(Config::P_CHALLENGE_DATA) + "2",
        std::string(Config::P_CHALLENGE_DATA) + "10",
    };
    return keys;
}

// One ownership writer and the string it writes.
struct OwnershipKind {
    const char* name;
    // A member function, so it needs a UserData object, while the reader below is a plain function
    // pointer.
    void (UserData::*set)(int, int);
    // Returns the string by value, so a copy taken before a write stays as it was.
    std::string (*get)();
    // The least size the string must have once CheckConvertData has run; a longer one is accepted.
    size_t length;
};

// The order is tied to the script: ops 4, 5 and 6 in ProfileValues index this array as 0, 1 and 2.
const OwnershipKind OWNERSHIP[] = {
    {"fish", &UserData::SetFishUnlockStatus, &UserData::_fishUnlockStatus, 20},
    {"weapon", &UserData::SetWeaponUnlockStatus, &UserData::_weaponUnlockStatus, 20},
    {"trail", &UserData::SetTrailUnlockStatus, &UserData::_trailUnlockStatus, 13},
};

// Compares a write with a model of it: one digit replaced when index and state are in range,
// otherwise no change. From "1000", state 3 at index 2 should give "1030", while index 4 or state
// 10 should leave "1000".
void CheckOwnershipWrite(Problems& p, UserData* data, const OwnershipKind& kind, int index, int state) {
    const std::string before = kind.get();
    (data->*kind.set)(index, state);
    const std::string after = kind.get();
    std::string want = before;
    // The bound is the string's present size, not the kind's length, because an earlier raw write
    // may have left it shorter or longer. A write past the end must not grow it.
    if (index >= 0 && static_cast<size_t>(index) < before.size() && state >= 0 && state <= 9)
        want[static_cast<size_t>(index)] = static_cast<char>('0' + state);
    p.Check(after == want, std::string(kind.name) + " write at " + std::to_string(index) + " of " +
                               std::to_string(state) + " gave " + Quoted(after) + " from " + Quoted(before));
}

// Called in the middle of a script and once at its end. Raw writes may have put text or numbers of
// many sorts under the keys, so these checks ask the getters to return values in range whatever is
// stored.
void ReadWholeProfile(Problems& p, UserData* data, PlayerInfoManager* manager) {
    const int32_t level = UserData::_userLevel();
    // The upper bound is inclusive: a level may equal the number of entries in LEVEL_REQUIRED.
    p.Check(level >= 0 && level <= static_cast<int32_t>(Config::LEVEL_REQUIRED().size()),
            "level " + std::to_string(level));
    const std::pair<int32_t, int> selections[] = {{UserData::_selectedFish(), UserData::FishCount()},
                                                  {UserData::_selectedWeapon(), UserData::WeaponCount()},
                                                  {UserData::_selectedTrail(), UserData::TrailCount()},
                                                  {UserData::_selectedMap(), UserData::MapCount()}};
    // A selection is an index, so here the count itself is already out of range.
    for (auto [value, count] : selections)
        p.Check(value >= 0 && value < count,
                "selection " + std::to_string(value) + " outside a catalogue of " + std::to_string(count));
    // Starts below zero and goes up to 12, so an index without a challenge must also give a stage
    // within the limits.
    for (int i = -1; i <= 12; ++i) {
        const int c = data->GetChallengeData(i);
        p.Check(c >= 0 && c <= Config::MAX_CHALLENGE_STAGE,
                "challenge " + std::to_string(i) + " at " + std::to_string(c));
    }
    for (const std::string& s :
         {UserData::_fishUnlockStatus(), UserData::_weaponUnlockStatus(), UserData::_trailUnlockStatus()}) {
        // Goes two places beyond each end: a string of 3 characters is read at -2 to 4, and an
        // empty one at -2 to 1. Each read must still give a single digit's value.
        for (int i = -2; i < static_cast<int>(s.size()) + 2; ++i) {
            const int st = UserData::UnlockStateAt(s, i);
            p.Check(st >= 0 && st <= 9, "unlock state " + std::to_string(st));
        }
    }
    // Every plain read, for the sanitizers' sake.
    (void)UserData::_userName();
    (void)UserData::_mapUnlocked();
    (void)UserData::_challengeUnlocked();
    (void)UserData::_isEnableSound();
    (void)UserData::_isEnableMusic();
    (void)UserData::_isEnableVibration();
    (void)UserData::_userFishCollected();
    (void)UserData::_isConnectGGS();
    (void)UserData::_dailySpinCount();
    (void)UserData::_totalSpinCount();
    (void)UserData::_isUsedAdsSpin();
    (void)UserData::_isReceivedSpinReward();
    (void)UserData::_isClickedLeaderBoard();
    (void)UserData::_tutorialIndex();
    (void)UserData::_isRated();
    // Two separate functions answer for the same text, and a spin must be available exactly when
    // no time is left.
    for (const std::string& t : {UserData::_adsSpinTime(), UserData::_dailySpinTime()}) {
        const bool available = UserData::IsSpinAvailable(t);
        p.Check(available == (UserData::SpinTimeLeft(t).count() == 0), "spin time " + Quoted(t));
    }
    // Each check tests me before using it, so a null record is reported instead of dereferenced.
    const PlayerInfoPtr me = manager->GetThisPlayerInfo();
    p.Check(me && me->name == UserData::_userName(), "the player's record lost the name");
    // A well-formed path is not enough: whatever avatar is stored, the flag must resolve to a file
    // in the current content.
    p.Check(me && StartsWith(me->imgPath, PlayerInfoManager::_path) &&
                engine::Resources::IsValidPath(me->imgPath) &&
                !engine::Resources::Current().ResolveFile(me->imgPath).empty(),
            "the avatar " + Quoted(UserData::_selectedAvatar()) + " gives the flag " +
                Quoted(me ? me->imgPath : ""));
}

}  // namespace

// Treats the input as a small program of writes, checks and reads on one profile. State carries
// over from step to step, so a later check sees what all earlier writes left behind.
std::string ProfileValues(std::string_view input) {
    Problems p;
    Sandbox box(BLADEFIN_CONTENT_DIR);
    UserData* data = UserData::Instance();
    // Only the player's own record is used here, so the tables can stay empty.
    PlayerInfoManager* manager =
        box.Scene()->CreateGameObject("PlayerInfoManager")->AddComponent<PlayerInfoManager>("{}", "{}");
    engine::PreferenceStore& store = engine::Prefs::Current();
    const std::vector<std::string>& keys = ProfileKeys();

    Bytes in(input);
    // Stops after 64 steps or when the input runs out, which bounds the work for a long input.
    for (int step = 0; step < 64 && !in.Empty(); ++step) {
        // Maps any byte to an op from 0 to 11: 23 becomes 11, the only value that reaches the
        // default case, a full read.
        const uint8_t op = in.U8() % 12;
        // Mostly the profile's keys; sometimes a key of the input's own.
        const uint8_t k = in.U8();
        // Values below 240 choose a listed key: 35 with 30 keys gives entry 5. Both op and key
        // bytes are taken at each step, though only ops 0 to 3 use the key.
        const std::string key = k < 0xf0 ? keys[k % keys.size()] : in.Text();
        switch (op) {
            case 0:
            case 1:
                // Writes to the store directly, past the profile's setters, so a number can end up
                // under a key that is normally read as text.
                store.SetInt(key, in.Small(-3, 40));
                break;
            case 2:
            case 3:
                store.SetString(key, in.Text());
                break;
            case 4:
            case 5:
            case 6: {
                const OwnershipKind& kind = OWNERSHIP[(op - 4) % 3];
                const int index = in.Small(-2, 22);
                // The range runs past the digits 0 to 9 on both sides, so refused states are tried
                // too.
                const int state = in.Small(-1, 11);
                CheckOwnershipWrite(p, data, kind, index, state);
                break;
            }
            case 7: {
                const int index = in.Small(-2, 12);
                // Not checked at once; the challenge loop in ReadWholeProfile judges what is read
                // back.
                data->SetChallengeData(index, in.Small(-2, 12));
                break;
            }
            case 8: {
                const int32_t v = in.Small(-5, 45);
                UserData::_userLevel(v);
                // Expects clamping rather than refusal: -5 should read back as 0 and 45 as 37.
                p.Check(UserData::_userLevel() == std::clamp(v, 0, 37), "level set to " + std::to_string(v));
                break;
            }
            case 9: {
                const int32_t before = UserData::_selectedFish();
                // Negative selections are a caller error the setter does not guard.
                const int32_t v = in.U8() % 26;
                UserData::_selectedFish(v);
                // Unlike the level, a selection past the catalogue is expected to be ignored,
                // leaving the earlier one in place.
                p.Check(UserData::_selectedFish() == (v < UserData::FishCount() ? v : before),
                        "fish selection " + std::to_string(v));
                break;
            }
            case 10: {
                // May run at any point, including on strings that raw writes have shortened, and
                // must bring all three up to their length.
                data->CheckConvertData();
                for (const OwnershipKind& kind : OWNERSHIP)
                    p.Check(kind.get().size() >= kind.length,
                            std::string(kind.name) + " string " + Quoted(kind.get()) + " still short");
                break;
            }
            default:
                ReadWholeProfile(p, data, manager);
                break;
        }
    }
    // The shop converts first, then everything is read.
    data->CheckConvertData();
    for (const OwnershipKind& kind : OWNERSHIP)
        p.Check(kind.get().size() >= kind.length,
                std::string(kind.name) + " string still short after conversion");
    // Runs for every input, even one too short to hold a single step.
    ReadWholeProfile(p, data, manager);
    return p.Take();
}

}  // namespace fuzz
