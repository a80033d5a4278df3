#pragma once

namespace kanalytics {

// Drops what the SDK holds for the process (queues, identity caches, engine, keychain store,
// listeners), so that the next use starts from disk alone as a new process on the device would.
void forgetProcessState();

}  // namespace kanalytics
