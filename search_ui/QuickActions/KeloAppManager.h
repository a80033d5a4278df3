#pragma once

#include <cstdint>

namespace searchkit {

// What the rest of the kit shares of the links into the maker's apps. Main thread.
class KeloAppManager {
 public:
  KeloAppManager() = delete;

  // Whether the chat app answers its probe.
  static bool isJabbroAppInstalled();
  // Hands the store link of the app to the system; a link the system cannot open is dropped.
  static void openAppStoreForDownload(std::int64_t appID);
};

}  // namespace searchkit
