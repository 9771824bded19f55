#pragma once
// Hand-over from SDK threads to the main thread: every answer becomes one MainThreadTask on the
// TaskQueue, run by the per-frame dispatch.
#include <functional>

// Callable from any thread.
void PushMainThreadTask(std::function<void()> work);
// One dispatch of the queue (the per-frame step); main thread only.
void DispatchSdkTasks();
