#include "platform/security/SecStatus.h"
