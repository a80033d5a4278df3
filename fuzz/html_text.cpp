// Texts of search results that carry HTML: entity references, markup and runs of white space.
#include <string>

#include "fuzz/FuzzInput.h"
#include "search_client/Utils/HTMLEntityDecoder.h"
#include "search_client/Utils/HTMLTextImporter.h"
#include "search_client/Utils/WhitespaceCondenser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(keyvantfuzz::textOf(data, size));
  searchclient::HTMLEntityDecoder::decodedHTMLEntities(text);
  searchclient::HTMLTextImporter::htmlDecoded(text);
  searchclient::WhitespaceCondenser::condenseWhitespace(text);
  return 0;
}
