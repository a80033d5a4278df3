#include "localkelo/LocalKelo.h"

namespace localkelo {

int serversRunning() { return 0; }

}  // namespace localkelo
