#pragma once

#include <filesystem>
#include <string>

namespace searchkittest {

// What the sqlite3 tool prints for `sql` run on `file`, in a process of its own; `scratch` holds
// its output.
std::string runSqlite3(const std::filesystem::path& file, const std::string& sql, const std::filesystem::path& scratch);

}  // namespace searchkittest
