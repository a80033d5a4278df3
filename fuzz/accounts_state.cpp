// The accounts server's saved state, read back from a kept device folder that may have been
// damaged or edited by hand between runs.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzInput.h"
#include "fuzz/UnservedServer.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/AccountsStateFile.h"

namespace {

// A folder of this process's own, emptied for each input.
std::filesystem::path folder() {
  return std::filesystem::temp_directory_path() / ("keyvant-accounts-state-" + std::to_string(::getpid()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto directory = folder();
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  const auto file = directory / "accounts.json";
  const auto copy = directory / "copy.json";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  keyvantfuzz::UnservedServer server("accounts.kelo.test");
  localkelo::AccountsService service(server);
  if (!localkelo::AccountsStateFile(file).restore(service)) return 0;
  // What was put back is saved and read back again.
  if (!localkelo::AccountsStateFile(copy).save(service)) std::abort();
  keyvantfuzz::UnservedServer otherServer("accounts.kelo.test");
  localkelo::AccountsService other(otherServer);
  if (!localkelo::AccountsStateFile(copy).restore(other)) std::abort();
  return 0;
}
