#pragma once
// The engine instance: loaded scenes, clocks, random generator, routines, physics, tweens, and the
// frame loop that drives them. One engine is current at a time (tests make their own).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/scene.h"

namespace engine {

class PhysicsWorld;
class TweenRunner;
class RoutineScheduler;

// A subsystem that takes part in the frame (input, audio, rendering and so on). The engine calls the
// hooks in frame order; systems are called in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}  // before anything else: poll input
    virtual void Render() {}      // after tweens
    virtual void EndFrame() {}    // after end-of-frame destruction
};

class Engine {
public:
    explicit Engine(uint32_t seed = 5489u);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // ---- scenes ----
    Scene* CreateScene(std::string name);
    // Destroys every object of the scene at the end of the frame, then the scene itself.
    void UnloadScene(Scene* scene);
    Scene* ActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene* scene) { _activeScene = scene; }
    Scene* FindScene(const std::string& name) const;
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    // Moves a root object into the scene that survives scene unloads.
    void DontDestroyOnLoad(GameObject* obj);

    // ---- objects ----
    // Creates an object in the active scene (or under parent, in the parent's scene).
    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // Takes effect at the end of the frame; with a delay, at the end of the first frame at least
    // `delay` seconds of game time later.
    void Destroy(Object* obj, float delay = 0);
    // Copies a template object and its children, with their components, under parent (or as a
    // root of the active scene). Hooks run once the whole copy exists.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // ---- frame ----
    // Advances one frame by realDt seconds of real time.
    void Tick(float realDt);
    // Runs frames of 1/fps real seconds.
    void RunFrames(int frames, float fps = 60.0f);
    void RunSeconds(double realSeconds, float fps = 60.0f);

    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }
    RandomGenerator& GetRandom() { return _random; }
    RoutineScheduler& Routines() { return *_routines; }
    PhysicsWorld& Physics() { return *_physics; }
    TweenRunner& Tweens() { return *_tweens; }

    void AddSystem(EngineSystem* system) { _systems.push_back(system); }
    void RemoveSystem(EngineSystem* system);

    // Hooks of the frame loop, exposed for counting in tests and benchmarks.
    int64_t FixedStepsRun() const { return _fixedStepsRun; }

    // Until when (the clock's real time) frames would change nothing by themselves: game time
    // stands (time scale 0), no tween plays on real time, and no routine resumes before then.
    // The current real time when something moves now; infinity when nothing is due at all.
    // A component that moves something on real time in its own Update (a countdown behind a
    // stopped game) says so with KeepAwake each frame it does.
    double StillUntil() const;
    void KeepAwake() { _awakeFrame = _clock._frameCount; }

    // Where the last frame's time went, in seconds, while timing is on (off by default: it costs a
    // few clock reads a frame).
    struct FrameTimes {
        double total = 0;
        double physics = 0;  // fixed steps: FixedUpdate hooks and the physics step
        double objects = 0;  // starts, Update, routines, LateUpdate, tweens
        double render = 0;   // the systems' Render hooks
    };
    void SetTiming(bool on) { _timing = on; }
    bool Timing() const { return _timing; }
    const FrameTimes& LastFrameTimes() const { return _frameTimes; }

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;
    void TickFrame(float realDt);
    void RunStarts();
    void ProcessDestroys();
    void DestroyObjectNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void EnqueueStart(Component* c);
    // A parked component may be able to start now (its object or itself was switched on).
    void RequeueStart(Component* c);
    template <class F>
    void ForEachRunning(ComponentHook hook, F&& fn);
    void ActivateCopy(GameObject* obj);

    Clock _clock;
    RandomGenerator _random;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<TweenRunner> _tweens;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<Scene*> _scenesToUnload;
    Scene* _activeScene = nullptr;
    Scene* _persistentScene = nullptr;
    std::vector<EngineSystem*> _systems;
    // Components waiting for Start. Those that were inactive when their turn came are parked out
    // of it (templates in inactive holders wait for good) and come back when switched on; the
    // ticket keeps the order they first arrived in.
    struct StartEntry {
        uint64_t ticket;
        Ref<Component> component;
    };
    std::vector<StartEntry> _pendingStart;
    uint64_t _nextStartTicket = 1;
    // Which engine this is (an address may come back for the next one), and a count bumped
    // whenever a component may start or stop counting as active: registered, switched on or off,
    // its object shown or hidden, marked for destruction.
    uint64_t _serial = 0;
    uint64_t _activity = 0;
    std::vector<std::shared_ptr<LifeToken>> _pendingDestroy;
    // Spare room for the lists a frame fills and empties (borrowed by a pass and handed back, so a
    // nested pass still works, only without the spare).
    std::vector<StartEntry> _spareStartHeap, _spareStartNext;
    std::vector<std::shared_ptr<LifeToken>> _spareDestroyBatch;
    struct DelayedDestroy {
        std::shared_ptr<LifeToken> token;
        double due;
    };
    std::vector<DelayedDestroy> _delayedDestroy;
    int64_t _fixedStepsRun = 0;
    bool _timing = false;
    int64_t _awakeFrame = -1;  // the frame a component last asked to keep the loop awake
    FrameTimes _frameTimes;
    Engine* _previous = nullptr;
    bool _shuttingDown = false;
};

// Free-function spellings the game uses most.
inline GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr) {
    return Engine::Current().Instantiate(original, parent);
}
inline void Destroy(Object* obj, float delay = 0) {
    Engine::Current().Destroy(obj, delay);
}
template <class T>
inline void Destroy(const Ref<T>& r, float delay = 0) {
    if (r) Engine::Current().Destroy(r.Get(), delay);
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    // A search for an active one that found none is not made again until a component may have
    // come on: a frame that asks after one that is not there costs nothing.
    struct Miss {
        uint64_t engine = 0, activity = 0;
    };
    static Miss miss;
    if (!includeInactive && miss.engine == _serial && miss.activity == _activity) return nullptr;
    for (auto& s : _scenes)
        for (Component* c : s->AllComponents())
            if (c && !c->_destroyPending && (includeInactive || c->IsActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
    if (!includeInactive) miss = {_serial, _activity};
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& s : _scenes)
        for (Component* c : s->AllComponents())
            if (c && !c->_destroyPending && (includeInactive || c->IsActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

}  // namespace engine
