// The modal phases of the application object as the platform's modal-state handler sees them.
#include "app/ModalSessionAndWindow.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/MacFactory.h"
#include "ui/platform/NoFactory.h"

#include <gtest/gtest.h>

namespace Quillmark::WQD {

namespace modalsession_test {

// A platform whose event handler counts modal phases and records each announcement.
class CountingEventHandler final : public UI::Platform::NoEventHandler, public UI::Platform::IModalStateHandler
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(object && iid == UI::Platform::IModalStateHandler::iid)
		{
			*object = static_cast<UI::Platform::IModalStateHandler*>(this);
			// Counted only here, while addRef leaves the number alone, so it returns to zero when
			// each successful query for the modal-state interface is paired with one release.
			references++;
			return ResultOk;
		}
		return NoEventHandler::queryInterface(iid, object);
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override
	{
		references--;
		return 1000;
	}
	tresult modalStateChanged(UI::Platform::IWindow* window, bool entering) override
	{
		// A phase is announced for the application as a whole, so no platform window comes with
		// it.
		EXPECT_EQ(window, nullptr);
		running += entering ? 1 : -1;
		told.push_back(entering);
		return ResultOk;
	}

	int running = 0;
	int references = 0;
	std::vector<bool> told;
};

class CountingFactory final : public UI::Platform::NoFactory
{
public:
	UI::Platform::IEventHandler* getEventHandler() override { return &handler; }
	CountingEventHandler handler;
};

class ModalPhases : public ::testing::Test
{
protected:
	void SetUp() override
	{
		factory = new CountingFactory;
		// The published factory is destroyed through this callback, which casts back to the
		// concrete type. The raw pointer kept in the fixture is therefore valid only until
		// TearDown destroys the factory.
		ASSERT_TRUE(UI::Platform::MacFactory::publish(factory, [](UI::Platform::IFactory* made) {
			delete static_cast<CountingFactory*>(made);
		}));
	}
	void TearDown() override { UI::Platform::destroyMacFactory(); }

	CountingEventHandler& handler() { return factory->handler; }

	CountingFactory* factory = nullptr;
};

} // namespace modalsession_test

using namespace modalsession_test;

TEST_F(ModalPhases, EachRecordTellsItsBeginAndItsEndOnce)
{
	// Only the addresses of these integers matter: they stand for window and session identities.
	int sheet = 0, window = 0, session = 0;
	{
		// With neither a window nor a session the record is inactive and tells nothing, at its
		// begin or its end.
		ModalSessionAndWindow inactive(nullptr, nullptr);
		EXPECT_TRUE(handler().told.empty());
		ModalSessionAndWindow onlySession(nullptr, &session);
		ModalSessionAndWindow record(&sheet, nullptr);
		EXPECT_EQ(handler().running, 2);
		EXPECT_EQ(record.getWindow(), &sheet);
		ModalSessionAndWindow both(&window, &session);
		EXPECT_EQ(handler().running, 3);
	}
	EXPECT_EQ(handler().running, 0);
	EXPECT_EQ(handler().told, (std::vector<bool>{true, true, true, false, false, false}));
	EXPECT_EQ(handler().references, 0);
}

TEST_F(ModalPhases, SheetsRunsAndSessionsEndTheirOldestMatch)
{
	int sheet = 0, window = 0, sessionA = 0, sessionB = 0, stranger = 0;
	{
		ModalSessions sessions;
		sessions.begin(&sheet);
		sessions.begin(&window, &sessionA);
		sessions.begin(&window);
		sessions.begin(&sheet);
		sessions.begin(&window, &sessionB);
		EXPECT_EQ(handler().running, 5);

		// The window's run ends, not its session; a session ends whatever its window.
		sessions.endWindow(&window);
		// Of the three records for this window only the one begun without a session matches, so
		// five become four.
		EXPECT_EQ(sessions.count(), 4);
		sessions.endSession(&sessionB);
		EXPECT_EQ(sessions.count(), 3);
		// Session A's record still names this window but is no match. The null session must match
		// nothing either, although the sheets' records carry no session.
		sessions.endWindow(&window);
		sessions.endSession(&stranger);
		sessions.endSession(nullptr);
		sessions.endWindow(&stranger);
		EXPECT_EQ(sessions.count(), 3);
		EXPECT_EQ(handler().running, 3);

		// Two equal records exist for this sheet and one call ends just one of them: three become
		// two.
		sessions.endWindow(&sheet);
		EXPECT_EQ(sessions.count(), 2);
		// What is left (the second sheet and session A) ends with the list.
	}
	EXPECT_EQ(handler().running, 0);
	EXPECT_EQ(handler().references, 0);
}

// Without the fixture no counting factory is published, yet the list must keep its count.
TEST(ModalPhasesWithoutHandler, TheNullPlatformHearsNothingAndRecordsStillWork)
{
	int sheet = 0;
	ModalSessions sessions;
	sessions.begin(&sheet);
	EXPECT_EQ(sessions.count(), 1);
	sessions.endWindow(&sheet);
	EXPECT_EQ(sessions.count(), 0);
}

} // namespace Quillmark::WQD
