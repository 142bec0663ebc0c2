/*
 * Advances the game one frame at a time and manages the lifetime of scenes, objects and
 * components. A tick moves the clock, starts new components, runs the fixed steps, the updates,
 * routines and tweens, renders, and then carries out the destroys. Destroy marks and queues an
 * object, and ProcessDestroys removes it at the end of the frame, so hooks running in between
 * still find it in memory. Since a hook may create or destroy others, the loops here go by index
 * or hold weak references and life tokens.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <functional>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/tween/tween.h"

namespace engine {

namespace {
// The engine created last. Each engine remembers the one before it and puts it back when it goes,
// so nested engines must be destroyed in reverse order of creation.
Engine* g_current = nullptr;
}

Engine::Engine(uint32_t seed) : _random(seed) {
    static uint64_t engines = 0;
    _serial = ++engines;
    _previous = g_current;
    g_current = this;
    _routines = std::make_unique<RoutineScheduler>(_clock);
    _tweens = std::make_unique<TweenRunner>();
    _physics = std::make_unique<PhysicsWorld>(*this);
    _persistentScene = CreateScene("DontDestroyOnLoad");
    // The persistent scene must not be the active one, or objects created without a parent would
    // land there and outlive their scene.
    _activeScene = nullptr;
}

Engine::~Engine() {
    _shuttingDown = true;
    // Routines and tweens stop first, so none of them runs on while its objects are being taken
    // apart.
    _routines->Clear();
    _tweens->Clear();
    // Objects get their OnDisable/OnDestroy; hooks that create objects while we tear down get a
    // few more passes, then the rest goes without hooks.
    for (int pass = 0; pass < 4; ++pass) {
        bool any = false;
        // By index, because a hook may create a scene and make the vector reallocate.
        for (size_t i = 0; i < _scenes.size(); ++i) {
            auto roots = _scenes[i]->RootObjects();
            for (GameObject* r : roots) {
                DestroyObjectNow(r);
                any = true;
            }
        }
        _routines->Clear();
        if (!any) break;
    }
    // Scenes go before the services, so objects destructed here can still reach physics, tweens
    // and routines. The current engine is switched back last for the same reason.
    _scenes.clear();
    _physics.reset();
    _tweens.reset();
    _routines.reset();
    g_current = _previous;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

// ---- scenes ----

Scene* Engine::CreateScene(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(this, std::move(name)));
    Scene* s = _scenes.back().get();
    // The first ordinary scene becomes active by itself; later ones do not displace it.
    if (!_activeScene && _persistentScene && s != _persistentScene) _activeScene = s;
    return s;
}

// Nothing is freed here: the roots are queued and the scene stays valid until ProcessDestroys. A
// second call must not list the scene again, since the first entry already frees it.
void Engine::UnloadScene(Scene* scene) {
    if (!scene || scene == _persistentScene) return;
    for (GameObject* r : scene->RootObjects()) Destroy(r);
    if (std::find(_scenesToUnload.begin(), _scenesToUnload.end(), scene) == _scenesToUnload.end())
        _scenesToUnload.push_back(scene);
}

// Among scenes of the same name, the one created first wins. The persistent scene can be found
// too.
Scene* Engine::FindScene(const std::string& name) const {
    for (auto& s : _scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    if (obj->Parent()) {
        Log::Warning("DontDestroyOnLoad works on root objects only: '" + obj->Name() + "'");
        return;
    }
    if (obj->GetScene() == _persistentScene) return;
    // Re-home the object by parenting it to a carrier in the persistent scene, then unparenting.
    GameObject* carrier = _persistentScene->CreateGameObject("__carrier");
    obj->SetParent(carrier, true);
    obj->SetParent(nullptr, true);
    // By now the object has left the carrier, so destroying the carrier does not take it along.
    _persistentScene->DestroyNow(carrier);
}

// ---- objects ----

GameObject* Engine::CreateGameObject(std::string name, GameObject* parent) {
    // A parent decides the scene, whichever one is active.
    if (parent) return parent->GetScene()->CreateGameObject(std::move(name), parent);
    if (!_activeScene) _activeScene = CreateScene("Main");
    return _activeScene->CreateGameObject(std::move(name), nullptr);
}

void Engine::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        // The delay runs on scaled time, so a pause holds it up. Until it is due the object is not
        // marked and carries on as normal. The token tells later whether the object still exists.
        _delayedDestroy.push_back({obj->Token(), _clock._time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->_destroyPending) return;
        // The whole subtree is marked at once, but only its root is queued, because
        // DestroyObjectNow takes the descendants with it.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->_destroyPending = true;
            for (GameObject* ch : o->_children) stack.push_back(ch);
        }
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->_destroyPending) return;
        c->_destroyPending = true;
        if (c->_stateHook) c->_stateHook(c);
        // Lets the scene bring its running slots up to date now instead of at the end of the
        // frame.
        if (GameObject* go = c->GetGameObject()) go->GetScene()->RefreshRunning(c);
    }
    _pendingDestroy.push_back(obj->Token());
}

// Works in two rounds over the subtree: OnDisable for its components first, then OnDestroy, so an
// OnDestroy hook finds the others already disabled. Parents come before their children.
void Engine::DestroyObjectNow(GameObject* obj) {
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        o->_destroyPending = true;
        // Pushed in reverse, so the stack hands out the first child first: A with children B and C
        // is visited as A, B, whatever is below B, then C.
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) stack.push_back(*it);
    }
    // Weak references, because a hook may remove a component that is still waiting in this list.
    std::vector<Ref<Component>> comps;
    for (GameObject* o : order)
        for (auto& c : o->_components) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.Get();
        if (!c) continue;
        _routines->StopAll(c);
        if (c->_enabledCalled) {
            // Cleared before the call, so a hook that leads back here cannot have OnDisable called
            // a second time.
            c->_enabledCalled = false;
            c->OnDisable();
        }
    }
    for (auto& r : comps) {
        Component* c = r.Get();
        if (!c) continue;
        // Once more, since an OnDisable hook may have started new routines.
        _routines->StopAll(c);
        if (c->_awoken) {
            c->_awoken = false;
            c->OnDestroy();
        }
    }
    Ref<GameObject> alive(obj);
    if (alive) obj->GetScene()->DestroyNow(obj);
}

void Engine::DestroyComponentNow(Component* c) {
    // Taken before the hooks run; afterwards it is the one way to tell whether c may still be
    // touched.
    Ref<Component> alive(c);
    _routines->StopAll(c);
    if (c->_enabledCalled) {
        c->_enabledCalled = false;
        c->OnDisable();
    }
    if (alive && c->_awoken) {
        c->_awoken = false;
        c->OnDestroy();
    }
    if (!alive) return;
    GameObject* go = c->_gameObject;
    // The scene has to let go of the pointer before the erase below, which frees the component.
    go->GetScene()->Unregister(c);
    auto& v = go->_components;
    auto it = std::find_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; });
    if (it != v.end()) v.erase(it);
    go->ComponentsChanged();
}

void Engine::ProcessDestroys() {
    for (size_t i = 0; i < _delayedDestroy.size();) {
        if (_delayedDestroy[i].due <= _clock._time + 1e-9) {
            // Copied out first, because the erase destroys the entry. The next entry then slides
            // into slot i, so the index stays put in this branch.
            auto token = _delayedDestroy[i].token;
            _delayedDestroy.erase(_delayedDestroy.begin() + static_cast<long>(i));
            // This only queues the object; the loop below removes it within the same call.
            if (token->target) Destroy(token->target);
        } else {
            ++i;
        }
    }
    // Hooks of destroyed objects may destroy more; keep going until the queue is dry.
    for (int guard = 0; !_pendingDestroy.empty() && guard < 64; ++guard) {
        std::vector<std::shared_ptr<LifeToken>> batch;
        // Two swaps: the batch takes the queued tokens and the queue gets the spare vector's room,
        // so requests made by hooks collect there while the batch is walked. Whatever is left
        // after 64 rounds stays queued for the next frame.
        batch.swap(_spareDestroyBatch);
        batch.swap(_pendingDestroy);
        for (auto& token : batch) {
            Object* o = token->target;
            // The object is already gone, for example a child queued on its own whose parent came
            // earlier in the batch.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyObjectNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
        batch.clear();
        _spareDestroyBatch.swap(batch);
    }
    for (Scene* s : _scenesToUnload) {
        auto roots = s->RootObjects();
        for (GameObject* r : roots) DestroyObjectNow(r);
        if (_activeScene == s) _activeScene = nullptr;
        _scenes.erase(
            std::remove_if(_scenes.begin(), _scenes.end(), [s](const auto& p) { return p.get() == s; }),
            _scenes.end());
    }
    _scenesToUnload.clear();
    // The oldest remaining ordinary scene takes over. If there is none, the next object created
    // without a parent makes a new "Main".
    if (!_activeScene)
        for (auto& s : _scenes)
            if (s.get() != _persistentScene) {
                _activeScene = s.get();
                break;
            }
    for (auto& s : _scenes) s->CompactRegistry();
}

// Works in three phases: copy the whole tree, let each component redirect its references through
// the map, then run Awake and OnEnable. Keeping this order means that no activation hook sees a
// half-built tree or a reference not yet redirected. Start comes later, from RunStarts.
GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
    Scene* scene = parent ? parent->GetScene() : _activeScene;
    if (!scene) scene = _activeScene = CreateScene("Main");
    CloneMap map;
    std::vector<GameObject*> made;
    std::vector<Component*> madeComps;
    std::function<GameObject*(const GameObject&, GameObject*)> copy = [&](const GameObject& src,
                                                                          GameObject* p) {
        auto obj = std::make_unique<GameObject>(scene, src._name);
        obj->_tag = src._tag;
        obj->_layer = src._layer;
        obj->_activeSelf = src._activeSelf;
        obj->_transform.SetLocalPosition(src._transform.LocalPosition());
        obj->_transform.SetLocalRotation(src._transform.LocalRotation());
        obj->_transform.SetLocalScale(src._transform.LocalScale());
        GameObject* raw = scene->Adopt(std::move(obj), p);
        made.push_back(raw);
        map.Add(&src, raw);
        for (auto& c : src._components) {
            // A component without a cloner is left out with a warning, and the rest of the object
            // is still copied.
            if (!c->_cloner) {
                Log::Warning("Instantiate: a component of '" + src._name + "' cannot be copied");
                continue;
            }
            std::unique_ptr<Component> nc = c->_cloner(*c);
            Component* ncRaw = nc.get();
            ncRaw->_gameObject = raw;
            raw->_components.push_back(std::move(nc));
            raw->ComponentsChanged();
            ncRaw->OnAttached();
            scene->Register(ncRaw);
            // Tickets are drawn in copy order, so a parent's components start before those of its
            // children.
            EnqueueStart(ncRaw);
            madeComps.push_back(ncRaw);
            map.Add(c.get(), ncRaw);
        }
        for (GameObject* ch : src._children) copy(*ch, raw);
        return raw;
    };
    GameObject* root = copy(original, parent);
    for (Component* c : madeComps) c->OnCloned(map);
    // Weak references again: activating one copy may remove another.
    std::vector<Ref<GameObject>> refs(made.begin(), made.end());
    for (auto& r : refs)
        if (GameObject* o = r.Get()) ActivateCopy(o);
    return root;
}

void Engine::ActivateCopy(GameObject* obj) {
    if (!obj->_activeInHierarchy || obj->_destroyPending) return;
    // The size is read each round, as Awake or OnEnable may add components.
    for (size_t i = 0; i < obj->_components.size(); ++i) {
        Component* c = obj->_components[i].get();
        if (c->_destroyPending) continue;
        if (!c->_awoken) {
            c->_awoken = true;
            c->Awake();
        }
        // The object is tested again because Awake may have switched it off.
        if (c->_enabled && !c->_enabledCalled && obj->_activeInHierarchy) {
            c->_enabledCalled = true;
            c->OnEnable();
        }
    }
}

// ---- frame ----

template <class F>
void Engine::ForEachRunning(ComponentHook hook, F&& fn) {
    // Scenes are held by pointer, so the references taken below stay valid when a hook creates
    // another scene.
    for (size_t s = 0; s < _scenes.size(); ++s) {
        const std::vector<Component*>& list = _scenes[s]->_hookLists[hook];
        const RunningSlots& running = _scenes[s]->_hookRunning[hook];
        // Components switched on or off by the ones before them count from the next slot on.
        const size_t n = list.size();
#ifndef NDEBUG
        for (size_t i = 0; i < n; ++i)
            assert(running.Test(i) == (list[i] && list[i]->_started && list[i]->IsActiveAndEnabled()));
#endif
        // The next running slot is looked up after each call, so a component switched off by an
        // earlier one is passed over. Slots added during the loop lie past n and wait for the next
        // round.
        for (size_t i = running.Next(0, n); i < n && i < list.size(); i = running.Next(i + 1, n)) {
            assert(list[i] && list[i]->_started && list[i]->IsActiveAndEnabled());
            fn(list[i]);
        }
    }
}

// The ticket records the order of arrival. It is kept when a parked component is queued again, so
// that component returns to its old place in line.
void Engine::EnqueueStart(Component* c) {
    c->_startTicket = _nextStartTicket++;
    c->_startState = Component::StartState::QUEUED;
    _pendingStart.push_back({c->_startTicket, Ref<Component>(c)});
}

void Engine::RequeueStart(Component* c) {
    // Only a parked component goes back in; one that is still queued would otherwise be listed
    // twice.
    if (c->_startState != Component::StartState::PARKED || c->_started) return;
    c->_startState = Component::StartState::QUEUED;
    _pendingStart.push_back({c->_startTicket, Ref<Component>(c)});
}

// Starts what can start, in the order the components arrived. One pass goes over what was queued
// before it began: a component switched on by a Start hook still starts in this pass if its turn
// has not come yet, otherwise in the next; components created by Start hooks wait for the next.
void Engine::RunStarts() {
    if (_pendingStart.empty()) return;
    const uint64_t limit = _nextStartTicket;
    // The standard heap keeps the greatest element on top, so the comparison is turned round to
    // bring up the lowest ticket.
    auto later = [](const StartEntry& a, const StartEntry& b) { return a.ticket > b.ticket; };
    std::vector<StartEntry> heap, next;
    heap.swap(_spareStartHeap);
    next.swap(_spareStartNext);
    heap.swap(_pendingStart);  // the queue goes into the heap, the heap's spare room becomes the queue
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        StartEntry e = std::move(heap.back());
        heap.pop_back();
        Component* c = e.component.Get();
        if (!c || c->_started) continue;
        const uint64_t cursor = e.ticket;
        if (c->IsActiveAndEnabled()) {
            c->_startState = Component::StartState::NONE;
            // Set before RefreshRunning, since a component counts as running only once it is
            // started, and before Start, so the hook sees itself as started.
            c->_started = true;
            c->GetGameObject()->GetScene()->RefreshRunning(c);
            c->Start();
        } else {
            // Parked components are not tried again on each pass; they wait for RequeueStart.
            c->_startState = Component::StartState::PARKED;
        }
        for (StartEntry& q : _pendingStart) {
            // With limit 10 and cursor 4, a requeued ticket 7 joins this pass, ticket 2 has missed
            // its turn, and a new ticket 10 waits for the next one.
            if (q.ticket > cursor && q.ticket < limit) {
                heap.push_back(std::move(q));
                std::push_heap(heap.begin(), heap.end(), later);
            } else {
                next.push_back(std::move(q));
            }
        }
        _pendingStart.clear();
    }
    _pendingStart.swap(next);
    next.clear();
    _spareStartNext.swap(next);
    _spareStartHeap.swap(heap);
}

namespace {
using SteadyClock = std::chrono::steady_clock;
double Seconds(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}
}  // namespace

// The real time up to which nothing moves by the clock, so a caller can tell how long the picture
// holds still. It is the present moment while scaled time runs, when this frame was marked awake
// or while a tween runs in real time; otherwise the earliest real-time wake of a routine.
double Engine::StillUntil() const {
    const double now = _clock._realtime;
    if (_clock._timeScale > 0 || _awakeFrame == _clock._frameCount || _tweens->AnyRunsInRealTime())
        return now;
    return std::max(now, _routines->NextRealTimeWake());
}

void Engine::Tick(float realDt) {
    if (!_timing) {
        TickFrame(realDt);
        return;
    }
    const auto t0 = SteadyClock::now();
    TickFrame(realDt);
    _frameTimes.total = Seconds(t0, SteadyClock::now());
}

void Engine::TickFrame(float realDt) {
    if (realDt < 0) realDt = 0;
    _clock._unscaledDeltaTime = realDt;
    // The cap applies to game time, not to real time: with a maximum of 0.1 and a scale of 0.5, a
    // stall of 0.3 s moves game time by 0.05 and real time by 0.3.
    _clock._deltaTime = std::min(realDt, _clock._maximumDeltaTime) * _clock._timeScale;
    _clock._time += _clock._deltaTime;
    _clock._realtime += realDt;
    ++_clock._frameCount;

    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->BeginFrame();
    RunStarts();

    SteadyClock::time_point mark;
    if (_timing) mark = SteadyClock::now();
    _clock._fixedAccumulator += _clock._deltaTime;
    const int maxSteps =
        1 + static_cast<int>(_clock._maximumDeltaTime / std::max(_clock._fixedDeltaTime, 1e-4f));
    // A frame runs as many steps as fit and carries the remainder over. The small tolerance stops
    // rounding from pushing a due step into the next frame. With a maximum delta of 0.5 and a step
    // of 0.125 the limit is 5 steps. A paused clock runs none, even with time left over.
    for (int steps = 0; _clock._deltaTime > 0 && _clock._fixedAccumulator >= _clock._fixedDeltaTime - 1e-7 &&
                        steps < maxSteps;
         ++steps) {
        const float step = _clock._fixedDeltaTime;
        _clock._inFixedStep = true;
        ForEachRunning(HOOK_FIXED_UPDATE, [](Component* c) { c->FixedUpdate(); });
        // After the FixedUpdate hooks, so what they set takes effect in this same step.
        _physics->Step(step);
        _clock._inFixedStep = false;
        _clock._fixedAccumulator -= step;
        ++_fixedStepsRun;
    }
    // The tolerance above can leave a tiny negative remainder.
    if (_clock._fixedAccumulator < 0) _clock._fixedAccumulator = 0;
    if (_timing) {
        const auto now = SteadyClock::now();
        _frameTimes.physics = Seconds(mark, now);
        mark = now;
    }

    // A second pass, so components created or switched on during the fixed steps can start before
    // this frame's Update.
    RunStarts();
    ForEachRunning(HOOK_UPDATE, [](Component* c) { c->Update(); });
    _routines->Tick();
    ForEachRunning(HOOK_LATE_UPDATE, [](Component* c) { c->LateUpdate(); });
    // Tweens get both times, as some run in real time while the game is paused. They come after
    // LateUpdate and before rendering, so the picture shows their new values.
    _tweens->Update(_clock._deltaTime, realDt);
    if (_timing) {
        const auto now = SteadyClock::now();
        _frameTimes.objects = Seconds(mark, now);
        mark = now;
    }
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->Render();
    if (_timing) _frameTimes.render = Seconds(mark, SteadyClock::now());
    // After rendering, so EndFrame runs with this frame's destroyed objects already removed.
    ProcessDestroys();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->EndFrame();
}

void Engine::RunFrames(int frames, float fps) {
    for (int i = 0; i < frames; ++i) Tick(1.0f / fps);
}

void Engine::RunSeconds(double realSeconds, float fps) {
    // The small amount taken off keeps a product just above a whole number from adding a frame:
    // 0.07 s at 100 fps computes as slightly more than 7 and must give 7 frames, not 8.
    RunFrames(static_cast<int>(std::ceil(realSeconds * fps - 1e-6)), fps);
}

void Engine::RemoveSystem(EngineSystem* system) {
    // The other systems keep their order, and a system that is not in the list changes nothing.
    _systems.erase(std::remove(_systems.begin(), _systems.end(), system), _systems.end());
}

}  // namespace engine
