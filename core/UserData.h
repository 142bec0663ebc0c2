#pragma once
// The player profile: every property reads the preference store on each get and writes it on each
// set, so nothing is cached and every reader sees the same value. Properties are static and named
// after the profile fields: UserData::_userLevel() reads, UserData::_userLevel(5) writes.
//
// A profile is text on the player's device and may have been edited: selections that fall outside
// their catalogue read as 0, so nothing downstream indexes past the end of a catalogue.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/device/local_time.h"

class UserData : public Singleton<UserData> {
public:
    // Catalogue sizes that bound the selections. The boot step gives the real counts once the
    // model catalogue is loaded; until then these defaults match the shipped content.
    static constexpr int DEFAULT_FISH_COUNT = 20;
    static constexpr int DEFAULT_WEAPON_COUNT = 20;
    static constexpr int DEFAULT_TRAIL_COUNT = 13;
    static constexpr int DEFAULT_MAP_COUNT = 4;
    static void SetCatalogueSizes(int fish, int weapons, int trails, int maps);
    static int FishCount();
    static int WeaponCount();
    static int TrailCount();
    static int MapCount();

    // ---- properties ----
    static int32_t _userLevel();
    static void _userLevel(int32_t value);  // clamped to 0 ... LEVEL_REQUIRED size
    static std::string _userName();  // at most MAX_NAME_LENGTH code points, however long the stored one
    static void _userName(std::string_view value);
    static int32_t _mapUnlocked();
    static void _mapUnlocked(int32_t value);
    static int32_t _challengeUnlocked();
    static void _challengeUnlocked(int32_t value);
    static int32_t _selectedMap();
    static void _selectedMap(int32_t value);
    static int32_t _selectedFish();
    static void _selectedFish(int32_t value);  // dropped unless below the fish count
    static int32_t _selectedWeapon();
    static void _selectedWeapon(int32_t value);  // dropped unless below the weapon count
    static int32_t _selectedTrail();
    static void _selectedTrail(int32_t value);
    static std::string _fishUnlockStatus();
    static void _fishUnlockStatus(std::string_view value);
    static std::string _weaponUnlockStatus();
    static void _weaponUnlockStatus(std::string_view value);
    static std::string _trailUnlockStatus();
    static void _trailUnlockStatus(std::string_view value);
    static std::string _selectedAvatar();
    static void _selectedAvatar(std::string_view value);
    static int32_t _isEnableSound();
    static void _isEnableSound(int32_t value);
    static int32_t _isEnableMusic();
    static void _isEnableMusic(int32_t value);
    static int32_t _isEnableVibration();
    static void _isEnableVibration(int32_t value);
    static int32_t _userFishCollected();
    static void _userFishCollected(int32_t value);
    static int32_t _isConnectGGS();
    static void _isConnectGGS(int32_t value);
    static std::string _adsSpinTime();
    static void _adsSpinTime(std::string_view value);
    static std::string _dailySpinTime();
    static void _dailySpinTime(std::string_view value);
    static int32_t _dailySpinCount();
    static void _dailySpinCount(int32_t value);
    static int32_t _totalSpinCount();
    static void _totalSpinCount(int32_t value);
    static int32_t _isUsedAdsSpin();
    static void _isUsedAdsSpin(int32_t value);
    static int32_t _isReceivedSpinReward();
    static void _isReceivedSpinReward(int32_t value);
    static int32_t _isClickedLeaderBoard();
    static void _isClickedLeaderBoard(int32_t value);
    static int32_t _tutorialIndex();
    static void _tutorialIndex(int32_t value);
    static int32_t _isRated();
    static void _isRated(int32_t value);

    // ---- ownership strings: one digit per item ----
    // Writes the digit `state` (0-9) at `index`; every other position stays as it was.
    void SetFishUnlockStatus(int index, int state);
    void SetWeaponUnlockStatus(int index, int state);
    void SetTrailUnlockStatus(int index, int state);
    // The state digit at `index` of an ownership string; a missing position or a character that is
    // not a digit reads as 0 (not owned).
    static int UnlockStateAt(std::string_view status, int index);

    // ---- challenge progress: stages cleared, 0 ... MAX_CHALLENGE_STAGE ----
    int GetChallengeData(int index);
    void SetChallengeData(int index, int state);

    // ---- ownership strings written by older versions ----
    void CheckConvertData();
    void ConvertFishData();
    void ConvertWeaponData();
    void ConvertTrailData();

    // ---- spin times: local time as "MM/dd/yyyy HH:mm:ss" ----
    static std::string FormatSpinTime(engine::LocalTime t);
    // Nothing for the empty string or text that is not a time.
    static std::optional<engine::LocalTime> ParseSpinTime(std::string_view text);
    // True when the spin is available now: empty, unparsable or a moment not after the device clock.
    static bool IsSpinAvailable(std::string_view text);
    // Time until the spin is available; zero when it already is.
    static std::chrono::seconds SpinTimeLeft(std::string_view text);
};
