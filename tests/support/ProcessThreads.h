#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The process's threads other than its main thread and the sanitizer runtime's own, each as
// "ID (name)".
std::vector<std::string> threadsBesideMain();

}  // namespace testsupport
