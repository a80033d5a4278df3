/*
 * Gives the extension's resource folder, a path fixed at build time.
 */
#include "extension/Resources.h"

namespace keyvant {

std::filesystem::path extensionResourcesDirectory() { return KEYVANT_RESOURCES_DIR; }

}  // namespace keyvant
