// The option controls' behaviours: the rest and focus states and what opens a popup in each,
// the receiver that takes the option menu's press, the wheel over stepped values, and a modal
// menu during which the focus moves and the window closes.

#include "ValueBehaviorTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/controls/PopupBehaviorBase.h"
#include "gui/appui/core/IReceiver.h"
#include "gui/appui/core/Params.h"
#include "gui/values/UColorValue.h"
#include "platform/headless/HeadlessMenus.h"
#include "ui/platform/IFactory.h"

#include <functional>

namespace Quillmark::AppUI::Controls {
namespace PopupBehaviorsTesting {

using namespace Behaviors;
using ControlTesting::ValueBehaviorTest;
using UI::Platform::Headless::HeadlessMenu;
using UI::Platform::Headless::HeadlessMenuFactory;

// The cast is unchecked and holds only while the headless platform is the installed one.
HeadlessMenuFactory& menus() { return *static_cast<HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory()); }

// The value's listener as the receiver of the control's presses.
class PressTaker : public CmObject, public Receiver
{
public:
	SW_OBJECT_CLASS(PressTaker, CmObject)
	CmObject* clone() const override { return nullptr; }
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// The receiver interface is answered here with a reference added for the caller, who has
		// to release it; other interfaces are left to CmObject.
		if(iid == IReceiver::iid)
		{
			addRef();
			*obj = static_cast<IReceiver*>(this);
			return ResultOk;
		}
		return CmObject::queryInterface(iid, obj);
	}
	// Both forwards lead to CmObject's counter, so one count serves the object whichever base it
	// is reached through.
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	int32 controlPressed(const IMessage&) override { return answer; }
	int32 answer = 0;
};

// The control is 200 × 40 at (10, 10) of its window; its gadget is the left half.
class AppUIPopupBehaviorsTest : public ValueBehaviorTest
{
protected:
	// The window closes first so that the control is gone before the fixture drops its own
	// reference to the behaviour, and both happen before the base fixture is torn down.
	void TearDown() override
	{
		closeWindow();
		behavior.reset();
		ValueBehaviorTest::TearDown();
	}
	// Takes over the new behaviour and keeps a reference beside the control's, so tests can drive
	// it directly and still ask it questions after the window has closed.
	UniControl* open(Binding::Value* value, PopupBehaviorBase* made)
	{
		behavior = Core::ReferencePtr<PopupBehaviorBase>::adopt(made);
		return openControl(value, behavior, Rect(0, 0, 200, 40), {{Renderers::kGadgetPart, Rect(0, 0, 100, 40)}});
	}
	// Unanswered popups choose nothing; how many opened during the gesture.
	static size_t popupsDuring(const std::function<void()>& gesture)
	{
		// The factory's list also holds popups from earlier gestures, so the difference is
		// counted, not the size.
		const size_t before = menus().getPopups().size();
		gesture();
		return menus().getPopups().size() - before;
	}
	static IPtr<Binding::IntValue> stepped(int32 start)
	{
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 3));
		value->setValue(start);
		// This flag is what marks the value as stepped for the wheel; the wheel test clears it to
		// get a plain value with the same range.
		value->setClientFlagA(true);
		return value;
	}
	// Takes a point of the control and answers whether the behaviour consumed the event. The added
	// 10 is the control's offset in its window.
	bool wheel(double x, double y)
	{
		UI::MouseEvent event = at(x + 10, y + 10, 0); // the window's point
		event.deltaY = 1;
		behavior->mouseWheelMoved(event);
		return event.consumed != 0;
	}

	Core::ReferencePtr<PopupBehaviorBase> behavior;
};

TEST_F(AppUIPopupBehaviorsTest, OnlyTheFocusStateOpensThePopup)
{
	IPtr<Binding::IntValue> value = stepped(1);
	open(value, new OptionMenu);
	struct Case
	{
		const char* what;
		bool focused;
		std::function<int32(PopupBehaviorBase&)> gesture; // the focus action's answer, else 0
		size_t popups;
		int32 answer;
	};
	// Builds a full click at half height. The gadget spans x from 0 to 100, so 50 hits it and 150
	// lands beside it.
	auto pressAt = [](double x) {
		return [x](PopupBehaviorBase& made) {
			down(made, x, 20);
			up(made, x, 20);
			return 0;
		};
	};
	auto action = [](int32 code) { return [code](PopupBehaviorBase& made) { return made.performFocusAction(code, 0); }; };
	const Case cases[] = {
	    {"at rest a press on the gadget", false, pressAt(50), 0, 0},
	    {"focused a press on the gadget", true, pressAt(50), 1, 0},
	    {"focused a press beside the gadget", true, pressAt(150), 0, 0},
	    {"at rest the activation", false, action(3), 0, 1},
	    {"focused the activation", true, action(3), 1, 0},
	    {"focused another action", true, action(4), 0, 1},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// The rows share one control, so each starts by returning to rest; otherwise the focus of
		// the row before would carry over.
		behavior->resetState();
		if(c.focused)
			behavior->focusGained(0);
		EXPECT_EQ(behavior->getFocusActions(), c.focused ? Structures::UInt32List{3} : Structures::UInt32List{});
		// No row expects -9, so a gesture that never ran could not pass as an answer of 0 or 1.
		int32 answer = -9;
		EXPECT_EQ(popupsDuring([&] { answer = c.gesture(*behavior); }), c.popups);
		EXPECT_EQ(answer, c.answer);
	}

	behavior->focusGained(0);
	behavior->focusLost(0);
	EXPECT_EQ(popupsDuring([&] { pressAt(50)(*behavior); }), 0u) << "the lost focus returned it to rest";
	behavior->focusGained(0);
	behavior->resetState();
	EXPECT_EQ(popupsDuring([&] { pressAt(50)(*behavior); }), 0u) << "a reset returns to rest even while focused";
}

TEST_F(AppUIPopupBehaviorsTest, TheReceiverTakesTheOptionMenusPressOnlyWithAnAnswerOf1)
{
	// Beside 1 and 0 the loop tries 2 and -1, so that treating any non-zero answer as taken would
	// fail.
	for(int32 answer : {1, 0, 2, -1})
	{
		SCOPED_TRACE(answer);
		IPtr<Binding::IntValue> value = stepped(0);
		IPtr<PressTaker> taker = owned(new PressTaker);
		taker->answer = answer;
		value->setListener(static_cast<CmObject*>(taker.get()), 0, false);
		listenedValues.emplace_back(value);
		UniControl* control = open(value, new OptionMenu);
		control->setCustomParams(Core::ReferencePtr<Custom::Params>::adopt(new Custom::Params("x")));
		behavior->focusGained(0);
		// An answer of 1 means the receiver handled the press and no menu opens; with the others
		// the menu opens as usual.
		EXPECT_EQ(popupsDuring([&] { behavior->performFocusAction(3, 0); }), answer == 1 ? 0u : 1u);
		closeWindow();
	}
}

TEST_F(AppUIPopupBehaviorsTest, TheWheelStepsOnlySteppedValuesAndFocusesFirst)
{
	struct Case
	{
		const char* what;
		// A function rather than an object, since open() takes over the behaviour it is given and
		// each row needs a fresh one.
		std::function<PopupBehaviorBase*()> make;
		bool isStepped;
		int32 expected;
	};
	const Case cases[] = {
	    {"a stepped option menu", [] { return new OptionMenu; }, true, 0},
	    {"an option menu of a plain value", [] { return new OptionMenu; }, false, 1},
	    {"a stepped option tree", [] { return new OptionTree; }, true, 0},
	    {"a stepped custom popup", [] { return new OptionCustom; }, true, 0},
	    {"a command menu", [] { return new CommandMenu; }, true, 1},
	    {"a colour selector", [] { return new OptionColorSelector; }, true, 1},
	    {"a colour adjuster", [] { return new OptionColorAdjuster; }, true, 1},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::IntValue> value = stepped(1);
		value->setClientFlagA(c.isStepped);
		UniControl* control = open(value, c.make());
		// The value starts at 1, so an expected 1 stands for a wheel that is ignored. The same
		// test then decides hover tracking, consumption and focus: a control that steps does all
		// three, one that does not does none.
		EXPECT_EQ(behavior->tracksHover(), c.expected != 1);
		EXPECT_EQ(popupsDuring([&] { EXPECT_EQ(wheel(50, 20), c.expected != 1); }), 0u);
		EXPECT_EQ(value->getValue(), c.expected) << "inverted: one step down";
		EXPECT_EQ(control->isFocusView(), c.expected != 1);
		closeWindow();
	}
}

// The menu is up inside the press: the focus moves away, which replaces the state whose press
// opened the menu, and the window closes with the control; the choice still reaches the value.
TEST_F(AppUIPopupBehaviorsTest, TheFocusMovesAndTheWindowClosesWhileTheMenuIsUp)
{
	IPtr<Binding::IntValue> value = stepped(0);
	open(value, new OptionMenu);
	behavior->focusGained(0);
	bool gone = false;
	// Keeps the menu up after its answer, so that the job posted below runs while the press is
	// still waiting for the menu to end.
	menus().setPopupsStayOpen(true);
	menus().answerPopup([&](HeadlessMenu& native) {
		// The range begins at 0, so the third item stands for the value 2 expected at the end.
		native.choose(native.getItems()[2].tag);
		behavior->focusLost(0);
		// The job takes its own reference and the fixture gives up its one, so the window is
		// closed once, by the job, and not again in TearDown.
		IPtr<UWindow> window = controlWindow;
		controlWindow.reset();
		controller->postJob([window, &gone] {
			window->closeAndRelease();
			gone = true;
		});
	});
	// The press alone opens the menu and returns after it has ended. No release follows, as the
	// control is gone by then; the flag checked below shows that the close ran inside this call.
	down(*behavior, 50, 20);
	menus().setPopupsStayOpen(false);
	EXPECT_TRUE(gone);
	EXPECT_EQ(value->getValue(), 2);
	EXPECT_EQ(behavior->getFocusActions(), Structures::UInt32List{}) << "at rest";
}

} // namespace PopupBehaviorsTesting
} // namespace Quillmark::AppUI::Controls
