/*
 * Turns a runtime type into a readable name by demangling it, then cutting it after the last "::"
 * that stands outside angle brackets.
 */
#include "platform/ui/internal/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace platform::ui {
namespace {

std::string demangled(const char* mangled) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  // The demangler allocates with malloc, so its result is freed here once copied; on failure it is
  // null, which free accepts.
  std::free(readable);
  return name;
}

// Namespaces go, template arguments stay as written.
std::string withoutNamespaces(const std::string& name) {
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace

std::string typeNameWithoutNamespaces(const std::type_info& type) {
  return withoutNamespaces(demangled(type.name()));
}

}  // namespace platform::ui
