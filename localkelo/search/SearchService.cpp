#include "localkelo/search/SearchService.h"

#include "localkelo/LocalKelo.h"

namespace localkelo {

SearchService::SearchService(Server& server) : server_(server) {}

}  // namespace localkelo
