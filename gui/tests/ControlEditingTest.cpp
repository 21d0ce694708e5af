/*
 * Drives controls through the calls that change or expose their values: wheel messages, the reset
 * gesture, tool tips and plug values. The tests bind a control to a value, make a call, then check
 * both the answer and what the value or the output parameters hold. Small helper classes answer
 * what a control asks of its window's controller or of its value's listener. Modifiers, mouse
 * buttons and the window's controller outlast a single check, so the tests that set them put them
 * back before they end.
 */
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/app/UController.h"
#include "gui/commands/GCommandManager.h"
#include "gui/controls/UControl.h"
#include "gui/skin/IController.h"
#include "gui/undo/GEditModifiers.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace {

// Used by the wheel rows with `horizontal` set: a plain UControl answers 0 to an axis 2 message,
// this one handles it.
class HorizontalWheelControl : public UControl
{
public:
	using UControl::UControl;
	bool acceptsHorizontalWheel() const override { return true; }
};

// Refused by getPlugValue when its second argument is true, but still found when it is false.
class DisplayOnlyControl : public UControl
{
public:
	using UControl::UControl;
	bool isPluggable() const override { return false; }
};

// Answers the messages it is told to answer; "GetToolTip" fills the result with `tip`.
class ControlTestController : public FController
{
public:
	// A return of 0 means "not answered" and sends the control on to its next source. An empty
	// `tip` therefore counts as no answer, which is how the tool tip test reaches the control's
	// own text.
	int32 notify(FMessage* message) override
	{
		std::string name = message->getName();
		log.push_back(name);
		if(name == "GetToolTip" && !tip.empty())
		{
			if(auto* result = castTo<CmString>(message->getObject("result")))
				*result = tip.c_str();
			return 1;
		}
		if(name == "MapPlugValue")
		{
			// With `mapped` null the message goes back without a "MappedValue", so `mapAnswer`
			// alone decides.
			if(mapped)
				message->setObject("MappedValue", mapped, 2);
			return mapAnswer;
		}
		return 0;
	}

	std::vector<std::string> log;
	std::string tip;
	// A plain pointer that holds no reference: the test keeps the target in an IPtr of its own for
	// as long as this is set.
	Binding::Value* mapped = nullptr;
	// The tests use 1 together with `mapped` to redirect, -1 to veto and 0 to leave the control's
	// own value in place.
	int32 mapAnswer = 0;
};

// A value listener that says it is a plug target.
class PlugListener : public CmObject, public IMessageReceiver
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IMessageReceiver)
		return CmObject::queryInterface(iid, obj);
	}
	// Both bases are served by the one count in CmObject, so a reference taken through the
	// receiver interface keeps the whole object alive.
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	int32 receiveMessage(IMessage* message) override { return message->nameEquals("IsPlugTarget") ? 1 : 0; }
};

// An empty String is turned into an empty std::string without a call to text8().
std::string editingText(const String& text)
{
	return text.isEmpty() ? std::string() : std::string(text.text8());
}

// Axis 1 is the vertical wheel and axis 2 the horizontal one; `inverted` is 0 or 1. The returned
// pointer holds the message's reference, so a message built inside a notify() call lives until
// that statement ends.
IPtr<FMessage> wheelMessage(double distance, int64 axis, int64 inverted)
{
	IPtr<FMessage> message = owned(new FMessage("Wheel"));
	message->setFloat("Distance", distance);
	message->setInt("Axis", axis);
	message->setInt("Inverted", inverted);
	return message;
}

} // namespace

using ControlEditingTest = HeadlessTest;

// Each row gets a fresh value and control, so no row depends on the one before. An answer of 1
// means the message was taken, even if the value did not move, as with a zero distance or at the
// top of the range.
TEST_F(ControlEditingTest, TheWheelStepsNarrowRangesAndSlidesWideOnes)
{
	constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
	constexpr double kInf = std::numeric_limits<double>::infinity();
	struct Case
	{
		const char* name;
		// The range runs from 0 to this. With 100 a notch moves by 1; with 1000 it moves by 1000 /
		// 100 = 10, so 500 becomes 510, or with shift by 1000 / 500 = 2, giving 502.
		int32 max;
		int32 start;
		double distance;
		int64 axis;
		int64 inverted;
		// Type 1 refuses the wheel with answer 0. Type 4 turns the direction round, but not a
		// second time when the message is inverted too: 50 still becomes 49, not 51.
		int32 type;
		uint32 modifiers;
		bool horizontal;
		bool wrapping;
		int32 answer;
		int32 expected;
	};
	const std::vector<Case> cases{
	    {"one step up", 100, 50, 1, 1, 0, 0, 0, false, false, 1, 51},
	    {"the size of the distance is ignored", 100, 50, 3, 1, 0, 0, 0, false, false, 1, 51},
	    {"one step down", 100, 50, -1, 1, 0, 0, 0, false, false, 1, 49},
	    {"zero does nothing", 100, 50, 0, 1, 0, 0, 0, false, false, 1, 50},
	    {"wide range slides a hundredth", 1000, 500, 1, 1, 0, 0, 0, false, false, 1, 510},
	    {"shift slides a five-hundredth", 1000, 500, 1, 1, 0, 0, 1, false, false, 1, 502},
	    {"the top holds", 1000, 1000, 1, 1, 0, 0, 0, false, false, 1, 1000},
	    {"horizontal not accepted", 100, 50, 1, 2, 0, 0, 0, false, false, 0, 50},
	    {"horizontal goes the other way", 100, 50, 1, 2, 0, 0, 0, true, false, 1, 49},
	    {"inverted", 100, 50, 1, 1, 1, 0, 0, false, false, 1, 49},
	    {"type 4", 100, 50, 1, 1, 0, 4, 0, false, false, 1, 49},
	    {"inverted type 4 negates once", 100, 50, 1, 1, 1, 4, 0, false, false, 1, 49},
	    {"on/off values are left alone", 100, 50, 1, 1, 0, 1, 0, false, false, 0, 50},
	    {"NaN is refused", 1000, 500, kNaN, 1, 0, 0, 0, false, false, 0, 500},
	    {"infinity is refused", 1000, 500, kInf, 1, 0, 0, 0, false, false, 0, 500},
	    {"infinity on a narrow range too", 100, 50, -kInf, 1, 0, 0, 0, false, false, 0, 50},
	};
	for(const Case& c : cases)
	{
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, c.max));
		value->setValue(c.start);
		value->setType(c.type);
		value->setWrapping(c.wrapping);
		// The explicit UControl argument gives both branches the type IPtr<UControl>, which the
		// conditional needs.
		IPtr<UControl> control = c.horizontal ? owned<UControl>(new HorizontalWheelControl(Rect(0, 0, 10, 10), nullptr, value, 0))
		                                      : owned(new UControl(Rect(0, 0, 10, 10), nullptr, value, 0));
		UController::instance().setModifiers(c.modifiers);
		EXPECT_EQ(control->notify(wheelMessage(c.distance, c.axis, c.inverted)), c.answer) << c.name;
		EXPECT_EQ(value->getValue(), c.expected) << c.name;
		// An edit begun for the wheel must also be finished inside notify(), and a refused message
		// must not leave one open.
		EXPECT_FALSE(value->isEditing()) << c.name;
	}
	UController::instance().setModifiers(0);

	// A disabled value leaves the message to other handlers; so does any other message.
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	IPtr<UControl> control = owned(new UControl(Rect(0, 0, 10, 10), nullptr, value, 0));
	value->setEnabled(false);
	EXPECT_EQ(control->notify(wheelMessage(1, 1, 0)), 0);
	EXPECT_EQ(value->getValue(), 0);
	IPtr<FMessage> other = owned(new FMessage("Other"));
	EXPECT_EQ(control->notify(other), 0);
}

TEST_F(ControlEditingTest, TheResetModifierIsCommandWithTheLeftButtonAlone)
{
	// Registration comes before the lookup, and the assertion stops the test before a null set
	// could be used.
	UControl::registerEditModifiers();
	GEditModifiers* set = GEditModifierPool::instance()->find("Controls");
	ASSERT_NE(set, nullptr);
	EXPECT_EQ(set->getModifiers("Reset to Default Value"), 4);
	EXPECT_EQ(set->getModifiers("No such action"), 0);

	struct Case
	{
		uint32 modifiers;
		uint32 buttons;
		bool resets;
	};
	// Both masks must match exactly. Modifiers 5 are 4 with the shift bit 1 added, and buttons 3
	// are the left button 1 with button 2 held as well; neither resets.
	for(const Case& c : std::vector<Case>{{4, 1, true}, {4, 4, false}, {5, 1, false}, {0, 1, false}, {4, 3, false}})
	{
		// The default of 30 differs from the 70 set next, so a reset shows in the value as well as
		// in the answer.
		IPtr<Binding::IntDefValue> value = owned(new Binding::IntDefValue(0, 100, 30));
		value->setValue(70);
		IPtr<UControl> control = owned(new UControl(Rect(0, 0, 10, 10), nullptr, value, 0));
		UController::instance().setModifiers(c.modifiers);
		controller->setMouseButtons(c.buttons);
		EXPECT_EQ(control->handleResetToDefault(), c.resets) << c.modifiers << "/" << c.buttons;
		EXPECT_EQ(value->getValue(), c.resets ? 30 : 70) << c.modifiers << "/" << c.buttons;
	}
	// A value without a default is not reset.
	IPtr<Binding::Value> plain = owned(new Binding::Value);
	IPtr<UControl> control = owned(new UControl(Rect(0, 0, 10, 10), nullptr, plain, 0));
	UController::instance().setModifiers(4);
	// The same state as the row that resets, so the refusal can come only from the value.
	controller->setMouseButtons(1);
	EXPECT_FALSE(control->handleResetToDefault());
	UController::instance().setModifiers(0);
	controller->setMouseButtons(0);
}

TEST_F(ControlEditingTest, ToolTipsComeFromTheControllerThenTheCommandThenTheView)
{
	GCommandManager& manager = GCommandManager::instance();
	manager.addCommand("Test", "NoKeys", u"Tidy Up");
	IPtr<ControlTestController> windowController = owned(new ControlTestController);
	window->setController(windowController);

	auto* control = new UControl(Rect(10, 10, 60, 30), u"Knob", nullptr, 0);
	window->addView(control);
	control->setTooltip(u"Own text");
	control->setString8("commandCategory", "Test");
	control->setString8("commandName", "NoKeys");
	EXPECT_TRUE(control->hasTooltip());

	String text;
	// The three sources carry different texts, so each comparison tells which one answered. The
	// controller's text comes back unchanged, without the " [!]" that the other two get.
	windowController->tip = "From the controller";
	ASSERT_TRUE(control->getTooltip(Point(3, 4), text));
	EXPECT_EQ(editingText(text), "From the controller");

	// The controller now answers 0 and the control's own text is next. The " [!]" is there while a
	// command is assigned and goes once "commandName" is removed below.
	windowController->tip.clear();
	ASSERT_TRUE(control->getTooltip(Point(3, 4), text));
	EXPECT_EQ(editingText(text), "Own text [!]");
	control->setTooltip(nullptr);
	ASSERT_TRUE(control->getTooltip(Point(3, 4), text));
	EXPECT_EQ(editingText(text), "Tidy Up [!]");

	String category, name;
	EXPECT_TRUE(control->getAssignedCommand(category, name));
	EXPECT_EQ(editingText(name), "NoKeys");
	// The category alone is not an assigned command. As the own text is null at this point, no
	// tool tip is left either.
	control->remove("commandName");
	EXPECT_FALSE(control->getAssignedCommand(category, name));
	EXPECT_FALSE(control->hasTooltip());
	control->setTooltip(u"Own text");
	ASSERT_TRUE(control->getTooltip(Point(3, 4), text));
	EXPECT_EQ(editingText(text), "Own text");

	// The window and the command manager are not local to this test, so the controller and the
	// command are taken out again.
	window->setController(nullptr);
	manager.removeCommand("Test", "NoKeys");
}

TEST_F(ControlEditingTest, PlugValuesSkipDisplaysAndFollowTheControllersMapping)
{
	IPtr<Binding::IntValue> shown = owned(new Binding::IntValue(0, 10));
	auto* display = new DisplayOnlyControl(Rect(0, 0, 10, 10), u"Meter", shown, 0);
	window->addView(display);
	Binding::Value* found = nullptr;
	// Filled beforehand to show that a refusal leaves both outputs as they were.
	String name(u"untouched");
	EXPECT_FALSE(display->getPlugValue(Point(1, 1), true, &found, name));
	EXPECT_EQ(found, nullptr);
	EXPECT_EQ(editingText(name), "untouched");
	EXPECT_TRUE(display->getPlugValue(Point(1, 1), false, &found, name));
	EXPECT_EQ(found, shown.get());
	EXPECT_EQ(editingText(name), "Meter");

	// A plug-target listener: the window's controller maps the value to another one.
	IPtr<ControlTestController> windowController = owned(new ControlTestController);
	window->setController(windowController);
	IPtr<PlugListener> listener = owned(new PlugListener);
	IPtr<Binding::IntValue> edited = owned(new Binding::IntValue(0, 10));
	// PlugListener has two bases; the cast hands over the IMessageReceiver part.
	edited->setListener(static_cast<IMessageReceiver*>(listener.get()), 0, false);
	IPtr<Binding::IntValue> target = owned(new Binding::IntValue(0, 10));
	windowController->mapped = target;
	windowController->mapAnswer = 1;
	auto* knob = new UControl(Rect(20, 0, 30, 10), u"Gain", edited, 0);
	window->addView(knob);
	EXPECT_TRUE(knob->getPlugValue(Point(1, 1), true, &found, name));
	EXPECT_EQ(found, target.get());

	// Without a listener the controller may veto with -1.
	IPtr<Binding::IntValue> loose = owned(new Binding::IntValue(0, 10));
	auto* slider = new UControl(Rect(40, 0, 50, 10), nullptr, loose, 0);
	window->addView(slider);
	windowController->mapped = nullptr;
	// No listener claims this value to be a plug target, and the -1 refuses it although the
	// control itself is pluggable.
	windowController->mapAnswer = -1;
	EXPECT_FALSE(slider->getPlugValue(Point(1, 1), true, &found, name));
	windowController->mapAnswer = 0;
	windowController->tip = "Slider tip";
	EXPECT_TRUE(slider->getPlugValue(Point(1, 1), true, &found, name));
	EXPECT_EQ(found, loose.get());
	// Nameless: the tool tip names it.
	EXPECT_EQ(editingText(name), "Slider tip");
	window->setController(nullptr);
}

} // namespace Quillmark::HeadlessTesting
