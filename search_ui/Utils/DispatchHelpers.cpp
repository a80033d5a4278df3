/*
 * Hands work to the platform's main, user-interactive or utility queue. The work is moved into the
 * queue and runs after the caller has gone on, so whatever it captures must still be valid then.
 */
#include "search_ui/Utils/DispatchHelpers.h"

#include "platform/foundation/DispatchQueue.h"

namespace searchkit {

void performUIUpdatesOnMain(std::function<void()> work) { platform::DispatchQueue::main()->async(std::move(work)); }

void runHighPriorityAsyncTask(std::function<void()> work) {
  platform::DispatchQueue::global(platform::QualityOfService::userInteractive)->async(std::move(work));
}

void runLowPriorityAsyncTask(std::function<void()> work) {
  platform::DispatchQueue::global(platform::QualityOfService::utility)->async(std::move(work));
}

}  // namespace searchkit
