/*
 * Reads a server's saved state and, when that fails, lets the reason decide what becomes of the
 * file: read() has one past its bound set aside and leaves it in place after any other failure.
 * The sentence logged is the one handed back.
 */
#include "localkelo/UnreadableState.h"

#include "localkelo/StateRoom.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/UnreadableFile.h"

namespace localkelo {

std::string UnreadableState::setAside(const std::filesystem::path& file, const std::string& server,
                                      const std::string& why) {
  // Moved before the sentence is made, since the move itself can fail and the sentence must tell
  // which happened.
  const auto aside = platform::UnreadableFile::setAside(file);
  auto said = server + ": the saved state " + file.string() + " cannot be read (" + why + "); " +
              (aside ? "it is set aside as " + aside->string() : std::string("it stays where it is")) +
              " and the server starts afresh";
  platform::Console::log(said);
  return said;
}

std::string UnreadableState::leave(const std::filesystem::path& file, const std::string& server) {
  auto said = server + ": the saved state " + file.string() +
              " cannot be read now; it stays as it is, and the server starts afresh without keeping what it "
              "learns";
  platform::Console::log(said);
  return said;
}

std::optional<std::string> UnreadableState::read(const std::filesystem::path& file, const std::string& server,
                                                 std::size_t bound, std::string& said) {
  // Starting from `unreadable` means that the file is moved only when the read reports `tooLarge`.
  auto failure = platform::AtomicFile::ReadFailure::unreadable;
  const auto readable = StateRoom::readBound(bound);
  auto text = platform::AtomicFile::read(file, readable, &failure);
  // On success `said` is left untouched.
  if (text) return text;
  said = failure == platform::AtomicFile::ReadFailure::tooLarge
             ? setAside(file, server, "it holds more than the " + StateRoom::inWords(readable) + " a server reads")
             : leave(file, server);
  return std::nullopt;
}

}  // namespace localkelo
