#pragma once

namespace keyvant {

// A screen that can be one page of a page container: it knows its index among the pages.
class Paging {
 public:
  virtual ~Paging() = default;

  virtual int pageNumber() const = 0;
  virtual void setPageNumber(int pageNumber) = 0;
};

}  // namespace keyvant
