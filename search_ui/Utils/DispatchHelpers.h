#pragma once

#include <functional>

namespace searchkit {

// Each returns at once; the work runs later on the queue named, never inside the call.
void performUIUpdatesOnMain(std::function<void()> work);
// The user-interactive global queue.
void runHighPriorityAsyncTask(std::function<void()> work);
// The utility global queue.
void runLowPriorityAsyncTask(std::function<void()> work);

}  // namespace searchkit
