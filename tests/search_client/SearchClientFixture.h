#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "search_client/KSClientBuildType.h"
#include "tests/search_client/ClientState.h"
#include "tests/search_client/RecordingErrorListener.h"
#include "tests/support/LocalKeloFixture.h"

namespace searchclient {
class KSClientAuthAdapter;
class SearchClientKitConfig;
}  // namespace searchclient

namespace searchclienttest {

// The local servers plus a host app ("Keyvant" 2.1, "com.kelo.keyvant.tests") whose property list
// points the client at the local search server, and a client whose process-wide state starts
// afresh in every test. The console's lines are collected.
class SearchClientFixture : public testsupport::LocalKeloFixture {
 protected:
  static constexpr const char* kHostBundleIdentifier = "com.kelo.keyvant.tests";
  // "Kelo-oauthtoken " with nothing after the blank, as the server receives it: HTTP drops a field's
  // trailing blanks on the way.
  static constexpr const char* kEmptyTokenAsReceived = "Kelo-oauthtoken";

  SearchClientFixture();
  ~SearchClientFixture() override;

  // Starts the client the way the search kit does, with this adapter and a recording error listener.
  std::shared_ptr<searchclient::SearchClientKitConfig> startClient(
      std::shared_ptr<searchclient::KSClientAuthAdapter> adapter,
      searchclient::KSClientBuildType buildType = searchclient::KSClientBuildType::unspecified);
  // Makes a host bundle with this information list the main bundle.
  void useHostBundle(const std::string& name, const std::string& infoPlistXML);
  // Every line the console received so far.
  std::vector<std::string> consoleLines() const { return clientState_.consoleLines(); }

  std::shared_ptr<RecordingErrorListener> listener = std::make_shared<RecordingErrorListener>();

 private:
  ClientState clientState_;
};

}  // namespace searchclienttest
