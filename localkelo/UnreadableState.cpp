#include "localkelo/UnreadableState.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/UnreadableFile.h"

namespace localkelo {

void UnreadableState::setAside(const std::filesystem::path& file, const std::string& server, const std::string& why) {
  const auto aside = platform::UnreadableFile::setAside(file);
  platform::Console::log(server + ": the saved state " + file.string() + " cannot be read (" + why + "); " +
                         (aside ? "it is set aside as " + aside->string() : std::string("it stays where it is")) +
                         " and the server starts afresh");
}

void UnreadableState::leave(const std::filesystem::path& file, const std::string& server) {
  platform::Console::log(
      server + ": the saved state " + file.string() +
      " cannot be read now; it stays as it is, and the server starts afresh without keeping "
      "what it learns");
}

}  // namespace localkelo
