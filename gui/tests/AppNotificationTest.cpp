// The module-facing notice receiver checks every field of the record it is handed before the
// informer sees anything; the drop-feedback colours fall back per colour; a click listener may
// end its own tracker.

#include "base/ClassFactory.h"
#include "gui/app/DropFeedbackColors.h"
#include "gui/app/MouseClickCountTracker.h"
#include "gui/app/ZRVUINotification.h"
#include "gui/view/UScheme.h"
#include "gui/views/Informer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Quillmark {

namespace AppNotificationTesting {

// Tests three small services of the application: the notice receiver that modules call, the
// drop-feedback colours and the click counter. The recorder below makes itself the informer's
// handler while it lives and puts the earlier one back when it goes, so its scope decides which
// notices a test sees. Notices travel from a filled record through the receiver to that handler,
// and a refused record must leave the list empty.
struct RecordingInformer : UI::Informer::IHandler
{
	RecordingInformer() { previous = UI::Informer::setHandler(this); }
	~RecordingInformer() override { UI::Informer::setHandler(previous); }
	void show(UI::Informer::Kind kind, const UI::Informer::Message& message) override { shown.push_back(message); }
	std::vector<UI::Informer::Message> shown;
	UI::Informer::IHandler* previous = nullptr;
};

} // namespace AppNotificationTesting

TEST(AppNotificationTest, RecordTable)
{
	static const char16 hello[] = {'H', 'e', 'l', 'l', 'o', 0};
	// Has no terminating zero, so only the count in the record bounds the reading. 5000 characters
	// are offered and 4096 arrive.
	std::vector<char16> longText(5000, 'x');
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	const struct
	{
		uint16 version;
		uint16 size;
		const char16* text;
		int32 length;
		double seconds;
		tresult result;
		int32 shownLength; // -1: nothing shown
		// Seconds become whole milliseconds by cutting, not rounding: 2.5 gives 2500 and 0.0019,
		// which is 1.9 milliseconds, gives 1. The huge 1e12 ends at 3600000.
		int32 milliseconds;
		const char* what;
	} cases[] = {
	    {0, 32, hello, 5, 2.5, ResultOk, 5, 2500, "plain"},
	    {0, 32, hello, 3, 0.0019, ResultOk, 3, 1, "cut to whole milliseconds"},
	    {0, 24, hello, 5, 1, ResultInvalidArgument, -1, 0, "size 24"},
	    {1, 32, hello, 5, 1, ResultInvalidArgument, -1, 0, "version 1"},
	    {0, 32, nullptr, 5, 1, ResultInvalidArgument, -1, 0, "null text with a count"},
	    {0, 32, nullptr, 0, 1, ResultOk, 0, 1000, "null text without characters"},
	    {0, 32, hello, -1, 1, ResultInvalidArgument, -1, 0, "negative count"},
	    {0, 32, longText.data(), 5000, 1, ResultOk, 4096, 1000, "long text cut"},
	    {0, 32, hello, 5, nan, ResultInvalidArgument, -1, 0, "NaN duration"},
	    {0, 32, hello, 5, inf, ResultInvalidArgument, -1, 0, "infinite duration"},
	    {0, 32, hello, 5, -0.5, ResultInvalidArgument, -1, 0, "negative duration"},
	    {0, 32, hello, 5, 1e12, ResultOk, 5, 3600 * 1000, "duration clamped to an hour"},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.what);
		// Made anew for each row, so the list starts empty and the handler is put back at the end
		// of the row, also when the row leaves by continue.
		AppNotificationTesting::RecordingInformer informer;
		UINotificationRecord record;
		record.version = entry.version;
		record.size = entry.size;
		record.text = entry.text;
		record.length = entry.length;
		record.duration = entry.seconds;
		EXPECT_EQ(ZRVUINotification::instance().notify(&record), entry.result);
		if(entry.shownLength < 0)
		{
			EXPECT_TRUE(informer.shown.empty());
			continue;
		}
		ASSERT_EQ(informer.shown.size(), 1u);
		EXPECT_EQ(informer.shown[0].text.length(), entry.shownLength);
		EXPECT_EQ(informer.shown[0].duration, entry.milliseconds);
		EXPECT_EQ(informer.shown[0].placement, UI::Informer::Message::kActiveZoneView | UI::Informer::Message::kCentred);
	}
	AppNotificationTesting::RecordingInformer informer;
	EXPECT_EQ(ZRVUINotification::instance().notify(nullptr), ResultInvalidArgument);
	EXPECT_TRUE(informer.shown.empty());
}

TEST(AppNotificationTest, ReceiverIsCreatedByTheInterfaceIdAndNeverDeleted)
{
	ZRVUINotification::registerUINotification();
	// The second call must do no harm: creation by id still has to work after it.
	ZRVUINotification::registerUINotification();
	FUnknown* made = ClassFactory::instance()->createByCID(IUINotification::iid);
	// Creation hands out the one shared instance and makes no new object.
	ASSERT_EQ(made, static_cast<FUnknown*>(&ZRVUINotification::instance()));
	// The count is a fixed 1000 in both directions, so no number of releases by a module can bring
	// it to zero.
	EXPECT_EQ(made->addRef(), 1000u);
	EXPECT_EQ(made->release(), 1000u);
	EXPECT_EQ(made->release(), 1000u);

	void* asked = nullptr;
	EXPECT_EQ(made->queryInterface(IUINotification::iid, &asked), ResultOk);
	// Both sides are cast to the interface before they become void pointers, because an object
	// with several bases can have a different address for each of them.
	EXPECT_EQ(asked, static_cast<void*>(static_cast<IUINotification*>(&ZRVUINotification::instance())));
	EXPECT_EQ(made->queryInterface(FUnknown::iid, &asked), ResultOk);
	EXPECT_EQ(made->queryInterface(IUINotification::iid, nullptr), ResultInvalidArgument);
	EXPECT_EQ(made->queryInterface(FUID(1, 2, 3, 4), &asked),
	          ResultNoInterface);
	// The earlier query left a valid pointer in this variable, so finding null proves that a
	// failed query clears it.
	EXPECT_EQ(asked, nullptr);

	// The id as modules store it: two 64-bit halves, the low one first.
	const uint8 expected[16] = {0x7a, 0xdd, 0x94, 0xe0, 0xeb, 0x19, 0x4a, 0x78,
	                            0xae, 0x4d, 0x86, 0x05, 0xfe, 0x5d, 0x86, 0x94};
	EXPECT_EQ(0, std::memcmp(IUINotification::iid.bytes(), expected, 16));
}

TEST(AppNotificationTest, DropColoursFallBackPerColour)
{
	UScheme scheme;
	scheme.setNamedColor("frame.dropvalid", GTK::Color(0xFF00FF00u));
	scheme.setNamedColor("frame.dropsource", GTK::Color(0x80FF0000u));
	// A colour whose components are all 255 or less counts as not set.
	scheme.setNamedColor("frame.dropinvalid", GTK::Color(255, 255, 255, 255));
	const DropFeedbackColors colors = DropFeedbackColors::load(&scheme);
	const GTK::Color fallback(0xFF123456u);
	EXPECT_EQ(DropFeedbackColors::pick(colors.valid, fallback).toARGB(), 0xFF00FF00u);
	EXPECT_EQ(DropFeedbackColors::pick(colors.source, fallback).toARGB(), 0x80FF0000u);
	// The seeker colour was never set in the scheme, so the fallback is used while the valid and
	// source colours keep their own.
	EXPECT_EQ(DropFeedbackColors::pick(colors.seeker, fallback).toARGB(), 0xFF123456u);
	EXPECT_EQ(DropFeedbackColors::pick(colors.invalid, fallback).toARGB(), 0xFF123456u);
	// A null scheme is accepted and yields colours that count as not set.
	EXPECT_FALSE(DropFeedbackColors::isSet(DropFeedbackColors::load(nullptr).valid));
}

TEST(AppNotificationTest, ClickListenerMayEndItsTracker)
{
	UI::MouseClickCountTracker* tracker = UI::MouseClickCountTracker::create();
	int32 delivered = 0;
	// The tracker is captured as a plain pointer, so the listener holds no reference of its own
	// and its release can be the last one. The counter lives in the test and can still be read
	// afterwards.
	tracker->setListener([&delivered, tracker](const UI::MouseEvent&) {
		++delivered;
		tracker->release();
	});
	UI::MouseEvent press;
	press.time = 100;
	press.position = {3, 4};
	press.kind = 1;
	tracker->mouseDown(press);
	tracker->setPendingValue(101);
	// The window goes away while it hears of the click; ASan reports any use after that.
	tracker->reset();
	// Exactly one delivery: the pending click arrives by the time reset returns, and ending the
	// tracker from inside the listener does not bring it twice.
	EXPECT_EQ(delivered, 1);
}

} // namespace Quillmark
