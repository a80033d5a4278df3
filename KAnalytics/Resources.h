#pragma once

#include <filesystem>

namespace kanalytics {

// The folder that ships this deliverable's resources (information list, string tables, images).
std::filesystem::path resourcesDirectory();

}  // namespace kanalytics
