#pragma once

namespace searchkit {

// The kind of message shown behind an empty results or callout table.
enum class SearchResultErrorType { noResults, noInterNet, unKnown };

}  // namespace searchkit
