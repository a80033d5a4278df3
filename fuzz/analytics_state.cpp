// The analytics server's saved state, read back from a kept device folder that may have been
// damaged or edited by hand between runs.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/UnservedServer.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "localkelo/analytics/AnalyticsStateFile.h"

namespace {

// A folder of this process's own, emptied for each input.
std::filesystem::path analyticsFolder() {
  return std::filesystem::temp_directory_path() / ("keyvant-analytics-state-" + std::to_string(::getpid()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto directory = analyticsFolder();
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  const auto file = directory / "analytics.json";
  const auto copy = directory / "copy.json";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  keyvantfuzz::UnservedServer server("analytics.kelo.test");
  localkelo::AnalyticsService service(server);
  if (!localkelo::AnalyticsStateFile(file).restore(service)) return 0;
  // What was put back is saved and read back again, the same.
  if (!localkelo::AnalyticsStateFile(copy).save(service)) std::abort();
  keyvantfuzz::UnservedServer otherServer("analytics.kelo.test");
  localkelo::AnalyticsService other(otherServer);
  if (!localkelo::AnalyticsStateFile(copy).restore(other)) std::abort();
  if (localkelo::AnalyticsStateFile::snapshot(other) != localkelo::AnalyticsStateFile::snapshot(service)) std::abort();
  return 0;
}
