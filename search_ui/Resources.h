#pragma once

#include <filesystem>

namespace searchkit {

// The folder that ships this deliverable's resources (information list, string tables, images).
std::filesystem::path resourcesDirectory();

}  // namespace searchkit
