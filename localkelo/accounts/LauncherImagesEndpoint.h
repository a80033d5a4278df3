#pragma once

#include <memory>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

// GET "/images/mobileapps/NAME/FILE", public: the pictures of the launcher's listed apps. NAME is
// an app's lower-cased "app_name", percent-encoded as a path segment; FILE is one of the picture
// names the phone asks for. Each app has one small PNG of its own colour. An unknown app or file
// answers 404; a path that would leave the app's folder is refused with 400.
class LauncherImagesEndpoint {
 public:
  static constexpr const char* kFolder = "/images/mobileapps/";

  static void install(Server& server, std::shared_ptr<DeviceState> state);
};

}  // namespace localkelo
