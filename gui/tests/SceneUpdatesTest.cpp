// Deferred scene updates: requests grouped by scopes run the updaters once, after the message
// the messenger delivers.

#include "base/FMessenger.h"
#include "gui/appui/colors/SceneUpdates.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::Colors {

namespace {

// The updaters live as long as the process: these are registered once and count runs.
std::vector<std::string>& updateLog()
{
	static std::vector<std::string> log;
	return log;
}

void registerLoggingUpdaters()
{
	static bool registered = [] {
		SceneUpdates::addUpdater([] { updateLog().push_back("first"); });
		SceneUpdates::addUpdater([] { updateLog().push_back("second"); });
		return true;
	}();
	(void)registered;
	updateLog().clear();
}

void deliverUpdateMessages()
{
	for(int32 round = 0; round < 3; ++round)
		FMessenger::instance()->deliverMessages();
}

int32 updaterRuns()
{
	return int32(std::count(updateLog().begin(), updateLog().end(), "first"));
}

} // namespace

TEST(SceneUpdatesTest, ScopesGroupRequestsIntoOneRun)
{
	registerLoggingUpdaters();
	deliverUpdateMessages();
	updateLog().clear();
	{
		SceneUpdates::DeferScope outer;
		{
			SceneUpdates::DeferScope inner;
			SceneUpdates::requestUpdate();
			SceneUpdates::requestUpdate();
		}
		deliverUpdateMessages();
		EXPECT_EQ(updaterRuns(), 0) << "only the outermost scope posts";
		SceneUpdates::requestUpdate();
		EXPECT_TRUE(SceneUpdates::isUpdatePending());
	}
	deliverUpdateMessages();
	EXPECT_EQ(updateLog(), (std::vector<std::string>{"first", "second"})) << "once, in registration order";
	EXPECT_FALSE(SceneUpdates::isUpdatePending());

	// A scope without a request still posts; its delivery runs nothing.
	{
		SceneUpdates::DeferScope idle;
	}
	deliverUpdateMessages();
	EXPECT_EQ(updaterRuns(), 1);
}

TEST(SceneUpdatesTest, RequestsOutsideScopesShareTheQueuedMessage)
{
	registerLoggingUpdaters();
	deliverUpdateMessages();
	updateLog().clear();
	SceneUpdates::requestUpdate();
	SceneUpdates::requestUpdate();
	// Registered after the request, before the delivery: it runs in that delivery.
	static int32 lateRuns = 0;
	static bool lateRegistered = [] {
		SceneUpdates::addUpdater([] { ++lateRuns; });
		return true;
	}();
	(void)lateRegistered;
	const int32 lateBefore = lateRuns;
	deliverUpdateMessages();
	EXPECT_EQ(updaterRuns(), 1);
	EXPECT_EQ(lateRuns, lateBefore + 1);

	// Without a message the pending run can be asked for directly; without a request it does
	// nothing.
	SceneUpdates::runPendingUpdates();
	EXPECT_EQ(updaterRuns(), 1);
	{
		SceneUpdates::DeferScope held;
		SceneUpdates::requestUpdate();
		SceneUpdates::runPendingUpdates();
	}
	EXPECT_EQ(updaterRuns(), 2);
	deliverUpdateMessages();
	EXPECT_EQ(updaterRuns(), 2) << "the message found nothing pending";
}

TEST(SceneUpdatesTest, AnUpdaterRequestingAgainBringsOneMoreRun)
{
	registerLoggingUpdaters();
	deliverUpdateMessages();
	static int32 again = 0;
	static bool registered = [] {
		SceneUpdates::addUpdater([] {
			if(again > 0)
			{
				--again;
				SceneUpdates::requestUpdate();
			}
		});
		return true;
	}();
	(void)registered;
	updateLog().clear();
	again = 1;
	SceneUpdates::requestUpdate();
	deliverUpdateMessages();
	EXPECT_EQ(updaterRuns(), 2);
	EXPECT_FALSE(SceneUpdates::isUpdatePending());
}

} // namespace Quillmark::AppUI::Colors
