// The file names document downloads are written under, from the server's Content-Disposition.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/net/HTTPURLResponse.h"
#include "search_ui/Callouts/KSDocumentWebViewController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(keyvantfuzz::textOf(data, size));
  platform::net::HTTPHeaderFields fields;
  fields.set("Content-Disposition", text);
  const platform::net::HTTPURLResponse response("https://search.kelo.test/files/doc.pdf", 200, fields);
  const auto name = searchkit::KSDocumentWebViewController::fileNameFor(response);
  // One component inside the temporary folder, whatever the server sent.
  if (name.empty() || name == "." || name == "..") std::abort();
  if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) std::abort();
  // No longer than a folder takes.
  if (name.size() > 255) std::abort();
  return 0;
}
