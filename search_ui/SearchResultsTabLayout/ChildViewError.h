#pragma once

namespace searchkit {

// The pager's error: a page asked for that is not among the pages.
enum class ChildViewError { viewControllerOutOfBounds };

}  // namespace searchkit
