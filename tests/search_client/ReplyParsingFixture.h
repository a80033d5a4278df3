#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/search_client/ClientState.h"
#include "tests/search_client/RecordingErrorListener.h"
#include "tests/support/PlatformFixture.h"

namespace searchclienttest {

// For parsing without a server: a fresh client whose host listens for errors with a recorder,
// and the console's lines.
class ReplyParsingFixture : public testsupport::PlatformFixture {
 protected:
  ReplyParsingFixture();

  std::vector<std::string> consoleLines() const { return clientState_.consoleLines(); }

  std::shared_ptr<RecordingErrorListener> listener = std::make_shared<RecordingErrorListener>();

 private:
  ClientState clientState_;
};

}  // namespace searchclienttest
