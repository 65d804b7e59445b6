// Table rows known by their `name` field: a failing row says which it is, in
// the test's name and wherever GoogleTest prints the row.
#pragma once
#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace testdata {

template <class Row>
concept NamedRow = requires(const Row& row) {
  { row.name } -> std::convertible_to<std::string>;
};

struct ByNameField {
  template <NamedRow Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

// GoogleTest prints a parameter through PrintTo, found beside the parameter's
// type: a test brings this one in with `using testdata::PrintTo;` in the
// namespace of its rows. It wins over GoogleTest's byte dump as the more
// constrained of the two.
template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

}  // namespace testdata
