// The switch base and the bitmap switch: frame indexes, one scripted click per switch type,
// the keyboard's Hit, control messages, fired commands, removal, shaped hit tests, fades,
// stretched strips and the drawn frames of a headless window.

#include "CommandTestSupport.h"
#include "ValueTestSupport.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/IntValue.h"
#include "core/ComponentContext.h"
#include "core/ProcessClock.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/UAnimator.h"
#include "gui/app/UController.h"
#include "gui/controls/USwitch.h"
#include "platform/headless/HeadlessMenus.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IWindowPeer.h"

#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace SwitchTesting {

// A vertical strip of frames of the given height, each one filled with its own colour.
IPtr<UBitmap> makeStrip(int32 width, int32 frameHeight, const std::vector<uint32>& colours, int32 extraRows = 0)
{
	IPtr<UBitmap> strip = owned(UBitmap::create(width, frameHeight * int32(colours.size()) + extraRows, 1.0));
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(strip.get()));
	for(size_t i = 0; i < colours.size(); i++)
	{
		device->setBrush(GTK::Brush(GTK::Color(colours[i])));
		device->fillRect(Rect(0, int32(i) * frameHeight, width, int32(i + 1) * frameHeight));
	}
	return strip;
}

// The value's listener: every edit with its value, the edit brackets and the messages it is sent.
class SwitchEditLog : public CmObject
{
public:
	using CmObject::update;
	void update(CmObject* changed, int32) override
	{
		if(changed && changed->isTypeOf("Binding::Value", true))
			log.push_back("edit " + std::to_string(static_cast<Binding::Value*>(changed)->getValue()));
	}
	int32 notify(FMessage* message) override
	{
		log.push_back(message->getName());
		if(message->nameEquals("Control Mouse Down"))
		{
			lastTag = message->getInt("Tag");
			lastControl = message->getObject("Control");
		}
		return 1;
	}
	void attach(Binding::Value* value)
	{
		value->setListener(static_cast<IDependent*>(static_cast<FObject*>(this)), 7, false);
		value->setSendEditMessages(true);
	}

	std::vector<std::string> log;
	int64 lastTag = -1;
	CmObject* lastControl = nullptr;
};

// A clock that moves a millisecond each time it is read and lets the buttons go at a time.
struct SwitchSteppingClock : Time::IProcessClock
{
	uint32 now = 0;
	uint32 releaseAt = 0;
	Controller* controller = nullptr;
	uint32 tick()
	{
		now++;
		if(releaseAt && now >= releaseAt && controller)
			controller->setMouseButtons(0);
		return now;
	}
	int64 nanoseconds() override { return int64(tick()) * 1000000; }
	int64 milliseconds() override { return tick(); }
	uint32 processMilliseconds() override { return tick(); }
};

class SwitchTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		Time::installDefaultProcessClock();
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
		clock.controller = controller;
		UController::instance().setModifiers(0);
	}
	void TearDown() override
	{
		UAnimator::setClock(nullptr);
		UController::instance().setModifiers(0);
		if(shown)
			shown->closeAndRelease();
		shown.reset();
		HeadlessTest::TearDown();
		Time::installDefaultProcessClock();
	}

	// A window 200 × 100 at (100, 100) with the switch in it, open and drawn.
	void openWith(UView* control)
	{
		shown = owned(new UWindow(Rect(100, 100, 300, 200), 0, u"switch"));
		shown->addView(control);
		shown->open();
		platform = platformOf(*shown);
		controller->flush();
	}
	void mouse(int32 kind, double x, double y, uint16 buttons)
	{
		controller->postMouse(platform, kind, x, y, buttons, 0);
	}
	// A press at the point and a release at another one, taken in one go.
	void click(double x, double y, double releaseX, double releaseY)
	{
		mouse(UI::Platform::MouseEventRecord::kMove, x, y, 0);
		mouse(UI::Platform::MouseEventRecord::kDown, x, y, 1);
		if(releaseX != x || releaseY != y)
			mouse(UI::Platform::MouseEventRecord::kMove, releaseX, releaseY, 1);
		mouse(UI::Platform::MouseEventRecord::kUp, releaseX, releaseY, 1);
		controller->processAll();
		Testing::deliverDeferred();
	}

	SwitchSteppingClock clock;
	IPtr<UWindow> shown;
	HeadlessWindow* platform = nullptr;
};

TEST_F(SwitchTest, FrameIndexFollowsStatePressMouseAndEnabledFlag)
{
	using S = USwitchBase;
	struct Case
	{
		int32 style;
		int32 value;
		bool pressed;
		bool inside;
		bool enabled;
		int32 frame;
	};
	const Case cases[] = {
	    {S::kOnOff | S::kRollover, 0, false, false, true, 0},
	    {S::kOnOff | S::kRollover, 0, true, false, true, 1},
	    {S::kOnOff | S::kRollover, 0, false, true, true, 2},
	    {S::kOnOff | S::kRollover, 1, false, false, true, 3},
	    {S::kOnOff | S::kRollover, 1, true, true, true, 4},
	    {S::kOnOff | S::kRollover, 1, false, true, true, 5},
	    {S::kOnOff | S::kRollover | S::kDimmable, 0, false, false, false, 3},
	    {S::kOnOff | S::kDimmable, 0, false, false, false, 2},
	    {S::kOnOff | S::kDimmable, 1, true, false, false, 5},
	    {S::kOnOff | S::kInvert, 0, false, false, true, 2},
	    {S::kOnOff | S::kInvert, 1, false, false, true, 0},
	    {S::kPush, 1, false, false, true, 1},
	    {S::kOff, 1, false, false, true, 1},
	    {S::kButton, 1, false, false, true, 0},
	    {S::kOn, 1, false, false, true, 2},
	    // Without "rollover" the mouse changes nothing.
	    {S::kOnOff, 0, false, true, true, 0},
	};
	IPtr<UBitmap> strip = SwitchTesting::makeStrip(20, 10, std::vector<uint32>(8, 0xFF000000u));
	for(const Case& c : cases)
	{
		IPtr<Binding::Value> value = owned(new Binding::Value);
		value->setValue(c.value);
		value->setEnabled(c.enabled);
		IPtr<USwitch> control = owned(new USwitch(Rect(0, 0, 20, 10), value, strip, c.style));
		control->setMarked(c.pressed);
		control->setMouseInside(c.inside);
		EXPECT_EQ(control->getFrameIndex(), c.frame) << std::hex << c.style << " value " << c.value;
	}

	// "multiple" counts every value of its range, at most one state per row of the strip.
	IPtr<Binding::IntValue> wide = owned(new Binding::IntValue(0, 5));
	wide->setValue(3);
	IPtr<USwitch> multiple = owned(new USwitch(Rect(0, 0, 20, 10), wide, SwitchTesting::makeStrip(20, 10, std::vector<uint32>(12, 0)), S::kMultiple));
	EXPECT_EQ(multiple->getStateCount(), 6);
	EXPECT_EQ(multiple->getFrameIndex(), 6);
	IPtr<Binding::IntValue> huge = owned(new Binding::IntValue(-2147483647 - 1, 2147483647));
	IPtr<USwitch> overflowing = owned(new USwitch(Rect(0, 0, 20, 10), huge, strip, S::kMultiple));
	EXPECT_EQ(overflowing->getStateCount(), strip->getHeight());
	EXPECT_GE(overflowing->getFrameSize(), 0);

	// Remainder rows below the last whole frame belong to no frame.
	IPtr<USwitch> uneven = owned(new USwitch(Rect(0, 0, 20, 0), nullptr, SwitchTesting::makeStrip(20, 10, {0, 0, 0, 0}, 3), S::kOnOff));
	int32 remainder = 0;
	EXPECT_EQ(uneven->getFrameSize(&remainder), 10);
	EXPECT_EQ(remainder, 3);
	EXPECT_EQ(uneven->getFrameRect(), Rect(0, 0, 20, 10)) << "sized to the bitmap's width and one frame";
}

TEST_F(SwitchTest, OneClickPerType)
{
	using S = USwitchBase;
	struct Case
	{
		const char* name;
		int32 style;
		int32 minimum;
		int32 maximum;
		int32 start;
		int32 clicks;
		bool releaseOutside;
		std::vector<std::string> log;
		int32 end;
	};
	const Case cases[] = {
	    {"push", S::kPush, 0, 1, 0, 1, false, {"edit 1", "edit 0"}, 0},
	    {"push released outside", S::kPush, 0, 1, 0, 1, true, {}, 0},
	    {"push on 0..5", S::kPush, 0, 5, 4, 3, false, {"edit 5", "edit 0", "edit 1"}, 1},
	    {"button", S::kButton, 0, 1, 0, 1, false, {"edit 1"}, 0},
	    {"onoff", S::kOnOff, 0, 1, 0, 2, false, {"edit 1", "edit 0"}, 0},
	    {"on", S::kOn, 0, 1, 0, 1, false, {"edit 1"}, 1},
	    {"off", S::kOff, 0, 1, 1, 1, false, {"edit 0"}, 0},
	    {"increment wraps", S::kIncrement, 0, 2, 1, 2, false, {"edit 2", "edit 0"}, 0},
	    {"decrement wraps", S::kDecrement, 0, 2, 1, 2, false, {"edit 0", "edit 2"}, 2},
	    {"multiple on 0..1 pulses", S::kMultiple, 0, 1, 0, 1, false, {"edit 1", "edit 0"}, 0},
	    {"immediate push", S::kPush | S::kImmediate, 0, 1, 0, 1, false, {"edit 1", "edit 0"}, 0},
	    {"notify", S::kNotify, 0, 1, 0, 1, false, {"Control Mouse Down"}, 0},
	    {"doubleclick ignores one click", S::kPush | S::kDoubleClick, 0, 1, 0, 1, false, {}, 0},
	    {"modifiedclick without modifier", S::kPush | S::kModifiedClick, 0, 1, 0, 1, false, {}, 0},
	};
	for(const Case& c : cases)
	{
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(c.minimum, c.maximum));
		value->setValue(c.start);
		IPtr<SwitchTesting::SwitchEditLog> listener = owned(new SwitchTesting::SwitchEditLog);
		listener->attach(value);
		auto* control = new USwitch(Rect(20, 20, 60, 40), value, nullptr, c.style);
		openWith(control);
		for(int32 i = 0; i < c.clicks; i++)
			click(30, 30, c.releaseOutside ? 150 : 35, 30);
		EXPECT_EQ(listener->log, c.log) << c.name;
		EXPECT_EQ(value->getValue(), c.end) << c.name;
		EXPECT_FALSE(control->hasFlag(UView::kMarked)) << c.name;
		if(c.style == S::kNotify)
		{
			EXPECT_EQ(listener->lastTag, 7);
			EXPECT_EQ(listener->lastControl, control);
		}
		value->setListener(nullptr, 0, false);
		shown->closeAndRelease();
		shown.reset();
	}
}

// A view under the switch that notes each press it is offered and leaves it to the views below.
class SwitchUnderlay : public UView
{
public:
	SwitchUnderlay(const Rect& frame, std::vector<std::string>& log) : UView(frame, u"under"), log(log) {}
	bool onMouseDown(const Point&) override
	{
		log.push_back("under");
		return false;
	}
	std::vector<std::string>& log;
};

// A click through the window acts once, with click-through on or off; with it the press also
// reaches the view under the switch, once. The switches that wait for the release in a loop of
// their own take the mouse-up there, inside the window's dispatch of the press.
TEST_F(SwitchTest, OneClickThroughTheWindowActsOnceWithAndWithoutClickThrough)
{
	using S = USwitchBase;
	struct Case
	{
		const char* name;
		int32 type;
		int32 start;
		std::vector<std::string> log;
	};
	const Case cases[] = {
	    {"push", S::kPush, 0, {"edit 1", "edit 0"}},
	    {"button", S::kButton, 0, {"edit 1"}},
	    {"onoff", S::kOnOff, 0, {"edit 1"}},
	    {"on", S::kOn, 0, {"edit 1"}},
	    {"off", S::kOff, 1, {"edit 0"}},
	    {"increment", S::kIncrement, 0, {"edit 1"}},
	    {"decrement", S::kDecrement, 0, {"edit 2"}},
	    {"repeat", S::kRepeat, 0, {"edit 1", "edit 0"}},
	    {"multiple", S::kMultiple, 0, {"edit 1"}},
	    {"notify", S::kNotify, 0, {"Control Mouse Down"}},
	    {"postmessage", S::kPostMessage, 0, {"Control Mouse Down"}},
	    {"menu", S::kMenu, 0, {"BeginEdit", "edit 1", "EndEdit"}},
	    {"commandmenu", S::kCommandMenu, 0, {"BeginEdit", "edit 1", "EndEdit"}},
	};
	auto& menus = *static_cast<UI::Platform::Headless::HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory());
	for(const Case& c : cases)
		for(bool through : {false, true})
		{
			SCOPED_TRACE(testing::Message() << c.name << (through ? " with click-through" : ""));
			// "multiple", "increment" and "decrement" step through 0..2; the others pulse 0..1.
			const bool steps = c.type == S::kMultiple || c.type == S::kIncrement || c.type == S::kDecrement;
			IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, steps ? 2 : 1));
			value->setValue(c.start);
			IPtr<SwitchTesting::SwitchEditLog> listener = owned(new SwitchTesting::SwitchEditLog);
			listener->attach(value);
			shown = owned(new UWindow(Rect(100, 100, 300, 200), 0, u"switch"));
			shown->addView(new SwitchUnderlay(Rect(10, 10, 100, 60), listener->log));
			shown->addView(new USwitch(Rect(20, 20, 60, 40), value, nullptr, c.type | (through ? S::kClickThrough : 0)));
			shown->open();
			platform = platformOf(*shown);
			controller->flush();
			// The menus choose their second item.
			if(c.type == S::kMenu || c.type == S::kCommandMenu)
				menus.answerPopup([](UI::Platform::Headless::HeadlessMenu& native) { native.choose(native.getItems()[1].tag); });
			click(30, 30, 30, 30);
			FMessenger::instance()->deliverMessages();
			std::vector<std::string> expected = c.log;
			if(through)
				expected.push_back("under");
			EXPECT_EQ(listener->log, expected);
			value->setListener(nullptr, 0, false);
			shown->closeAndRelease();
			shown.reset();
		}
}

TEST_F(SwitchTest, EditBracketsSurroundTheClickOfABracketedValue)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	value->setEditBracketed(true);
	IPtr<SwitchTesting::SwitchEditLog> listener = owned(new SwitchTesting::SwitchEditLog);
	listener->attach(value);
	openWith(new USwitch(Rect(20, 20, 60, 40), value, nullptr, USwitchBase::kPush));
	click(30, 30, 30, 30);
	// A bracketed value commits at both ends of its bracket as well.
	EXPECT_EQ(listener->log, (std::vector<std::string>{"BeginEdit", "edit 0", "edit 1", "edit 0", "EndEdit", "edit 0"}));
	value->setListener(nullptr, 0, false);
}

TEST_F(SwitchTest, RepeatHeldForASecond)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	IPtr<SwitchTesting::SwitchEditLog> listener = owned(new SwitchTesting::SwitchEditLog);
	listener->attach(value);
	auto* control = new USwitch(Rect(20, 20, 60, 40), value, nullptr, USwitchBase::kRepeat);
	openWith(control);
	controller->setMouseButtons(1);
	clock.now = 0;
	clock.releaseAt = 1000;
	EXPECT_TRUE(control->onMouseDown(Point(5, 5)));
	clock.releaseAt = 0;
	// The press, once more than 650 ms have passed, then about every 50 ms until 1000.
	std::vector<std::string> expected(1 + 1 + 6, "edit 1");
	expected.push_back("edit 0");
	EXPECT_EQ(listener->log, expected);
	EXPECT_EQ(value->getValue(), 0);
	value->setListener(nullptr, 0, false);
}

TEST_F(SwitchTest, AWaitingSwitchEndsWhenItLeavesItsWindow)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	value->setEditBracketed(true);
	IPtr<SwitchTesting::SwitchEditLog> listener = owned(new SwitchTesting::SwitchEditLog);
	listener->attach(value);
	auto* control = new USwitch(Rect(20, 20, 60, 40), value, nullptr, USwitchBase::kRepeat);
	openWith(control);
	IPtr<UView> held(control);
	controller->setMouseButtons(1);
	// The switch leaves its window while the button is still down: the wait ends and the edit
	// closes.
	controller->postJob([&] {
		shown->removeView(control);
		control->release();
	});
	EXPECT_TRUE(control->onMouseDown(Point(5, 5)));
	EXPECT_EQ(listener->log, (std::vector<std::string>{"BeginEdit", "edit 0", "edit 1", "edit 0", "EndEdit", "edit 0"}));
	EXPECT_FALSE(value->isEditing());
	controller->setMouseButtons(0);
	value->setListener(nullptr, 0, false);
}

TEST_F(SwitchTest, KeyboardHitPulsesAndAnswersOnlyForEnabledValues)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	IPtr<SwitchTesting::SwitchEditLog> listener = owned(new SwitchTesting::SwitchEditLog);
	listener->attach(value);
	IPtr<USwitch> control = owned(new USwitch(Rect(0, 0, 20, 20), value, nullptr, USwitchBase::kPush));
	EXPECT_EQ(control->getFocusActions(), (Structures::UInt32List{3}));
	EXPECT_EQ(control->handleFocusAction(3), ResultOk);
	EXPECT_EQ(listener->log, (std::vector<std::string>{"edit 1", "edit 0"}));
	EXPECT_EQ(control->handleFocusAction(5), ResultFalse);

	control->setStyle(USwitchBase::kButton);
	listener->log.clear();
	EXPECT_EQ(control->handleFocusAction(3), ResultOk);
	EXPECT_EQ(listener->log, (std::vector<std::string>{"edit 1"})) << "the return to the minimum is silent";
	EXPECT_EQ(value->getValue(), 0);

	control->setStyle(USwitchBase::kMultiple);
	listener->log.clear();
	EXPECT_EQ(control->handleFocusAction(3), ResultOk);
	EXPECT_TRUE(listener->log.empty()) << "multiple does nothing on Hit";

	value->setEnabled(false);
	EXPECT_TRUE(control->getFocusActions().empty());
	EXPECT_EQ(control->handleFocusAction(3), ResultFalse);
	value->setListener(nullptr, 0, false);
}

TEST_F(SwitchTest, PostedMessagesKeepValueAndSwitch)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	IPtr<SwitchTesting::SwitchEditLog> listener = owned(new SwitchTesting::SwitchEditLog);
	listener->attach(value);
	IPtr<USwitch> control = owned(new USwitch(Rect(0, 0, 20, 20), value, nullptr, USwitchBase::kPostMessage));
	EXPECT_TRUE(control->sendControlMessage());
	EXPECT_TRUE(listener->log.empty()) << "posted, not sent";
	// The switch and the value go before the message is delivered: it holds them.
	USwitch* raw = control.get();
	control.reset();
	Testing::deliverDeferred();
	FMessenger::instance()->deliverMessages();
	EXPECT_EQ(listener->log, (std::vector<std::string>{"Control Mouse Down"}));
	EXPECT_EQ(listener->lastControl, raw);

	// Without a listener, or with a disabled value, nothing is sent.
	value->setListener(nullptr, 0, false);
	IPtr<USwitch> unheard = owned(new USwitch(Rect(0, 0, 20, 20), value, nullptr, USwitchBase::kNotify));
	EXPECT_FALSE(unheard->sendControlMessage());
}

TEST_F(SwitchTest, FireCommandResetsTheValueAndOffOnRemoveResetsSilently)
{
	// Earlier tests may leave no manager installed.
	CommandTesting::KeepInstalledCommandManager keepManager;
	setCommandManager(&GCommandManager::instance());
	CommandTesting::resetCommandManager();
	CommandTesting::Log commands;
	CommandTesting::LogHandler handler("h", commands, 1);
	GCommandManager::instance().addCommandHandler(&handler);
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	value->setImmediateUpdate(true);
	auto* control = new USwitch(Rect(20, 20, 60, 40), value, nullptr, USwitchBase::kOnOff | USwitchBase::kFireCommand);
	control->setString8("commandCategory", "Test");
	control->setString8("commandName", "Fire");
	openWith(control);
	click(30, 30, 30, 30);
	click(30, 30, 30, 30);
	EXPECT_EQ(value->getValue(), 0) << "a non-zero value fires and goes back to 0";
	EXPECT_EQ(commands, (CommandTesting::Log{"h: Test/Fire", "h: Test/Fire"})) << "once per click";
	GCommandManager::instance().removeCommandHandler(&handler);
	CommandTesting::resetCommandManager();

	IPtr<Binding::IntValue> kept = owned(new Binding::IntValue(0, 1));
	IPtr<SwitchTesting::SwitchEditLog> listener = owned(new SwitchTesting::SwitchEditLog);
	listener->attach(kept);
	kept->setValue(1);
	auto* removable = new USwitch(Rect(70, 20, 90, 40), kept, nullptr, USwitchBase::kOnOff | USwitchBase::kOffOnRemove);
	shown->addView(removable);
	shown->removeView(removable);
	removable->release();
	EXPECT_EQ(kept->getValue(), 0);
	EXPECT_TRUE(listener->log.empty()) << "no edit";
	kept->setListener(nullptr, 0, false);
}

TEST_F(SwitchTest, ShapedSwitchesTakeOnlyOpaquePixels)
{
	// A strip of two frames 20 × 10: transparent except column 10 of the first frame, which has
	// alpha 1.
	IPtr<UBitmap> strip = owned(UBitmap::create(20, 20, 1.0));
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(strip.get()));
		device->setBrush(GTK::Brush(GTK::Color(0x01000000u)));
		device->fillRect(Rect(10, 0, 11, 10));
	}
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	IPtr<USwitch> control = owned(new USwitch(Rect(0, 0, 0, 0), value, strip, USwitchBase::kPush | USwitchBase::kShaped));
	EXPECT_FALSE(control->hitTestBitmap(Point(3, 5)));
	EXPECT_TRUE(control->hitTestBitmap(Point(10, 5)));
	EXPECT_TRUE(control->hitTestBitmap(Point(30, 5))) << "outside the pixels";
	EXPECT_FALSE(control->onMouseDown(Point(3, 5)));
	EXPECT_FALSE(control->onMouseEnter(Point(3, 5)));
	EXPECT_TRUE(control->onMouseMoved(Point(10, 5)));
	EXPECT_FALSE(control->onMouseMoved(Point(11, 5)));
	// The pressed frame is transparent everywhere.
	control->setMarked(true);
	EXPECT_FALSE(control->hitTestBitmap(Point(10, 5)));

	// The optical client rect is the part of the client over pixels above the threshold; the
	// wheel is not taken.
	IPtr<FMessage> optical = owned(new FMessage("GetOpticalClientRect"));
	optical->setFloat("Threshold", 0.0);
	EXPECT_EQ(control->notify(optical), 1);
	ASSERT_NE(optical->getAttributes().getCmRect("OpticalClient"), nullptr);
	EXPECT_EQ(*optical->getAttributes().getCmRect("OpticalClient"), Rect(10, 0, 11, 10));
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	wheel->setInt("Axis", 1);
	wheel->setFloat("Distance", 1.0);
	EXPECT_EQ(control->notify(wheel), 0);
	EXPECT_EQ(value->getValue(), 0);
}

TEST_F(SwitchTest, FramesDrawAndAStripTooShortDrawsNothing)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	IPtr<UBitmap> strip = SwitchTesting::makeStrip(40, 20, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u});
	auto* control = new USwitch(Rect(20, 20, 0, 0), value, strip, USwitchBase::kOnOff);
	IPtr<Binding::IntValue> disabled = owned(new Binding::IntValue(0, 1));
	disabled->setEnabled(false);
	auto* dimmed = new USwitch(Rect(80, 20, 0, 0), disabled, strip, USwitchBase::kOnOff);
	// Eight frames asked of a strip of four rows.
	IPtr<Binding::IntValue> wide = owned(new Binding::IntValue(0, 7));
	auto* tooShort = new USwitch(Rect(140, 20, 180, 40), wide, SwitchTesting::makeStrip(40, 1, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u}), USwitchBase::kMultiple);
	openWith(control);
	shown->addView(dimmed);
	shown->addView(tooShort);
	controller->flush();
	savePicture(platform, "switch-frames.png");
	EXPECT_EQ(control->getFrameRect(), Rect(20, 20, 60, 40));
	EXPECT_EQ(platform->pixelAt(30, 30), 0xFFFF0000u);
	value->setValue(1);
	Testing::deliverDeferred();
	controller->flush();
	EXPECT_EQ(platform->pixelAt(30, 30), 0xFF0000FFu);
	// The disabled look is the strip desaturated at half alpha over the window.
	const uint32 grey = platform->pixelAt(90, 30);
	EXPECT_NE(grey, 0xFFFF0000u);
	EXPECT_TRUE(dimmed->hasDesaturatedBitmap());
	EXPECT_EQ(tooShort->getFrameSize(), 0);
	EXPECT_NE(platform->pixelAt(150, 30), 0xFFFF0000u);
}

TEST_F(SwitchTest, BlendsFadeInAndOutWithTheirCurvesAndDurations)
{
	uint64 now = 1000;
	UAnimator::setClock([&] { return now; });
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	IPtr<UBitmap> strip = SwitchTesting::makeStrip(20, 10, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF000000u, 0xFF000000u, 0xFF000000u});
	auto* control = new USwitch(Rect(20, 20, 0, 0), value, strip, USwitchBase::kOnOff | USwitchBase::kRollover | USwitchBase::kBlend);
	openWith(control);

	// Entering: the quadratic curve through 192, over 200 ms.
	control->onMouseEnter(Point(5, 5));
	ControlAnimation::BlendData* data = control->getBlendData();
	ASSERT_NE(data, nullptr);
	EXPECT_EQ(data->lastFrameIndex, 2);
	EXPECT_TRUE(UAnimator::isAnimating(control));
	now += 100;
	UAnimator::instance()->tick();
	EXPECT_EQ(data->currentAlpha, 159);
	ASSERT_NE(data->composite, nullptr);
	controller->flush();
	savePicture(platform, "switch-blend.png");
	now += 100;
	UAnimator::instance()->tick();
	EXPECT_FALSE(UAnimator::isAnimating(control));
	EXPECT_EQ(data->composite, nullptr) << "the fade is over";
	controller->flush();
	EXPECT_EQ(platform->pixelAt(25, 25), 0xFF0000FFu) << "the mouse-over frame";

	// Leaving: the sigmoid over 400 ms.
	control->onMouseExit(Point(50, 50));
	now += 200;
	UAnimator::instance()->tick();
	EXPECT_EQ(data->currentAlpha, 127);
	EXPECT_TRUE(UAnimator::isAnimating(control));
	// A change of the value stops the fade and starts one from the frame recorded last.
	value->setValue(1);
	Testing::deliverDeferred();
	EXPECT_EQ(data->lastFrameIndex, 3);
	now += 100;
	UAnimator::instance()->tick();
	EXPECT_TRUE(UAnimator::isAnimating(control)) << "a new fade in, from its start";
	now += 100;
	UAnimator::instance()->tick();
	EXPECT_FALSE(UAnimator::isAnimating(control));

	// A copy starts without the original's fade.
	control->onMouseEnter(Point(5, 5));
	IPtr<USwitch> copy = owned(static_cast<USwitch*>(control->clone()));
	EXPECT_EQ(copy->getBlendData(), nullptr);
	EXPECT_EQ(copy->getBitmap(), control->getBitmap());
	EXPECT_EQ(copy->getValue(), value.get());
	// Removing a blending switch stops its fade.
	shown->removeView(control);
	EXPECT_FALSE(UAnimator::isAnimating(control));
	control->release();
}

TEST_F(SwitchTest, SizableStripsStretchWithFixedMargins)
{
	// Six frames (two states of normal, pressed and mouse over) 30 × 12: in each frame a red
	// left column of 10, a green middle and a blue right, with a black top row band of 3.
	IPtr<UBitmap> strip = owned(UBitmap::create(30, 72, 1.0));
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(strip.get()));
		for(int32 frame = 0; frame < 6; frame++)
		{
			const int32 top = frame * 12;
			device->setBrush(GTK::Brush(GTK::Color(0xFFFF0000u)));
			device->fillRect(Rect(0, top, 10, top + 12));
			device->setBrush(GTK::Brush(GTK::Color(0xFF00FF00u)));
			device->fillRect(Rect(10, top, 20, top + 12));
			device->setBrush(GTK::Brush(GTK::Color(0xFF0000FFu)));
			device->fillRect(Rect(20, top, 30, top + 12));
			device->setBrush(GTK::Brush(GTK::Color(0xFF000000u)));
			device->fillRect(Rect(0, top, 30, top + 3));
		}
	}
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	auto* control = new USwitch(Rect(20, 20, 110, 50), value, strip,
	                            USwitchBase::kOnOff | USwitchBase::kRollover | USwitchBase::kSizable);
	openWith(control);
	savePicture(platform, "switch-stretched.png");
	EXPECT_EQ(control->getFrameRect(), Rect(20, 20, 110, 50));
	EXPECT_EQ(control->getBitmap()->getWidth(), 90);
	EXPECT_EQ(control->getBitmap()->getHeight(), 180);
	EXPECT_NE(control->find("Bitmap"), nullptr) << "the unstretched strip is kept";
	IPtr<USwitch> copy = owned(static_cast<USwitch*>(control->clone()));
	EXPECT_EQ(copy->find("Bitmap"), nullptr) << "the original's strip stays with the original";
	EXPECT_EQ(copy->getBitmap(), control->getBitmap());
	// Margins of 10 at the sides; the middle is tiled; the top band keeps its 3 rows.
	EXPECT_EQ(platform->pixelAt(25, 30), 0xFFFF0000u);
	EXPECT_EQ(platform->pixelAt(65, 30), 0xFF00FF00u);
	EXPECT_EQ(platform->pixelAt(105, 30), 0xFF0000FFu);
	EXPECT_EQ(platform->pixelAt(65, 21), 0xFF000000u);
	EXPECT_EQ(platform->pixelAt(65, 24), 0xFF00FF00u);
	EXPECT_EQ(platform->pixelAt(65, 48), 0xFF00FF00u);

	// Opacity is clamped to 0..255 and shares the pixels.
	control->setOpacity(300);
	EXPECT_DOUBLE_EQ(control->getBitmap()->getAlpha(), 1.0);
	control->setOpacity(-5);
	EXPECT_DOUBLE_EQ(control->getBitmap()->getAlpha(), 0.0);
}

} // namespace SwitchTesting

} // namespace Quillmark::HeadlessTesting
