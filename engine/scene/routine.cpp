/*
 * Drives coroutines from frame to frame. A co_await in a routine goes through await_transform,
 * which notes in the promise what is waited for and suspends; Tick later checks that note with
 * Ready and resumes the routine once the wait is over. Resume and Finish call each other: a
 * routine that ends is finished, and a parent waiting on it is resumed from there. Finished tasks
 * leave _byId and _perOwner at once but stay in _tasks until an outermost Tick erases them, so the
 * nested calls can go on using their references and indexes.
 */
#include "engine/scene/routine.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/routine_scheduler.h"

namespace engine {

// ---- awaitables ----

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown to get at its type. The coroutine then reaches its final suspend, so Resume
        // sees it as done and a waiting parent carries on as after a normal end.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

namespace {
const Clock& Now() {
    return Engine::Current().GetClock();
}
}  // namespace

// The wait is kept as a moment, not a countdown: 2 seconds asked for at time 10 gives until = 12.
// The frame number makes even a wait of 0 seconds last until the next frame.
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = {};
    wait.kind = WaitKind::GameTime;
    wait.until = Now()._time + w.seconds;
    wait.frame = Now()._frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {};
    wait.kind = WaitKind::RealTime;
    wait.until = Now()._realtime + w.seconds;
    wait.frame = Now()._frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = {};
    wait.kind = WaitKind::Frame;
    wait.frame = Now()._frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = {};
    wait.kind = WaitKind::Until;
    wait.condition = std::move(w.condition);
    wait.frame = Now()._frameCount;
    return {};
}

// The child runs up to its own first wait inside this call, while the parent still counts as
// running. If it ends there, or was empty (id 0), Resume finds it finished and goes on without
// losing a frame.
std::suspend_always Routine::promise_type::await_transform(Routine child) {
    wait = {};
    wait.kind = WaitKind::Child;
    wait.frame = Now()._frameCount;
    wait.child = Engine::Current().Routines().StartChild(owner, std::move(child), id);
    return {};
}

// ---- scheduler ----

RoutineScheduler::Task* RoutineScheduler::Add(Component* owner, Routine routine, uint64_t parent) {
    auto task = std::make_unique<Task>();
    task->id = _nextId++;
    // From here the task owns the coroutine frame, and Finish or Clear destroys it. The promise
    // needs its id and owner before the first resume, because awaiting a child passes both on.
    task->handle = routine.Release();
    task->owner = owner ? owner->Token() : nullptr;
    task->ownerPtr = owner;
    task->parent = parent;
    task->handle.promise().id = task->id;
    task->handle.promise().owner = owner;
    Task* raw = task.get();
    _tasks.push_back(std::move(task));
    _byId[raw->id] = raw;
    ++_perOwner[owner];
    if (parent)
        if (Task* p = Find(parent)) ++p->children;
    return raw;
}

// A routine that ends before its first wait still gives a non-zero handle, for which IsRunning is
// false.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    Task* raw = Add(owner, std::move(routine), 0);
    const uint64_t id = raw->id;
    Resume(*raw);
    return {id};
}

uint64_t RoutineScheduler::StartChild(Component* owner, Routine child, uint64_t parent) {
    if (!child.Valid()) return 0;
    Task* raw = Add(owner, std::move(child), parent);
    const uint64_t id = raw->id;
    Resume(*raw);
    return id;
}

RoutineScheduler::Task* RoutineScheduler::Find(uint64_t id) const {
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second;
}

bool RoutineScheduler::IsFinished(uint64_t id) const {
    Task* t = Find(id);
    return !t || t->finished;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    Task* t = Find(handle.id);
    return t && !t->finished;
}

void RoutineScheduler::Resume(Task& task) {
    if (task.finished) return;
    // While this flag is set, Stop and StopAll merely leave a request: the frame of an executing
    // coroutine must not be destroyed. The request is honoured below, once the routine has
    // suspended.
    task.running = true;
    ++_depth;
    task.handle.resume();
    --_depth;
    task.running = false;
    if (task.handle.done() || task.stopRequested) {
        Finish(task);
        return;
    }
    // Waiting on a child that already ran to its end: carry on at once.
    RoutineWait& w = task.handle.promise().wait;
    if (w.kind == WaitKind::Child && IsFinished(w.child)) {
        w.kind = WaitKind::None;
        Resume(task);
    }
}

void RoutineScheduler::Finish(Task& task) {
    if (task.finished) return;
    // Set before the frame is destroyed, since the destructors of the routine's locals may call
    // back into the scheduler and reach this task again.
    task.finished = true;
    if (task.handle) {
        task.handle.destroy();
        task.handle = {};
    }
    const uint64_t id = task.id;
    // With the id gone, children finished below no longer find this task, so they neither change
    // its count nor try to resume it.
    _byId.erase(id);
    if (auto it = _perOwner.find(task.ownerPtr); it != _perOwner.end() && --it->second <= 0)
        _perOwner.erase(it);
    if (task.parent)
        if (Task* p = Find(task.parent)) --p->children;
    // Children die with their parent.
    if (task.children > 0)
        for (size_t i = 0; i < _tasks.size(); ++i) {
            Task& t = *_tasks[i];
            if (!t.finished && t.parent == id) {
                // A running child may be the very one that stopped its parent; it ends when it
                // next suspends.
                if (t.running)
                    t.stopRequested = true;
                else
                    Finish(t);
            }
        }
    // A parent waiting on this routine carries on.
    if (task.parent && !task.stopRequested) {
        Task* p = Find(task.parent);
        // A parent still inside its own Resume is left alone: that call checks the child itself
        // after the suspend. One whose owner is gone is not resumed either, and Tick finishes it.
        if (p && !p->finished && !p->running && p->handle) {
            RoutineWait& w = p->handle.promise().wait;
            if (w.kind == WaitKind::Child && w.child == id) {
                w.kind = WaitKind::None;
                if (p->owner && p->owner->target) Resume(*p);
            }
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Task* t = Find(handle.id);
    if (!t || t->finished) return;
    t->stopRequested = true;
    if (!t->running) Finish(*t);
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (_perOwner.find(owner) == _perOwner.end()) return;
    for (size_t i = 0; i < _tasks.size(); ++i) {
        Task& t = *_tasks[i];
        if (t.finished || t.ownerPtr != owner) continue;
        t.stopRequested = true;
        if (!t.running) Finish(t);
    }
}

bool RoutineScheduler::Ready(Task& task) const {
    const RoutineWait& w = task.handle.promise().wait;
    // A wait begun in this frame cannot end in it, so a routine is not resumed twice in a frame
    // through Tick.
    if (_clock._frameCount <= w.frame && w.kind != WaitKind::None) return false;
    switch (w.kind) {
        case WaitKind::None:
            return true;
        case WaitKind::GameTime:
            // The margin absorbs rounding in summed frame times: ten steps of 0.1 add up to
            // 0.9999999999999999, which still reaches a wait until 1.0.
            return _clock._time >= w.until - 1e-9;
        case WaitKind::RealTime:
            return _clock._realtime >= w.until - 1e-9;
        case WaitKind::Frame:
            return true;
        case WaitKind::Until:
            return !w.condition || w.condition();
        case WaitKind::Child:
            // Not polled here: the child's Finish resumes the parent directly.
            return false;
    }
    return false;
}

double RoutineScheduler::NextRealTimeWake() const {
    double wake = std::numeric_limits<double>::infinity();
    for (const auto& t : _tasks) {
        if (t->finished || !t->handle) continue;
        const RoutineWait& w = t->handle.promise().wait;
        switch (w.kind) {
            case WaitKind::GameTime:
            case WaitKind::Child:
                // A routine waiting on a child adds nothing itself; the child is a task of its own
                // in this loop.
                break;
            case WaitKind::RealTime:
                wake = std::min(wake, w.until);
                break;
            case WaitKind::None:
            case WaitKind::Frame:
            case WaitKind::Until:
                return _clock._realtime;
        }
    }
    return wake;
}

void RoutineScheduler::Tick() {
    // Counted before the loop: routines started during the pass have already run to their first
    // wait and are first looked at in the next Tick.
    const size_t count = _tasks.size();
    for (size_t i = 0; i < count && i < _tasks.size(); ++i) {
        Task& t = *_tasks[i];
        if (t.finished) continue;
        if (!t.owner || !t.owner->target) {
            Finish(t);
            continue;
        }
        if (Ready(t)) Resume(t);
    }
    // A Tick called from inside a routine must not erase, as the outer Resume and Tick still hold
    // references to tasks and positions in the list.
    if (_depth == 0)
        _tasks.erase(std::remove_if(_tasks.begin(), _tasks.end(), [](const auto& t) { return t->finished; }),
                     _tasks.end());
}

// Destroys the frames directly rather than through Finish, so no parent is resumed while
// everything is being dropped.
void RoutineScheduler::Clear() {
    for (auto& t : _tasks)
        if (t->handle) {
            t->handle.destroy();
            t->handle = {};
        }
    _tasks.clear();
    _byId.clear();
    _perOwner.clear();
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(_tasks.begin(), _tasks.end(), [](const auto& t) { return !t->finished; }));
}

}  // namespace engine
