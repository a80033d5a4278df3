#pragma once

#include <filesystem>

namespace searchkittest {

// The header and the first page of a store file left whole, every later page garbled in place: the
// file still opens, and its first read of those pages fails.
void garbleStorePages(const std::filesystem::path& file);

// Every name a damaged file beside `file` would be set aside under already taken, by a thousand files
// set aside before: the file stays where it is.
void takeEverySetAsideName(const std::filesystem::path& file);

}  // namespace searchkittest
