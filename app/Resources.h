#pragma once

#include <filesystem>

namespace keyvant {

// The folder that ships this deliverable's resources (information list, string tables, images).
std::filesystem::path appResourcesDirectory();

}  // namespace keyvant
