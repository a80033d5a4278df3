// The names a stored feedback report lists for its pictures, read back from its kept info file, which
// an earlier process wrote or anyone may have put there. A name taken names a file of the report's
// folder alone: never one outside it, and never the folder itself.
#include <cstdlib>
#include <filesystem>

#include "KAnalytics/BugSquashKit/KABugNetworkManager.h"
#include "fuzz/FuzzInput.h"
#include "platform/foundation/KeptName.h"
#include "platform/foundation/KeyedArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto info = platform::KeyedUnarchiver::unarchive(std::span<const std::uint8_t>(data, size));
  if (!info || !info->dictionaryValue()) return 0;
  const std::filesystem::path folder = "/Feedback/Keyvant/7001";
  for (const auto& name : kanalytics::KABugNetworkManager::storedImageNames(*info->dictionaryValue())) {
    if (!platform::KeptName::isPlain(name)) continue;
    const auto joined = (folder / name).lexically_normal();
    if (joined.parent_path() != folder || joined.filename() != name) std::abort();
  }
  return 0;
}
