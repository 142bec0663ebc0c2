#pragma once
// Runs the timed routines of every component, once a frame after Update.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/scene/routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : _clock(clock) {}
    ~RoutineScheduler() { Clear(); }

    // Runs the routine at once up to its first wait; it belongs to owner from then on.
    RoutineHandle Start(Component* owner, Routine routine);
    // A routine may stop itself or another; a running routine stops at its next wait.
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait is over.
    void Tick();
    void Clear();
    size_t Count() const;
    // For a loop that would rather sleep while nothing moves: the real time (the clock's) at which
    // the first routine waiting in real time resumes, infinity when none does; the current real
    // time when one resumes next frame whatever happens (a frame wait or a condition). Routines
    // waiting in game time do not count: they stand still with the time scale at 0.
    double NextRealTimeWake() const;

    // Used by the awaitables while a routine is running.
    uint64_t StartChild(Component* owner, Routine child, uint64_t parent);
    bool IsFinished(uint64_t id) const;

private:
    struct Task {
        uint64_t id = 0;
        Routine::Handle handle;
        std::shared_ptr<LifeToken> owner;
        const Component* ownerPtr = nullptr;
        uint64_t parent = 0;
        int children = 0;  // unfinished routines started by this one
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };
    Task* Find(uint64_t id) const;
    Task* Add(Component* owner, Routine routine, uint64_t parent);
    void Resume(Task& task);
    void Finish(Task& task);
    bool Ready(Task& task) const;

    const Clock& _clock;
    std::vector<std::unique_ptr<Task>> _tasks;
    // Unfinished tasks by id, and how many each owner has: stopping the routines of a component
    // that has none (nearly all of them, as objects are switched off or destroyed) costs nothing.
    std::unordered_map<uint64_t, Task*> _byId;
    std::unordered_map<const Component*, int> _perOwner;
    uint64_t _nextId = 1;
    int _depth = 0;  // nested resumes in progress
};

}  // namespace engine
