#pragma once

namespace localkelo {

class Server;

// The search server's endpoints and the state they serve, which tests seed and read.
class SearchService {
 public:
  explicit SearchService(Server& server);
  SearchService(const SearchService&) = delete;
  SearchService& operator=(const SearchService&) = delete;

 private:
  Server& server_;
};

}  // namespace localkelo
