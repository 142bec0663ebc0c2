/*
 * Turns clips of timed keys into transform values for an object's descendants. Update moves the
 * track clocks through Advance, and ApplyPose then samples the channels, gathers the values per
 * part and writes them on top of the saved rest poses. Tracks cache pointers to clips and rest
 * poses, and two counters, one in each skeleton and one shared by all, tell when those pointers
 * may be stale. Code that adds or replaces a clip, or drops a rest pose, must therefore raise a
 * counter.
 */
#include "engine/render/skeletal_animation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/culling_group.h"

namespace engine {

float AnimChannel::Sample(float t) const {
    if (keys.empty()) return 0;
    // Written so that a time that is not a number takes the first key.
    if (!(t > keys.front().time)) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key later than t, so lo is the last one at or before it. The swim clip's tail at
    // 0.125 lies between (0, 0) and (0.25, 18) and gives 0 + 18 * 0.5 = 9.
    auto hi =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
    if (hi == keys.end()) return keys.back().value;  // keys out of order or not numbers
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    if (span <= 0) return hi->value;
    return lo->value + (hi->value - lo->value) * ((t - lo->time) / span);
}

namespace {

AnimationClip SwimClip() {
    AnimationClip c;
    c.name = "swim";
    c.duration = 1.0f;
    // Each channel starts and ends on the same value, so a loop wraps without a jump.
    c.channels.push_back(
        {"tail", AnimProperty::Rotation, {{0, 0}, {0.25f, 18}, {0.5f, 0}, {0.75f, -18}, {1, 0}}});
    c.channels.push_back({"fin", AnimProperty::Rotation, {{0, 0}, {0.5f, -28}, {1, 0}}});
    c.channels.push_back({"fin", AnimProperty::ScaleY, {{0, 1}, {0.5f, 0.8f}, {1, 1}}});
    return c;
}

uint64_t& DeclaredEdits() {
    static uint64_t edits = 0;
    return edits;
}

std::vector<AnimationClip>& Declared() {
    static std::vector<AnimationClip> clips{SwimClip()};
    return clips;
}

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins when names repeat.
GameObject* FindDescendant(GameObject* root, const std::string& name) {
    for (GameObject* ch : root->Children()) {
        if (ch->Name() == name) return ch;
        if (GameObject* g = FindDescendant(ch, name)) return g;
    }
    return nullptr;
}

}  // namespace

void SkeletalAnimation::DeclareClip(AnimationClip clip) {
    ++DeclaredEdits();
    auto& all = Declared();
    for (auto& c : all)
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    // May move the whole vector, so a pointer from FindDeclaredClip lasts only until the next
    // declaration; the raised counter makes tracks look theirs up again.
    all.push_back(std::move(clip));
}

const AnimationClip* SkeletalAnimation::FindDeclaredClip(const std::string& name) {
    for (auto& c : Declared())
        if (c.name == name) return &c;
    return nullptr;
}

void SkeletalAnimation::AddClip(AnimationClip clip) {
    ++_edits;
    for (auto& c : _clips)
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    _clips.push_back(std::move(clip));
}

const AnimationClip* SkeletalAnimation::FindClip(const std::string& name) const {
    for (auto& c : _clips)
        if (c.name == name) return &c;
    return FindDeclaredClip(name);
}

void SkeletalAnimation::PlayAnimation(int track, std::string name, bool loop) {
    if (!FindClip(name)) {
        std::string owner = GetGameObject() ? GetGameObject()->Name() : std::string("?");
        Log::Warning("SkeletalAnimation: no clip \"" + name + "\" on '" + owner + "'");
        return;
    }
    // The new Track has empty caches and completed unset, so replaying a finished clip reports its
    // end again.
    _tracks[track] = Track{std::move(name), 0, loop, false, {}, {}};
    ApplyPose();
}

void SkeletalAnimation::ClearTrack(int track) {
    if (_tracks.erase(track)) ApplyPose();
}

void SkeletalAnimation::ClearTracks() {
    _tracks.clear();
    ApplyPose();
}

std::string SkeletalAnimation::CurrentAnimation(int track) const {
    auto it = _tracks.find(track);
    return it == _tracks.end() ? std::string() : it->second.clip;
}

float SkeletalAnimation::TrackTime(int track) const {
    auto it = _tracks.find(track);
    return it == _tracks.end() ? 0.0f : it->second.time;
}

bool SkeletalAnimation::IsComplete(int track) const {
    auto it = _tracks.find(track);
    return it != _tracks.end() && it->second.completed;
}

void SkeletalAnimation::Update() {
    // Off screen the clock goes on (and clips still end) but nobody looks at the pose: it is written
    // again once the fish's group is in view, well before the fish itself is.
    const CullingGroup* group = GetGameObject()->CullGroup();
    Advance(Time::DeltaTime(), !group || group->SeenLastFrame());
}

void SkeletalAnimation::OnCloned(const CloneMap& map) {
    for (auto& [name, rest] : _rest) map.Remap(rest.part);
}

void SkeletalAnimation::Advance(float dt, bool writePose) {
    float step = dt * _timeScale;
    if (!std::isfinite(step)) step = 0;  // an endless time scale would make every track time NaN
    std::vector<std::pair<int, std::string>> finished;
    for (auto& [index, track] : _tracks) {
        const AnimationClip* clip = ClipOf(track);
        if (!clip) continue;
        float d = clip->duration;
        if (track.loop) {
            // Wraps by remainder: at time 0.9 a step of 0.2 in a 1 second clip gives 0.1. A
            // negative step stops at 0 instead of wrapping to the end, and a zero or endless
            // duration keeps the time at 0.
            track.time = d > 0 && std::isfinite(d) ? std::fmod(std::max(0.0f, track.time + step), d) : 0.0f;
        } else {
            track.time = std::clamp(track.time + step, 0.0f, std::max(d, 0.0f));
            // The completed flag keeps later frames from reporting the same end again. A clip of
            // zero duration ends on its first advance.
            if (track.time >= d && !track.completed) {
                track.completed = true;
                finished.emplace_back(index, track.clip);
            }
        }
    }
    if (writePose) ApplyPose();
    // Listeners may play or clear tracks: call them once the pose is written.
    if (_onComplete)
        for (auto& [index, name] : finished) _onComplete(index, name);
}

const AnimationClip* SkeletalAnimation::ClipOf(Track& track) const {
    ClipLookup& lookup = track.lookup;
    // Neither counter goes down, so the sum differs after an edit to either.
    const uint64_t edits = _edits + DeclaredEdits();
    if (!lookup.known || lookup.edits != edits) {
        lookup.clip = FindClip(track.clip);
        lookup.edits = edits;
        lookup.known = true;
    }
    return lookup.clip;
}

// Returns a live entry untouched, since reading the transform again would take an animated pose
// for the rest pose. For a new name, or when the old object is gone, it saves the transform as it
// stands, which is why this runs before the pose is written.
SkeletalAnimation::RestPose* SkeletalAnimation::Part(const std::string& name) {
    auto it = _rest.find(name);
    if (it != _rest.end() && it->second.part) return &it->second;
    if (!GetGameObject()) return nullptr;
    GameObject* go = FindDescendant(GetGameObject(), name);
    if (!go) return nullptr;
    const Transform& t = go->GetTransform();
    RestPose& r = _rest[name];
    r = {Ref<GameObject>(go), t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    return &r;
}

void SkeletalAnimation::ApplyPose() {
    // Known parts start undriven with neutral values, 0 to add and 1 to multiply, so a property no
    // channel sets falls back to rest.
    for (auto& [name, r] : _rest) {
        r.driven = false;
        r.rot = r.px = r.py = 0;
        r.sx = r.sy = 1;
    }
    for (auto& [index, track] : _tracks) {  // ascending: higher tracks write last and win
        const AnimationClip* clip = ClipOf(track);
        if (!clip) continue;
        PartCache& cache = track.cache;
        const uint64_t edits = _edits + DeclaredEdits();
        if (cache.clip != clip || cache.edits != edits || cache.parts.size() != clip->channels.size()) {
            cache.clip = clip;
            cache.edits = edits;
            cache.parts.assign(clip->channels.size(), nullptr);
        }
        for (size_t i = 0; i < clip->channels.size(); ++i) {
            const AnimChannel& ch = clip->channels[i];
            RestPose*& known = cache.parts[i];
            // A name not found is tried again on each pose, so a part added later is picked up.
            // Pointers into _rest survive other insertions and erasures because map nodes do not
            // move.
            if (!known || !known->part) known = Part(ch.part);
            RestPose* r = known;
            if (!r) continue;
            r->driven = true;
            float v = ch.Sample(track.time);
            switch (ch.property) {
                case AnimProperty::Rotation:
                    r->rot = v;
                    break;
                case AnimProperty::PositionX:
                    r->px = v;
                    break;
                case AnimProperty::PositionY:
                    r->py = v;
                    break;
                case AnimProperty::ScaleX:
                    r->sx = v;
                    break;
                case AnimProperty::ScaleY:
                    r->sy = v;
                    break;
            }
        }
    }
    for (auto it = _rest.begin(); it != _rest.end();) {
        RestPose& r = it->second;
        GameObject* go = r.part.Get();
        if (!go) {
            it = _rest.erase(it);
            // Cached pointers to the erased entry now dangle; the new count makes tracks drop them
            // before the next pose reads any.
            ++_edits;
            continue;
        }
        Transform& t = go->GetTransform();
        if (!r.driven) {
            // No longer driven: back to rest, and let others move it from now on.
            t.SetLocalPosition(r.position);
            t.SetLocalRotation(r.rotation);
            t.SetLocalScale(r.scale);
            it = _rest.erase(it);
            ++_edits;
            continue;
        }
        // Only what changed is written: every write tells whatever is built from the part.
        const Vec3 position{r.position.x + r.px, r.position.y + r.py, r.position.z};
        // Worked out from the saved rest, not the current transform, so offsets do not pile up. At
        // 0.25 the swim clip gives the fin -14 and a Y factor of 0.9: a rest rotation of 10
        // becomes -4, a scale Y of 2 becomes 1.8.
        const float rotation = r.rotation + r.rot;
        const Vec3 scale{r.scale.x * r.sx, r.scale.y * r.sy, r.scale.z};
        if (t.LocalPosition() != position) t.SetLocalPosition(position);
        if (t.LocalRotation() != rotation) t.SetLocalRotation(rotation);
        if (t.LocalScale() != scale) t.SetLocalScale(scale);
        ++it;
    }
}

}  // namespace engine
