/*
 * Opens a library in the constructor and finds its symbols by name on request.
 */
#include "platform/foundation/LazyLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <utility>

namespace platform {

// RTLD_NOW binds every undefined function here, so an unmet one fails at opening.
LazyLibrary::LazyLibrary(std::string file)
    : file_(std::move(file)), handle_(::dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) throw std::runtime_error("cannot load " + file_ + ": " + ::dlerror());
}

void* LazyLibrary::symbol(const char* name) const {
  void* found = ::dlsym(handle_, name);
  if (!found) throw std::runtime_error(file_ + " has no " + name);
  return found;
}

}  // namespace platform
