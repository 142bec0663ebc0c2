/*
 * Creates five audio channels as child objects and plays the game's sounds through them. Calls
 * that start a sound check the profile first, while the calls that stop a loop or the background
 * music work whatever the profile says. The event music and the background share one cross-fade
 * routine that keeps their volumes adding up to 1. The handles of those fades are kept in _fades
 * so that a hard stop can cancel them before it touches the channels.
 */
#include "shell/SFXManager.h"

#include <algorithm>
#include <string>

#include "core/UserData.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"

namespace {

// Accumulated frame deltas land a hair short of the duration; that must not cost a whole frame.
constexpr float FADE_END_SLACK = 1e-4f;

bool Present(const engine::Ref<engine::AudioSource>& source, const char* name) {
    if (source) return true;
    engine::Log::Warning(std::string("SFXManager: the ") + name + " channel is missing");
    return false;
}

}  // namespace

const std::array<const char*, SFXManager::ONE_SHOT_COUNT>& SFXManager::OneShotClips() {
    // The position in this list is the index PlaySFX takes, so a new clip belongs in the place of
    // its number: index 5 is slash, index 16 stage_complete.
    static const std::array<const char*, ONE_SHOT_COUNT> clips = {
        "Sounds/double_kill", "Sounds/tripple_kill",   "Sounds/quadra_kill",
        "Sounds/penta_kill",  "Sounds/unstopable",     "Sounds/slash",
        "Sounds/shield",      "Sounds/boss_warning",   "Sounds/start",
        "Sounds/win",         "Sounds/lose",           "Sounds/eat",
        "Sounds/button",      "Sounds/head_collected", "Sounds/unlock_new_item",
        "Sounds/explosion",   "Sounds/stage_complete",
    };
    return clips;
}

engine::AudioSource* SFXManager::MakeChannel(const char* name, const char* clip, bool loop) {
    engine::GameObject* obj = engine::Engine::Current().CreateGameObject(name, GetGameObject());
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->SetLoop(loop);
    if (clip) source->SetClip(clip);
    return source;
}

void SFXManager::Awake() {
    _bgAudio = MakeChannel("BgAudio", BG_CLIP, true);
    _eventAudio = MakeChannel("EventAudio", EVENT_CLIP, true);
    _sprintAudio = MakeChannel("SprintAudio", SPRINT_CLIP, true);
    _monsterAudio = MakeChannel("MonsterAudio", MONSTER_CLIP, true);
    // No fixed clip and no loop: PlaySFX hands this channel a clip with each call.
    _sfxAudio = MakeChannel("SfxAudio", nullptr, false);
    // Emptied first so that a second run cannot append another set and make the list longer than
    // the index range.
    _listOneShotAudio.clear();
    for (const char* clip : OneShotClips())
        _listOneShotAudio.push_back(engine::AudioSystem::Instance().LoadClip(clip));
}

void SFXManager::Start() {
    PlayBgMusic(true);
}

void SFXManager::PlaySFX(int index, float volume) {
    if (UserData::_isEnableSound() != 1) return;
    // Valid indexes are 0 to 16 for the 17 clips. The last test also turns away an entry that
    // holds no clip.
    if (index < 0 || static_cast<size_t>(index) >= _listOneShotAudio.size() || !_listOneShotAudio[index]) {
        engine::Log::Warning("SFXManager: no one-shot sound " + std::to_string(index));
        return;
    }
    if (!Present(_sfxAudio, "one-shot")) return;
    _sfxAudio->PlayOneShot(_listOneShotAudio[static_cast<size_t>(index)], volume);
}

void SFXManager::PlayBgMusic(bool isEnable) {
    if (!Present(_bgAudio, "background")) return;
    if (isEnable) {
        // The volume goes back to 1 even when music is off, because an earlier cross-fade may have
        // left this channel at 0.
        if (UserData::_isEnableMusic() == 1) _bgAudio->Play();
        _bgAudio->SetVolume(1.0f);
    } else {
        _bgAudio->Stop();
        StopEventAudio();
    }
}

void SFXManager::PlayEventAudio(bool isEnable) {
    if (UserData::_isEnableMusic() != 1) return;
    if (!Present(_eventAudio, "event music") || !Present(_bgAudio, "background")) return;
    if (isEnable) _eventAudio->Play();
    // Finished fades are forgotten here, so the list stays as short as the fades that overlap.
    engine::RoutineScheduler& routines = engine::Engine::Current().Routines();
    _fades.erase(std::remove_if(_fades.begin(), _fades.end(),
                                [&](engine::RoutineHandle h) { return !routines.IsRunning(h); }),
                 _fades.end());
    // Fading out also goes through here: the event channel keeps playing until the routine has
    // brought it down to 0.
    _fades.push_back(StartCoroutine(ChangeToAudioEvent(isEnable)));
}

engine::Routine SFXManager::ChangeToAudioEvent(bool isOn) {
    const float start = isOn ? 0.0f : 1.0f;
    const float end = isOn ? 1.0f : 0.0f;
    double elapsed = 0;
    while (true) {
        // At 0.25 s of a fade in, t is 0.25, so the event music stands at 0.25 and the background
        // at 0.75; a fade out at the same moment has them the other way round.
        float t = std::clamp(static_cast<float>(elapsed / FADE_DURATION), 0.0f, 1.0f);
        if (t >= 1.0f - FADE_END_SLACK) t = 1.0f;
        const float eventVolume = start + t * (end - start);
        // Checked again on each pass, since a channel may be destroyed while the routine waits for
        // the next frame.
        if (!_eventAudio || !_bgAudio) {
            engine::Log::Warning("SFXManager: a music channel went away during a cross-fade");
            co_return;
        }
        _eventAudio->SetVolume(eventVolume);
        _bgAudio->SetVolume(1.0f - eventVolume);
        if (t >= 1.0f) break;
        // Slow motion must not slow the fade.
        elapsed += engine::Time::UnscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    // The event channel stops once it is silent. The background was never stopped by the fade, so
    // it simply carries on at full volume.
    if (!isOn) _eventAudio->Stop();
}

void SFXManager::StopFades() {
    for (engine::RoutineHandle h : _fades) StopCoroutine(h);
    _fades.clear();
}

void SFXManager::StopEventAudio() {
    // Fades go first: one left running would keep writing volumes to both channels.
    StopFades();
    if (Present(_eventAudio, "event music")) _eventAudio->Stop();
}

void SFXManager::CheckEventAudio() {
    // Returns to plain background music from any point of a fade. A fade left alive would pull
    // down the volume that PlayBgMusic sets to 1.
    StopFades();
    if (_eventAudio && _eventAudio->IsPlaying()) _eventAudio->Stop();
    PlayBgMusic(true);
}

void SFXManager::PlaySprint(bool isEnable) {
    if (!Present(_sprintAudio, "sprint")) return;
    // Stopping does not ask the profile, so a loop can still be ended after the player has muted
    // sound.
    if (!isEnable) {
        _sprintAudio->Stop();
    } else if (UserData::_isEnableSound() == 1) {
        _sprintAudio->Play();
    }
}

void SFXManager::PlayMonsterAudio(bool isEnable) {
    if (!Present(_monsterAudio, "monster")) return;
    if (!isEnable) {
        _monsterAudio->Stop();
    } else if (UserData::_isEnableSound() == 1) {
        _monsterAudio->Play();
    }
}

void SFXManager::StopAllSFX() {
    // Ends the two loops; music and one-shots already sounding are left alone.
    if (_sprintAudio) _sprintAudio->Stop();
    if (_monsterAudio) _monsterAudio->Stop();
}

void SFXManager::VibrateOnKill() {
    if (UserData::_isEnableVibration() == 1) engine::Device::Current().Vibrate(KILL_VIBRATION_MS);
}
