/*
 * Keeps the player profile in the current preference store, supplying a default on each read and
 * putting limits on the values that other code indexes with. The four catalogue sizes are the one
 * piece of state held here; they bound the selections when those are read. Ownership is kept as
 * strings with one digit per item, which single unlocks edit in place and never lengthen.
 * CheckConvertData therefore has to run before an item beyond the end of a shorter stored string
 * can be unlocked. Spin times travel as text and are parsed when someone asks how long is left.
 */
#include "core/UserData.h"

#include <algorithm>

#include "core/Config.h"
#include "core/PlayerInfo.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/prefs/preference_store.h"

namespace {

using engine::Prefs;

// The bounds in force until SetCatalogueSizes replaces all four together.
struct CatalogueSizes {
    int fish = UserData::DEFAULT_FISH_COUNT;
    int weapons = UserData::DEFAULT_WEAPON_COUNT;
    int trails = UserData::DEFAULT_TRAIL_COUNT;
    int maps = UserData::DEFAULT_MAP_COUNT;
};

// A function-local static is built on the first call, so the sizes are ready even for code that
// runs during static initialisation. The reference lets SetCatalogueSizes assign through it.
CatalogueSizes& Sizes() {
    static CatalogueSizes sizes;
    return sizes;
}

// The store is looked up on each call and not kept, so if the current store is replaced, the next
// read or write goes to the new one.
int32_t GetInt(const char* key, int32_t def) {
    return Prefs::Current().GetInt(key, def);
}
void SetInt(const char* key, int32_t value) {
    Prefs::Current().SetInt(key, value);
}
std::string GetString(const char* key, std::string_view def) {
    return Prefs::Current().GetString(key, def);
}
void SetString(const char* key, std::string_view value) {
    Prefs::Current().SetString(key, value);
}

// A stored selection outside its catalogue was not written by the game; it reads as the first item.
int32_t GuardSelection(const char* key, int32_t value, int count) {
    // With a count of 20 the valid values are 0 to 19, so 20 itself already falls through to the
    // warning.
    if (value >= 0 && value < count) return value;
    engine::Log::Warning("UserData: stored " + std::string(key) + " " + std::to_string(value) +
                         " is outside 0.." + std::to_string(count - 1) + "; using 0");
    // The stored value is not corrected, so each later read warns again until a value in range is
    // written.
    return 0;
}

// Reads the whole string, changes one character and writes it all back: index 2 with state 1 turns
// "1000" into "1010". With nothing stored it starts from def, so the first unlock stores a string
// of full length. An index past the end is refused, not padded, because lengthening is the job of
// the Convert methods.
void WriteUnlockDigit(const char* key, const char* def, const char* kind, int index, int state) {
    std::string status = GetString(key, def);
    if (index < 0 || static_cast<size_t>(index) >= status.size()) {
        engine::Log::Warning("UserData: " + std::string(kind) + " index " + std::to_string(index) +
                             " is outside the unlock string of length " + std::to_string(status.size()) +
                             "; nothing written");
        return;
    }
    // One character per item: a wider value would shift every later item.
    if (state < 0 || state > 9) {
        engine::Log::Warning("UserData: " + std::string(kind) + " state " + std::to_string(state) +
                             " is not one digit; nothing written");
        return;
    }
    status[static_cast<size_t>(index)] = static_cast<char>('0' + state);
    SetString(key, status);
}

// Returns true when the stored string is shorter than the current default and needs converting.
bool NeedsConvert(const char* key, const char* def, const char* kind) {
    // A profile with nothing stored reads as def, so both lengths match and no conversion runs. A
    // stored string that is longer than def is also left alone.
    std::string stored = GetString(key, def);
    size_t expected = std::char_traits<char>::length(def);
    engine::Log::Info("===> Check " + std::string(kind) + " data: stored length " +
                      std::to_string(stored.size()) + ", current length " + std::to_string(expected));
    return stored.size() < expected;
}

// Each challenge has its own key, the prefix followed by the plain index, so index 3 ends in "3".
// Reading and writing both build the key here; changing its form would cut players off from their
// stored progress.
std::string ChallengeKey(int index) {
    return std::string(Config::P_CHALLENGE_DATA) + std::to_string(index);
}

}  // namespace

// ---- catalogue sizes ----

void UserData::SetCatalogueSizes(int fish, int weapons, int trails, int maps) {
    // At least one item keeps index 0 valid, which is what GuardSelection falls back to.
    auto positive = [](int n, const char* what) {
        if (n > 0) return n;
        engine::Log::Warning("UserData: catalogue of " + std::string(what) + " given as " +
                             std::to_string(n) + "; treating it as one item");
        return 1;
    };
    // Stored selections are not touched. If 15 is stored and the fish count becomes 10, the
    // selection reads as 0 from then on, and as 15 again if the count grows back.
    Sizes() = {positive(fish, "fish"), positive(weapons, "weapons"), positive(trails, "trails"),
               positive(maps, "maps")};
}

int UserData::FishCount() {
    return Sizes().fish;
}
int UserData::WeaponCount() {
    return Sizes().weapons;
}
int UserData::TrailCount() {
    return Sizes().trails;
}
int UserData::MapCount() {
    return Sizes().maps;
}

// ---- properties ----

int32_t UserData::_userLevel() {
    // Readers index LEVEL_REQUIRED after checking only the upper end, so a tampered negative level
    // must not get through either.
    const int32_t max = static_cast<int32_t>(Config::LEVEL_REQUIRED().size());
    // The upper bound is the size itself, one past the last index: with 10 entries the level can
    // be 0 to 10, so a reader has to test for the top level before indexing.
    return std::clamp(GetInt(Config::P_USER_LEVEL, 0), 0, max);
}
// Clamps on write too, so with 10 entries a level of 12 is stored as 10.
void UserData::_userLevel(int32_t value) {
    const int32_t max = static_cast<int32_t>(Config::LEVEL_REQUIRED().size());
    SetInt(Config::P_USER_LEVEL, std::clamp(value, 0, max));
}

// The cap is applied to the returned copy. The setter stores the text whole, so the stored name
// can be longer than what callers see.
std::string UserData::_userName() {
    std::string name = GetString(Config::P_USER_NAME, "Player");
    CapName(name);
    return name;
}
void UserData::_userName(std::string_view value) {
    SetString(Config::P_USER_NAME, value);
}

// Returned as stored, with no bound at either end, unlike _selectedMap. A caller that indexes with
// it has to check the range itself.
int32_t UserData::_mapUnlocked() {
    return GetInt(Config::P_MAP_UNLOCKED, 0);
}
void UserData::_mapUnlocked(int32_t value) {
    SetInt(Config::P_MAP_UNLOCKED, value);
}

int32_t UserData::_challengeUnlocked() {
    return GetInt(Config::P_CHALLENGE_UNLOCKED, 0);
}
void UserData::_challengeUnlocked(int32_t value) {
    SetInt(Config::P_CHALLENGE_UNLOCKED, value);
}

// The bound is the map count at the moment of the read, so the same stored value can read
// differently before and after SetCatalogueSizes.
int32_t UserData::_selectedMap() {
    return GuardSelection(Config::P_SELECTED_MAP, GetInt(Config::P_SELECTED_MAP, 0), MapCount());
}
// Stored unchecked; the range is applied on read. With 4 maps, writing 7 stores 7, which then
// reads as 0 with a warning.
void UserData::_selectedMap(int32_t value) {
    SetInt(Config::P_SELECTED_MAP, value);
}

int32_t UserData::_selectedFish() {
    return GuardSelection(Config::P_SELECTED_FISH, GetInt(Config::P_SELECTED_FISH, 0), FishCount());
}
void UserData::_selectedFish(int32_t value) {
    // With 20 fish, a value of 20 is dropped without a log line and the earlier selection stays. A
    // negative value passes this test and is stored, and the getter then reads it as 0.
    if (value < FishCount()) SetInt(Config::P_SELECTED_FISH, value);
}

int32_t UserData::_selectedWeapon() {
    return GuardSelection(Config::P_SELECTED_WEAPON, GetInt(Config::P_SELECTED_WEAPON, 0), WeaponCount());
}
void UserData::_selectedWeapon(int32_t value) {
    // Same rule as for fish: too high is dropped silently, negative is stored and reads as 0.
    if (value < WeaponCount()) SetInt(Config::P_SELECTED_WEAPON, value);
}

int32_t UserData::_selectedTrail() {
    return GuardSelection(Config::P_SELECTED_TRAIL, GetInt(Config::P_SELECTED_TRAIL, 0), TrailCount());
}
// Like the map, stored unchecked and bounded on read.
void UserData::_selectedTrail(int32_t value) {
    SetInt(Config::P_SELECTED_TRAIL, value);
}

std::string UserData::_fishUnlockStatus() {
    return GetString(Config::P_FISH_UNLOCK, Config::DEF_FISH_DATA);
}
// Replaces the whole string without checking length or characters. Use SetFishUnlockStatus to
// change one item, so that the others keep their digits.
void UserData::_fishUnlockStatus(std::string_view value) {
    SetString(Config::P_FISH_UNLOCK, value);
}

std::string UserData::_weaponUnlockStatus() {
    return GetString(Config::P_WEAPON_UNLOCK, Config::DEF_WEAPON_DATA);
}
void UserData::_weaponUnlockStatus(std::string_view value) {
    SetString(Config::P_WEAPON_UNLOCK, value);
}

std::string UserData::_trailUnlockStatus() {
    return GetString(Config::P_TRAIL_UNLOCK, Config::DEF_TRAIL_DATA);
}
void UserData::_trailUnlockStatus(std::string_view value) {
    SetString(Config::P_TRAIL_UNLOCK, value);
}

std::string UserData::_selectedAvatar() {
    return GetString(Config::P_SELECTED_AVATAR, "DEF");
}
void UserData::_selectedAvatar(std::string_view value) {
    SetString(Config::P_SELECTED_AVATAR, value);
}

// Sound, music and vibration default to 1, while the other flags here default to 0.
int32_t UserData::_isEnableSound() {
    return GetInt(Config::P_ENABLE_SOUND, 1);
}
void UserData::_isEnableSound(int32_t value) {
    SetInt(Config::P_ENABLE_SOUND, value);
}

int32_t UserData::_isEnableMusic() {
    return GetInt(Config::P_ENABLE_MUSIC, 1);
}
void UserData::_isEnableMusic(int32_t value) {
    SetInt(Config::P_ENABLE_MUSIC, value);
}

int32_t UserData::_isEnableVibration() {
    return GetInt(Config::P_ENABLE_VIBRATION, 1);
}
void UserData::_isEnableVibration(int32_t value) {
    SetInt(Config::P_ENABLE_VIBRATION, value);
}

int32_t UserData::_userFishCollected() {
    return GetInt(Config::P_FISH_COLLECTED, 0);
}
void UserData::_userFishCollected(int32_t value) {
    SetInt(Config::P_FISH_COLLECTED, value);
}

int32_t UserData::_isConnectGGS() {
    return GetInt(Config::P_IS_CONNECT_GGS, 0);
}
void UserData::_isConnectGGS(int32_t value) {
    SetInt(Config::P_IS_CONNECT_GGS, value);
}

// Spin times are stored as given and not parsed here, so malformed text shows up only in
// ParseSpinTime, as no time.
std::string UserData::_adsSpinTime() {
    return GetString(Config::P_ADS_SPIN_TIME, "");
}
void UserData::_adsSpinTime(std::string_view value) {
    SetString(Config::P_ADS_SPIN_TIME, value);
}

std::string UserData::_dailySpinTime() {
    return GetString(Config::P_DAILY_SPIN_TIME, "");
}
void UserData::_dailySpinTime(std::string_view value) {
    SetString(Config::P_DAILY_SPIN_TIME, value);
}

// Holds the last value written. Nothing here resets it when the date changes, so the caller has
// to.
int32_t UserData::_dailySpinCount() {
    return GetInt(Config::P_DAILY_SPIN_COUNT, 0);
}
void UserData::_dailySpinCount(int32_t value) {
    SetInt(Config::P_DAILY_SPIN_COUNT, value);
}

int32_t UserData::_totalSpinCount() {
    return GetInt(Config::P_TOTAL_SPIN_COUNT, 0);
}
void UserData::_totalSpinCount(int32_t value) {
    SetInt(Config::P_TOTAL_SPIN_COUNT, value);
}

int32_t UserData::_isUsedAdsSpin() {
    return GetInt(Config::P_IS_USED_ADS_SPIN, 0);
}
void UserData::_isUsedAdsSpin(int32_t value) {
    SetInt(Config::P_IS_USED_ADS_SPIN, value);
}

int32_t UserData::_isReceivedSpinReward() {
    return GetInt(Config::P_IS_RECEIVED_SPIN_REWARD, 0);
}
void UserData::_isReceivedSpinReward(int32_t value) {
    SetInt(Config::P_IS_RECEIVED_SPIN_REWARD, value);
}

int32_t UserData::_isClickedLeaderBoard() {
    return GetInt(Config::P_IS_CLICKED_LEADER_BOARD, 0);
}
void UserData::_isClickedLeaderBoard(int32_t value) {
    SetInt(Config::P_IS_CLICKED_LEADER_BOARD, value);
}

int32_t UserData::_tutorialIndex() {
    return GetInt(Config::P_TUTORIALINDEX, 0);
}
void UserData::_tutorialIndex(int32_t value) {
    SetInt(Config::P_TUTORIALINDEX, value);
}

int32_t UserData::_isRated() {
    return GetInt(Config::P_IS_RATE, 0);
}
void UserData::_isRated(int32_t value) {
    SetInt(Config::P_IS_RATE, value);
}

// ---- ownership strings ----

void UserData::SetFishUnlockStatus(int index, int state) {
    // The key and default must be the same pair that _fishUnlockStatus reads with; otherwise a
    // first unlock would start from a different string than the one shown to readers.
    WriteUnlockDigit(Config::P_FISH_UNLOCK, Config::DEF_FISH_DATA, "fish", index, state);
}

void UserData::SetWeaponUnlockStatus(int index, int state) {
    WriteUnlockDigit(Config::P_WEAPON_UNLOCK, Config::DEF_WEAPON_DATA, "weapon", index, state);
}

void UserData::SetTrailUnlockStatus(int index, int state) {
    WriteUnlockDigit(Config::P_TRAIL_UNLOCK, Config::DEF_TRAIL_DATA, "trail", index, state);
}

int UserData::UnlockStateAt(std::string_view status, int index) {
    // Out of range gives 0 without a log line, where writing would be refused with a warning. A
    // short string that has not been converted yet can thus be read for newer items.
    if (index < 0 || static_cast<size_t>(index) >= status.size()) return 0;
    char c = status[static_cast<size_t>(index)];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// ---- challenge progress ----

int UserData::GetChallengeData(int index) {
    // Only negative indexes are refused. There is no upper limit, and an index with nothing stored
    // reads as 0.
    if (index < 0) {
        engine::Log::Warning("UserData: no challenge " + std::to_string(index));
        return 0;
    }
    int32_t stored = GetInt(ChallengeKey(index).c_str(), 0);
    // The value is also the next stage to play, so it must stay a stage count.
    int32_t clamped = std::clamp(stored, 0, static_cast<int32_t>(Config::MAX_CHALLENGE_STAGE));
    if (clamped != stored) {
        engine::Log::Warning("UserData: stored " + ChallengeKey(index) + " " + std::to_string(stored) +
                             " is outside 0.." + std::to_string(Config::MAX_CHALLENGE_STAGE) + "; using " +
                             std::to_string(clamped));
    }
    // The clamped value is not written back, so the warning repeats on later reads until new
    // progress is stored.
    return clamped;
}

void UserData::SetChallengeData(int index, int state) {
    if (index < 0) {
        engine::Log::Warning("UserData: no challenge " + std::to_string(index) + "; progress not written");
        return;
    }
    // Written as given; the limit to MAX_CHALLENGE_STAGE is applied when GetChallengeData reads
    // it.
    SetInt(ChallengeKey(index).c_str(), state);
}

// ---- conversion of older ownership strings ----

void UserData::CheckConvertData() {
    // The three strings are tested separately, so one short string does not cause the others to be
    // rewritten. A converted string is as long as its default, so running this again changes
    // nothing.
    if (NeedsConvert(Config::P_FISH_UNLOCK, Config::DEF_FISH_DATA, "fish")) ConvertFishData();
    if (NeedsConvert(Config::P_WEAPON_UNLOCK, Config::DEF_WEAPON_DATA, "weapon")) ConvertWeaponData();
    if (NeedsConvert(Config::P_TRAIL_UNLOCK, Config::DEF_TRAIL_DATA, "trail")) ConvertTrailData();
}

void UserData::ConvertFishData() {
    // The old string has to be copied out before the default overwrites it in the store.
    std::string old = _fishUnlockStatus();
    _fishUnlockStatus(Config::DEF_FISH_DATA);
    // Old digits are laid over the default and the new positions keep the default's digits: old
    // "110" over default "10000" gives "11000". An old 0 also replaces a default 1, and a
    // character that is not a digit becomes 0.
    for (int i = 0; i < static_cast<int>(old.size()); ++i) SetFishUnlockStatus(i, UnlockStateAt(old, i));
    engine::Log::Info("------> Convert fish data " + _fishUnlockStatus());
}

void UserData::ConvertWeaponData() {
    // Copy first, then overwrite, as for fish. Each digit then goes through its own read and write
    // of the store.
    std::string old = _weaponUnlockStatus();
    _weaponUnlockStatus(Config::DEF_WEAPON_DATA);
    for (int i = 0; i < static_cast<int>(old.size()); ++i) SetWeaponUnlockStatus(i, UnlockStateAt(old, i));
    engine::Log::Info("------> Convert weapon data " + _weaponUnlockStatus());
}

void UserData::ConvertTrailData() {
    std::string old = _trailUnlockStatus();
    _trailUnlockStatus(Config::DEF_TRAIL_DATA);
    // If called directly with an old string longer than the default, the extra positions are
    // refused with a warning each and are lost.
    for (int i = 0; i < static_cast<int>(old.size()); ++i) SetTrailUnlockStatus(i, UnlockStateAt(old, i));
    engine::Log::Info("------> Convert trail data " + _trailUnlockStatus());
}

// ---- spin times ----

std::string UserData::FormatSpinTime(engine::LocalTime t) {
    // Must stay a format that ParseInvariantDateTime accepts, since stored times come back through
    // ParseSpinTime.
    return engine::FormatInvariantDateTime(t);
}

std::optional<engine::LocalTime> UserData::ParseSpinTime(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return engine::ParseInvariantDateTime(text);
}

bool UserData::IsSpinAvailable(std::string_view text) {
    // Built on SpinTimeLeft so the two cannot disagree: the spin is available exactly when the
    // countdown shows zero.
    return SpinTimeLeft(text).count() <= 0;
}

std::chrono::seconds UserData::SpinTimeLeft(std::string_view text) {
    std::optional<engine::LocalTime> at = ParseSpinTime(text);
    // Missing or unreadable text counts as no wait, so a damaged entry cannot lock the player out
    // of the spin.
    if (!at) return std::chrono::seconds{0};
    std::chrono::seconds left = *at - engine::Device::Current().Now();
    // A time 30 seconds ahead gives 30; one that passed 5 seconds ago gives -5, which is returned
    // as 0 so callers never see a negative wait.
    return left.count() > 0 ? left : std::chrono::seconds{0};
}
