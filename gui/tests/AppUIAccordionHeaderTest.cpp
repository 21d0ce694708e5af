// The accordion headers over a section's expanded state: where a click toggles, the title edit
// after a double click, the Option gestures, and the drag resetter the reset-on-drag headers
// share, worked by scripted mouse input and platform drags.

#include "ValueBehaviorTestSupport.h"

#include "base/CmString.h"
#include "base/values/IntValue.h"
#include "gui/app/UDragPack.h"
#include "gui/appui/controls/AccordionHeaderBehavior.h"
#include "gui/appui/values/AuxValueProxy.h"

namespace Quillmark::AppUI::Controls {
namespace AccordionHeaderTesting {

using namespace Behaviors;
using ControlTesting::ValueBehaviorTest;

// Answers "Control Mouse Down", the custom action of a control without custom params.
class CustomActionTaker : public CmObject
{
public:
	SW_OBJECT_CLASS(CustomActionTaker, CmObject)
	CmObject* clone() const override { return nullptr; }
	int32 notify(FMessage* message) override
	{
		// Null and all other messages are answered with 0 and not counted, so the count tells
		// exactly how often the custom action was asked for.
		if(!message || !message->nameEquals("Control Mouse Down"))
			return 0;
		++actions;
		return answer;
	}
	int32 answer = 1;
	int32 actions = 0;
};

// The header is 200 × 40; its triangle (the widget) is the left 20 pixels of it, the title the
// rest.
constexpr double kTitleX = 110, kTitleY = 20;
// Both points are the middle of their part: the title runs from 20 to 200, so its centre is (20 +
// 200) / 2 = 110, and the triangle's is 10.
constexpr double kWidgetX = 10, kWidgetY = 20;

// Keeps its own reference to the behaviour that the control uses, so tests can call the mouse
// handlers directly and read the text options. Each open() replaces that reference, hence a test
// closes the window before it opens the next control.
class AppUIAccordionHeaderTest : public ValueBehaviorTest
{
protected:
	// The window goes first, so that the control is closed while its behaviour still exists.
	void TearDown() override
	{
		closeWindow();
		header.reset();
		ValueBehaviorTest::TearDown();
	}
	UniControl* open(Binding::Value* value, uint8 options = 0)
	{
		header = Core::ReferencePtr<AccordionHeaderBehavior>::adopt(new AccordionHeaderBehavior);
		// The options are set before the control is opened, so the behaviour has them from the
		// start.
		header->getTextOptionsToChange().options = options;
		return openControl(value, header, Rect(0, 0, 200, 40), {{Renderers::kWidgetPart, Rect(0, 0, 20, 40)}});
	}
	// Straight to the behaviour, in the control's coordinates: the press, the release and the
	// click the window's click tracker makes of them.
	void click(double x, double y, uint8 count = 1, int16 modifiers = 0)
	{
		// The modifiers are global to the controller, not part of the event built here. They are
		// put back to 0 at the end, or the next plain click would count as an Option click.
		UController::instance().setModifiers(modifiers);
		down(*header, x, y);
		up(*header, x, y);
		UI::MouseEvent event = at(x, y, 0);
		event.clickCount = count;
		header->mouseClicked(event);
		UController::instance().setModifiers(0);
	}
	// An open title editor appears as a UPlugView in the window, so the count is 1 while the title
	// is edited and 0 otherwise.
	size_t plugViews() { return controlWindow->findViewsOfClass("UPlugView", true).size(); }

	Core::ReferencePtr<AccordionHeaderBehavior> header;
};

TEST_F(AppUIAccordionHeaderTest, ClicksToggleOnceAndADoubleClickEditsTheTitle)
{
	enum Gesture
	{
		kClickTitle,
		kClickWidget,
		kDoubleClickTitle,
		kOptionClickTitle,
		kOptionClickWidget,
	};
	struct Case
	{
		const char* what;
		Gesture gesture;
		uint8 options;
		int32 expected;
		size_t editors;
		int32 customActions;
	};
	// The value runs from 0 to 1 and starts at 0, so an expected 1 means an odd number of toggles.
	// For a double click this shows that the second click did not toggle as well, which would have
	// led back to 0.
	const Case cases[] = {
	    {"the title toggles at the click", kClickTitle, 0, 1, 0, 0},
	    {"the triangle toggles at the release", kClickWidget, 0, 1, 0, 0},
	    {"a double click toggles once, then edits", kDoubleClickTitle, 0, 1, 1, 0},
	    {"without title edits a double click only toggles", kDoubleClickTitle, AccordionHeaderBehavior::kNoTitleEdit, 1, 0, 0},
	    {"Option hands the title's click to the custom action", kOptionClickTitle, 0, 0, 0, 1},
	    {"the triangle's release is no click", kOptionClickWidget, 0, 1, 0, 1},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// A fresh value and listener for each row, so that neither the toggled state nor the
		// action count carries over.
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
		IPtr<CustomActionTaker> taker = owned(new CustomActionTaker);
		value->setListener(taker, 0, false);
		listenedValues.emplace_back(value);
		open(value, c.options);
		switch(c.gesture)
		{
		case kClickTitle:
			// Press and release alone must leave the value at 0; the full click that follows
			// repeats them and adds the click event, which does the toggling.
			down(*header, kTitleX, kTitleY);
			up(*header, kTitleX, kTitleY);
			EXPECT_EQ(value->getValue(), 0) << "not at the release";
			click(kTitleX, kTitleY);
			break;
		case kClickWidget:
			// No click event is sent at all, so the 1 can come only from the release.
			down(*header, kWidgetX, kWidgetY);
			up(*header, kWidgetX, kWidgetY);
			EXPECT_EQ(value->getValue(), 1) << "at the release";
			break;
		case kDoubleClickTitle:
			// The two clicks carry the counts 1 and 2, as a real double click would: the first
			// toggles, the second opens the editor.
			click(kTitleX, kTitleY, 1);
			click(kTitleX, kTitleY, 2);
			break;
		case kOptionClickTitle:
			click(kTitleX, kTitleY, 1, UI::MouseEvent::kOption);
			break;
		case kOptionClickWidget:
			// The press goes to the custom action, as on the title, but the release on the
			// triangle still toggles. Both the value and the action count therefore end at 1.
			click(kWidgetX, kWidgetY, 1, UI::MouseEvent::kOption);
			break;
		}
		EXPECT_EQ(value->getValue(), c.expected);
		EXPECT_EQ(plugViews(), c.editors);
		EXPECT_EQ(taker->actions, c.customActions);
		// Comes after the checks, because closing the window would take the editor away before it
		// is counted.
		closeWindow();
	}
}

TEST_F(AppUIAccordionHeaderTest, TheTitleEditsItsAuxValueAndTheOptionWheelStepsTheColourIndex)
{
	IPtr<Binding::IntValue> expanded = owned(new Binding::IntValue(0, 1));
	IPtr<Binding::IntValue> title = owned(new Binding::IntValue(0, 100));
	IPtr<Binding::IntValue> colorIndex = owned(new Binding::IntValue(0, 7));
	// A start inside the range leaves room both ways, so a step in either direction would show.
	colorIndex->setValue(3);
	// The first value is the main one and has no key; the others are found by their property
	// names. The title's value feeds the text edit and the colour index takes the wheel, while the
	// proxy itself still reads as the expanded state.
	IPtr<Values::AuxValueProxy> proxy =
	    Values::createAuxValueProxy(Values::AuxValueSpec(expanded), Values::AuxValueSpec(title, "title-value"),
	                                Values::AuxValueSpec(colorIndex, "color-index"));
	open(proxy);
	EXPECT_EQ(header->getTextOptions()->fontStyle, 1);
	EXPECT_NE(header->getTextOptions()->companion, nullptr) << "the title's aux value";

	// Sends one wheel step at a point inside the header and tells whether the header consumed it.
	// The modifiers are reset before returning, so each call stands on its own.
	auto wheel = [&](int16 modifiers) {
		UController::instance().setModifiers(modifiers);
		UI::MouseEvent event = at(kTitleX + 10, kTitleY + 10, 0); // the window's point
		event.deltaY = 1;
		header->mouseWheelMoved(event);
		UController::instance().setModifiers(0);
		return event.consumed != 0;
	};
	EXPECT_FALSE(wheel(0)) << "the plain wheel is not the header's";
	EXPECT_EQ(colorIndex->getValue(), 3);
	EXPECT_TRUE(wheel(UI::MouseEvent::kOption));
	// A positive delta steps down, from 3 to 2.
	EXPECT_EQ(colorIndex->getValue(), 2) << "inverted";
	EXPECT_EQ(proxy->getValue(), 0) << "the expanded state stays";
	closeWindow();

	// Without a colour index the wheel falls back to the bound value; without range it steps nothing.
	struct Case
	{
		const char* what;
		int32 minimum, maximum, start, expected;
	};
	// From 3 in the range 0 to 5 the step leads to 2. With minimum and maximum both 4 there is
	// nowhere to go, and the value has to stay put.
	const Case cases[] = {
	    {"the own value", 0, 5, 3, 2},
	    {"a value without range", 4, 4, 4, 4},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::IntValue> own = owned(new Binding::IntValue(c.minimum, c.maximum));
		own->setValue(c.start);
		// A proxy around the main value alone, so there is neither a title to edit nor a colour
		// index.
		IPtr<Values::AuxValueProxy> bare = Values::createAuxValueProxy(Values::AuxValueSpec(own));
		open(bare);
		EXPECT_EQ(header->getTextOptions()->companion, nullptr);
		wheel(UI::MouseEvent::kOption);
		EXPECT_EQ(own->getValue(), c.expected);
		closeWindow();
	}
}

// Runs real drags with scripted pointer records. Drag tracking is switched on through a static
// call, so TearDown has to switch it off again, or it would stay on for the tests that follow.
class AppUIResetOnDragHeaderTest : public ValueBehaviorTest
{
protected:
	void SetUp() override
	{
		ValueBehaviorTest::SetUp();
		UDragPack::installTracking(true);
	}
	void TearDown() override
	{
		closeWindow();
		UDragPack::installTracking(false);
		ValueBehaviorTest::TearDown();
	}
	// Creating the behaviour is enough to register it with the shared resetter, and releasing it
	// takes the registration back; no control or window is needed.
	static Core::ReferencePtr<AccordionHeaderWithResetOnDragBehavior> makeHeader()
	{
		return Core::ReferencePtr<AccordionHeaderWithResetOnDragBehavior>::adopt(new AccordionHeaderWithResetOnDragBehavior);
	}
	// A drag from the control, carried off it by the scripted pointer and dropped.
	int32 dragFrom(UView* source)
	{
		// The move and the release are queued before the drag starts, because startDrag returns
		// only with the result of the drop and finds its pointer input waiting.
		controller->postMouse(platform, Record::kMove, 150, 150, 1);
		controller->postMouse(platform, Record::kUp, 150, 150, 0);
		UDragPack pack(item, source, 0);
		return pack.startDrag();
	}
	IPtr<CmString> item = owned(new CmString("dragged"));
};

TEST_F(AppUIResetOnDragHeaderTest, TheHeadersShareOneResetter)
{
	// The resetter is global, so a header left over from elsewhere would spoil the counts below;
	// the test stops at once in that case.
	ASSERT_EQ(DragCompletionResetter::instance(), nullptr);
	auto first = makeHeader();
	DragCompletionResetter* shared = DragCompletionResetter::instance();
	ASSERT_NE(shared, nullptr);
	auto second = makeHeader();
	EXPECT_EQ(DragCompletionResetter::instance(), shared);
	// The shares go from 2 to 1 to 0 as the headers are released, and the instance disappears with
	// the last one.
	EXPECT_EQ(DragCompletionResetter::countShares(), 2);
	first.reset();
	EXPECT_EQ(DragCompletionResetter::instance(), shared) << "still registered for the second";
	second.reset();
	EXPECT_EQ(DragCompletionResetter::instance(), nullptr);
	EXPECT_EQ(DragCompletionResetter::countShares(), 0);
	// After the last release a new header must be able to create the resetter again.
	auto fresh = makeHeader();
	EXPECT_NE(DragCompletionResetter::instance(), nullptr);
	fresh.reset();
	EXPECT_EQ(DragCompletionResetter::instance(), nullptr);
}

TEST_F(AppUIResetOnDragHeaderTest, ADragFromAPressedSwitchLeavesItIdle)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	auto header = makeHeader();
	UniControl* control = openControl(value, header);
	// The press stays open on purpose: the drag takes over before any release reaches the control.
	press(50, 30);
	ASSERT_TRUE(control->getState() & kStatePressed);
	EXPECT_EQ(dragFrom(control), 0) << "dropped where nothing takes it";
	EXPECT_FALSE(control->getState() & kStatePressed);
	EXPECT_FALSE(control->hasForcedOn(kStateMouseInside)) << "the hover look the press kept is let go";
	// This late release meets a switch that is no longer pressed, so it must not toggle the value.
	mouse(Record::kUp, 50, 30, 0);
	EXPECT_EQ(value->getValue(), 0) << "no release action after the drag";

	// A release inside switches on at the minimum, off at the maximum.
	press(50, 30);
	mouse(Record::kUp, 50, 30, 0);
	EXPECT_EQ(value->getValue(), 1);
	press(50, 30);
	mouse(Record::kUp, 50, 30, 0);
	EXPECT_EQ(value->getValue(), 0);
}

TEST_F(AppUIResetOnDragHeaderTest, ADragEndingAfterTheLastHeaderWentTouchesNothing)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	// A plain switch, not an accordion header, so the control itself does not bring the resetter
	// back.
	UniControl* control = openControl(value, Core::ReferencePtr<ReleaseSwitchBase>::adopt(new OnOffSwitch));
	{
		// The header lives only inside this block, so the resetter is created and gone again
		// before the drag begins.
		auto header = makeHeader();
	}
	ASSERT_EQ(DragCompletionResetter::instance(), nullptr);
	press(50, 30);
	EXPECT_EQ(dragFrom(control), 0) << "dropped where nothing takes it";
	// The same drag cleared the pressed state while a header existed, so the state left here shows
	// that nothing acted on the end of the drag.
	EXPECT_TRUE(control->getState() & kStatePressed) << "no resetter: the press is still open";
}

} // namespace AccordionHeaderTesting
} // namespace Quillmark::AppUI::Controls
