/*
 * Gives the resources folder as the path fixed at build time.
 */
#include "app/Resources.h"

namespace keyvant {

std::filesystem::path appResourcesDirectory() { return KEYVANT_RESOURCES_DIR; }

}  // namespace keyvant
