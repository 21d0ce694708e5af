// The program's start-up procedures run before any test: they switch the socket streams on and
// register the "stmp" scheme.
#include "base/OneTimeProcedure.h"

#include <gtest/gtest.h>

namespace {

class NetTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override { Quillmark::OneTimeProcedure::runAll(100); }
};

const auto* const netEnvironment = ::testing::AddGlobalTestEnvironment(new NetTestEnvironment);

} // namespace
