// A server-sent event stream, arriving in chunks cut anywhere.
#include "fuzz/FuzzInput.h"
#include "search_client/Networks/EventStreamParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the chunk length; the rest is the stream.
  const std::size_t chunk = data[0] + 1;
  const auto stream = keyvantfuzz::textOf(data + 1, size - 1);
  searchclient::EventStreamParser parser;
  for (std::size_t offset = 0; offset < stream.size(); offset += chunk) parser.feed(stream.substr(offset, chunk));
  return 0;
}
