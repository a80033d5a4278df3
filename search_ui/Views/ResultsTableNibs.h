#pragma once

namespace searchkit {

// Adds the nibs of the results tables' cells and section headers to the kit's nibs, each under
// its class name.
void registerResultsTableNibs();

}  // namespace searchkit
