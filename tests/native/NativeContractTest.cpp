// The real module against the contract cases that the fake passes too (tests/lime/FakeNativeTest.cpp).
#include "support/NativeContract.hpp"
#include "support/RealNative.hpp"

#include <gtest/gtest.h>

namespace {

class RealNativeContract : public ::testing::TestWithParam<testsupport::ContractCase> {};

TEST_P(RealNativeContract, Holds) { GetParam().check(testsupport::loadRealNative()); }

INSTANTIATE_TEST_SUITE_P(Cases, RealNativeContract, ::testing::ValuesIn(testsupport::nativeContractCases()),
                         testsupport::contractCaseName);

} // namespace
