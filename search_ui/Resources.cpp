/*
 * Gives the configured resource folder as a path, without checking that it exists.
 */
#include "search_ui/Resources.h"

namespace searchkit {

std::filesystem::path resourcesDirectory() { return KEYVANT_RESOURCES_DIR; }

}  // namespace searchkit
