#pragma once
// Runs the timed routines of every component, once a frame after Update.
#include <memory>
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
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };
    Task* Find(uint64_t id) const;
    void Resume(Task& task);
    void Finish(Task& task);
    bool Ready(Task& task) const;

    const Clock& _clock;
    std::vector<std::unique_ptr<Task>> _tasks;
    uint64_t _nextId = 1;
    int _depth = 0;  // nested resumes in progress
};

}  // namespace engine
