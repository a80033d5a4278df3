#pragma once

#include <cstdint>

namespace searchkit {

// The host hears Salix's filter choices; called on the raiser's thread.
class SalixFilterActionListener {
 public:
  virtual ~SalixFilterActionListener() = default;
  virtual void didChangeSalixModule() = 0;
};

}  // namespace searchkit
