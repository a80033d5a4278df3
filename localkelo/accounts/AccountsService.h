#pragma once

namespace localkelo {

class Server;

// The accounts server's endpoints and the state they serve, which tests seed and read.
class AccountsService {
 public:
  explicit AccountsService(Server& server);
  AccountsService(const AccountsService&) = delete;
  AccountsService& operator=(const AccountsService&) = delete;

 private:
  Server& server_;
};

}  // namespace localkelo
