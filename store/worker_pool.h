#pragma once
// Threads started once and kept for the life of the process, for ParallelFor: a save starts a
// round of work every few thousand records, and threads started for each round would spend a
// good part of it on their own start (each gets a fresh stack from the system).
#include <cstddef>
#include <functional>

namespace torvane {

// Calls task(i) for every i in [0, count), on the kept threads and on the calling thread, and
// returns when every call has returned. The calling thread takes tasks too, so a task may itself
// call RunOnWorkers without waiting for threads that are busy. Tasks must not throw.
void RunOnWorkers(size_t count, const std::function<void(size_t)>& task);

}  // namespace torvane
