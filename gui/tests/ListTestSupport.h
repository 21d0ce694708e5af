#pragma once
// What the list tests share: the headless fixture with the process clock driven by the headless
// controller's test clock, so that type-ahead pauses and drag timings follow the script.

#include "core/ComponentContext.h"
#include "core/ProcessClock.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

namespace Quillmark::HeadlessTesting {

// The process clock as the headless controller's clock tells it.
class ScriptedProcessClock : public Time::IProcessClock
{
public:
	explicit ScriptedProcessClock(Controller*& source) : source(source) {}
	int64 nanoseconds() override { return milliseconds() * 1000000; }
	int64 milliseconds() override { return source ? int64(source->now()) : 0; }
	uint32 processMilliseconds() override { return uint32(milliseconds()); }

private:
	Controller*& source;
};

class ListTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		Time::installDefaultProcessClock();
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
	}
	void TearDown() override
	{
		HeadlessTest::TearDown();
		Time::installDefaultProcessClock();
	}

	ScriptedProcessClock clock{controller};
};

} // namespace Quillmark::HeadlessTesting
