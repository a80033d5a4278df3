#pragma once

namespace searchkit {

// Adds the nibs of the filter screen's headers, rows and date sheet to the kit's, each under its
// class name.
void registerFilterVCNibs();

}  // namespace searchkit
