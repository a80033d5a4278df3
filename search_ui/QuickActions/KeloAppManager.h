#pragma once

#include <cstdint>

namespace searchkit {

// What the rest of the kit shares of the links into the maker's apps. Main thread.
class KeloAppManager {
 public:
  KeloAppManager() = delete;

  // The chat app still answers its older scheme; its links use the newer one.
  static constexpr const char* kJabbroProbe = "kelochat://app";

  // Whether the chat app answers its probe.
  static bool isJabbroAppInstalled();
  // Hands the app's "itms-apps" link on the store's web host (path "/app/bars/id" + the id) to the
  // system; a link the system cannot open is dropped.
  static void openAppStoreForDownload(std::int64_t appID);
};

}  // namespace searchkit
