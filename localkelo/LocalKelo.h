#pragma once

namespace localkelo {

// Placeholder until the servers exist.
int serversRunning();

}  // namespace localkelo
