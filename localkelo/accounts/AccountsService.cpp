#include "localkelo/accounts/AccountsService.h"

#include "localkelo/LocalKelo.h"

namespace localkelo {

AccountsService::AccountsService(Server& server) : server_(server) {}

}  // namespace localkelo
