#pragma once

#include <filesystem>

namespace searchkittest {

// The header and the first page of a store file left whole, every later page garbled in place: the
// file still opens, and its first read of those pages fails.
void garbleStorePages(const std::filesystem::path& file);

}  // namespace searchkittest
