#pragma once

#include <string>

namespace platform {

// A shared library opened when first needed rather than when the process starts: what it brings
// with it (a drawing stack, a window system, a protocol-buffer runtime) costs a start that never
// uses it nothing. Never closed: the functions handed out stay valid for the process's life.
// A library that cannot be opened, or lacks a function asked for, is a broken installation, like
// a missing library at start: std::runtime_error, with the loader's reason.
class LazyLibrary {
 public:
  explicit LazyLibrary(std::string file);

  // The function `name`, as a pointer of `Function`'s type (its declaration's, via decltype).
  template <class Function>
  Function* function(const char* name) const {
    return reinterpret_cast<Function*>(symbol(name));
  }
  // The variable `name`, as a pointer of `Variable`'s type.
  template <class Variable>
  Variable* variable(const char* name) const {
    return static_cast<Variable*>(symbol(name));
  }

 private:
  void* symbol(const char* name) const;

  std::string file_;
  void* handle_;
};

}  // namespace platform
