/*
 * Checks the logging functions in both of their states: answered by a logger that does nothing,
 * and forwarded to a component found through a service finder. The fake component and the finder
 * share file-level state, a switch that makes the service available and a count of lookups. The
 * second test goes through failed starts, a successful one and the shutdown in that order, and its
 * steps rely on what the earlier ones left behind.
 */
#include "core/Logging.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Quillmark;
using namespace Quillmark::Logging;

namespace {

struct ChannelLogger : NopLogger
{
	// The pointer is good only until the channel text changes.
	const char8* name() override { return channel.c_str(); }
	std::string channel;
};

struct FakeComponent : ILoggingComponent
{
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == ILoggingComponent::iid)
		{
			addRef();
			*obj = static_cast<ILoggingComponent*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return ++refs; }
	uint32 release() override { return --refs; }
	tresult initialize(FUnknown*) override { return ResultOk; }
	tresult terminate() override { return ResultOk; }
	// Differs from the 0 of the fallback logger, so the result shows who answered.
	int32 releaseLogger(ILogger*) override { return 7; }
	ILogger* getLogger(const char8* channel) override
	{
		logger.channel = channel;
		// One logger serves all channels, so asking for another channel also renames the logger
		// handed out before.
		return &logger;
	}
	int refs = 1;
	ChannelLogger logger;
};

FakeComponent component;
int lookups = 0;
bool serviceRegistered = false;

FUnknown* findService(const FUID& classId)
{
	lookups++;
	return serviceRegistered && classId == ILoggingComponent::iid ? &component : nullptr;
}

TEST(LoggingTest, NopLoggerAcceptsLogCallsAndRefusesConfiguration)
{
	NopLogger& logger = NopLogger::instance();
	EXPECT_STREQ(logger.name(), "NopLogger");
	EXPECT_EQ(logger.level(), 2);
	EXPECT_EQ(logger.log(1, "message"), 0);
	EXPECT_EQ(logger.write("message"), 0);
	try
	{
		logger.setLevel(1);
		FAIL();
	}
	catch(const std::logic_error& error)
	{
		EXPECT_STREQ(error.what(), "The method or operation is not permitted.");
	}
	EXPECT_THROW(logger.flush(), std::logic_error);
	GlobalHostServiceProvider provider;
	EXPECT_THROW(provider.addRef(), std::logic_error);
}

// The process state carries over between steps, so the whole life runs in one test.
TEST(LoggingTest, FindsTheComponentThroughTheServiceManagerOnce)
{
	EXPECT_FALSE(shutdown());
	EXPECT_FALSE(initialize()); // no service manager: result 1
	// Active although no component was found; the fallback logger answers the calls.
	EXPECT_TRUE(isActive());
	EXPECT_STREQ(getLogger("mouse")->name(), "NopLogger");
	EXPECT_EQ(releaseLogger(getLogger("mouse")), 0);

	Logging::Detail::setServiceFinder(&findService);
	EXPECT_FALSE(initialize()); // no logging service: result 2
	EXPECT_EQ(lookups, 1);

	serviceRegistered = true;
	// A failed attempt is not final: this call looks the service up again and brings the count to
	// 2.
	EXPECT_TRUE(initialize());
	// One reference is the test's own; the other is held until shutdown gives it back.
	EXPECT_EQ(component.refs, 2);
	EXPECT_STREQ(getLogger("mouse")->name(), "mouse");
	EXPECT_EQ(releaseLogger(getLogger("mouse")), 7);
	EXPECT_TRUE(initialize()); // final: not asked again
	EXPECT_EQ(lookups, 2);

	EXPECT_TRUE(shutdown());
	EXPECT_EQ(component.refs, 1);
	EXPECT_FALSE(isActive());
	EXPECT_STREQ(getLogger("mouse")->name(), "NopLogger");
	Logging::Detail::setServiceFinder(nullptr);
}

} // namespace
