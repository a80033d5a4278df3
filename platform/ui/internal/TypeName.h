#pragma once

#include <string>
#include <typeinfo>

namespace platform::ui {

// A class's name as written, without its namespaces: "ns::Outer<ns::T>" -> "Outer<ns::T>".
std::string typeNameWithoutNamespaces(const std::type_info& type);

}  // namespace platform::ui
