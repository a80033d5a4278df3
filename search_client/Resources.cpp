/*
 * Answers the directory named by KEYVANT_RESOURCES_DIR, converted to a path on each call.
 */
#include "search_client/Resources.h"

namespace searchclient {

std::filesystem::path resourcesDirectory() { return KEYVANT_RESOURCES_DIR; }

}  // namespace searchclient
