#pragma once

namespace searchkit {

// Adds the nibs of the callouts' cells and headers to the kit's nibs, each under its class name.
void registerCalloutNibs();

}  // namespace searchkit
