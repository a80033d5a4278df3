/*
 * Registers the recorder as the shared client's error listener before a test body runs, so that
 * parsing failures can be read from listener->events().
 */
#include "tests/search_client/ReplyParsingFixture.h"

#include "search_client/Config/SearchClientKitEventListeners.h"
#include "search_client/KeloSearchClientKit.h"

namespace searchclienttest {

ReplyParsingFixture::ReplyParsingFixture() {
  auto listeners = std::make_shared<searchclient::SearchClientKitEventListeners>();
  listeners->setErrorListener(listener);
  searchclient::KeloSearchClientKit::sharedInstance()->setSearchClientKitEventListeners(listeners);
}

}  // namespace searchclienttest
