#pragma once
// Stand-in for a skeletal animation runtime: named clips of keyframed channels over the transforms
// of named descendant parts ("tail", "fin"), played on tracks with loop and a time scale. Rotation
// and position values are offsets from each part's rest pose, scale values multiply it (1 = as is).
// The rest pose is taken when a part is first animated; a part no clip drives any more goes back to
// it, so clearing the tracks puts the parts back as they were. Where two tracks drive the same
// channel, the higher track wins.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace engine {

enum class AnimProperty { Rotation, PositionX, PositionY, ScaleX, ScaleY };

struct AnimKey {
    float time = 0;
    float value = 0;
};

struct AnimChannel {
    std::string part;  // name of a descendant of the animated object
    AnimProperty property = AnimProperty::Rotation;
    std::vector<AnimKey> keys;  // sorted by time; linear in between, held outside
    float Sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float duration = 1.0f;
    std::vector<AnimChannel> channels;
};

class SkeletalAnimation : public Component {
public:
    // Clips every skeleton knows: the built-in "swim" (wags "tail", flaps "fin") and any the game
    // declares. A clip of the same name replaces the old one.
    static void DeclareClip(AnimationClip clip);
    static const AnimationClip* FindDeclaredClip(const std::string& name);

    // A clip only this skeleton knows (found before the declared ones).
    void AddClip(AnimationClip clip);
    const AnimationClip* FindClip(const std::string& name) const;

    void SetTimeScale(float scale) { _timeScale = scale; }
    float TimeScale() const { return _timeScale; }

    // Starts the clip on the track from its beginning; an unknown name is logged and the track
    // left as it was.
    void PlayAnimation(int track, std::string name, bool loop);
    // Stops the track and drops its contribution to the pose.
    void ClearTrack(int track);
    void ClearTracks();
    // Name of the clip on the track, empty when none.
    std::string CurrentAnimation(int track) const;
    float TrackTime(int track) const;
    // A non-looping clip that reached its end (it holds the last pose).
    bool IsComplete(int track) const;
    // Called once each time a non-looping clip reaches its end, with the track.
    std::function<void(int track, const std::string& name)> _onComplete;

    void Update() override;
    void OnCloned(const CloneMap& map) override;
    // Advances every track by dt × time scale seconds and writes the pose (unless told not to).
    void Advance(float dt, bool writePose = true);
    // Writes the pose of the current track times, without advancing.
    void ApplyPose();

private:
    struct RestPose;
    // The rest poses of a track's channels, looked up by name once and kept while the clips and
    // the posed parts stay as they are. A copy starts empty: the pointers are the original's.
    struct PartCache {
        PartCache() = default;
        PartCache(const PartCache&) {}
        PartCache& operator=(const PartCache&) {
            clip = nullptr;
            parts.clear();
            return *this;
        }
        const AnimationClip* clip = nullptr;
        uint64_t edits = 0;
        std::vector<RestPose*> parts;
    };
    // The clip a track's name finds, kept while no clip is added or declared and no rest pose
    // dropped. A copy looks again: a clip of its own lives in the copy.
    struct ClipLookup {
        ClipLookup() = default;
        ClipLookup(const ClipLookup&) {}
        ClipLookup& operator=(const ClipLookup&) {
            known = false;
            return *this;
        }
        const AnimationClip* clip = nullptr;
        uint64_t edits = 0;
        bool known = false;
    };
    struct Track {
        std::string clip;
        float time = 0;
        bool loop = false;
        bool completed = false;
        PartCache cache;
        ClipLookup lookup;
    };
    struct RestPose {
        Ref<GameObject> part;
        Vec3 position;
        float rotation = 0;
        Vec3 scale;
        // What the tracks ask of the part while a pose is being written.
        bool driven = false;
        float rot = 0, px = 0, py = 0, sx = 1, sy = 1;
    };
    RestPose* Part(const std::string& name);
    const AnimationClip* ClipOf(Track& track) const;

    std::vector<AnimationClip> _clips;
    std::map<int, Track> _tracks;
    std::map<std::string, RestPose> _rest;
    uint64_t _edits = 0;  // clips added or rest poses dropped: the part caches are out of date
    float _timeScale = 1.0f;
};

}  // namespace engine
