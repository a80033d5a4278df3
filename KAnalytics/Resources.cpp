/*
 * Returns the path in KEYVANT_RESOURCES_DIR without checking that it exists.
 */
#include "KAnalytics/Resources.h"

namespace kanalytics {

std::filesystem::path resourcesDirectory() { return KEYVANT_RESOURCES_DIR; }

}  // namespace kanalytics
