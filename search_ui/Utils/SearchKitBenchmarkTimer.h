#pragma once

#include "search_client/Config/SearchClientKitBenchmarkTimer.h"

namespace searchkit {

// The framework times its work with the same stopwatch as the search client.
using SearchKitBenchmarkTimer = searchclient::SearchClientKitBenchmarkTimer;

}  // namespace searchkit
