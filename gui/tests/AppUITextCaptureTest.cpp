// In-place text capture over a unified control on the headless platform: the refusals of a
// start, what the field is given, how each way of closing commits or drops the text, secure
// fields, the value changed elsewhere, and the fixtures where the window, the value or the
// field's own key callback pull things away mid-capture.

#include "OverlayTestSupport.h"
#include "ValueBehaviorTestSupport.h"

#include "base/values/IntValue.h"
#include "base/UpdateHandler.h"
#include "core/NoEventQueue.h"
#include "base/values/StringValue.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommand.h"
#include "gui/menus/UKeyCode.h"
#include "gui/appui/textcapture/Agent.h"
#include "gui/appui/textcapture/ControlAdaptor.h"
#include "gui/skin/IController.h"
#include "gui/window/UWindow.h"
#include "platform/headless/HeadlessControls.h"
#include "ui/platform/IPlugView.h"

#include <string>
#include <vector>

namespace Quillmark::AppUI::Controls {
namespace TextCaptureTesting {

using namespace TextCapture;
using ControlTesting::ValueBehaviorTest;
using StandIn = UI::Platform::Headless::StandInTextField;

constexpr uint8 kReturn = 4;
constexpr uint8 kEscape = 6;
constexpr uint8 kEnter = 19;

// A view whose type asks for a secure field.
class UPasswordDisplay : public UView
{
public:
	SW_OBJECT_CLASS(UPasswordDisplay, UView)
	CmObject* clone() const override { return nullptr; }
};

// A window controller that publishes "ok".
class OkController : public FController
{
public:
	Binding::Value* getValue(const char8* name) override { return std::string(name) == "ok" ? ok.get() : nullptr; }
	IPtr<Binding::IntValue> ok = owned(new Binding::IntValue(0, 1));
};

// Tab is bound to the next focus, as in the application's key table.
class TabTable : public NoCommandManager
{
public:
	GKeyCommand* findKeyCommand(const UKeyCode& key) override
	{
		return key.virtualKey == UKeyCode::kTab && key.modifiers == 0 ? next.get() : nullptr;
	}
	IPtr<GKeyCommand> next = owned(new GKeyCommand("Focus", "Next", UKeyCode(0, UKeyCode::kTab, 0)));
};

class TextCaptureTest : public ValueBehaviorTest
{
protected:
	void SetUp() override
	{
		ValueBehaviorTest::SetUp();
		application->registry().set(Core::makeBorrowedRecord<Model::IEventQueue>(&queue));
	}
	void TearDown() override
	{
		if(agent->isActive())
			agent->finished(kCancel, kOtherMethod);
		agent.reset();
		queue.jobs.clear();
		application->registry().remove(Model::IEventQueue::interfaceName);
		ValueBehaviorTest::TearDown();
	}
	static void deliverChanges() { UpdateHandler::instance()->triggerDeferredUpdates(); }
	Params paramsFor(UView* view, Binding::Value* value, uint8 options = 0)
	{
		Params params;
		params.rect = Rect(10, 5, 110, 25);
		params.options = options;
		params.adaptor = Core::ReferencePtr<Adaptor>::adopt(new ControlAdaptor(view, value));
		return params;
	}
	StandIn& field()
	{
		void* object = nullptr;
		EXPECT_EQ(agent->getField()->queryInterface(UI::Platform::ITextEditField::iid, &object), ResultOk);
		auto* face = static_cast<UI::Platform::ITextEditField*>(object);
		face->release();
		return *static_cast<StandIn*>(face);
	}
	// A key as the platform delivers it: only the agent and the wrapper hold the field meanwhile.
	void key(char16 character, uint8 virtualKey = 0)
	{
		void* object = nullptr;
		ASSERT_EQ(agent->getField()->queryInterface(IPlugView::iid, &object), ResultOk);
		auto* plugView = static_cast<IPlugView*>(object);
		plugView->release();
		plugView->handleKeyDown(character, virtualKey, 0);
	}
	void type(const std::u16string& text)
	{
		for(char16 unit : text)
			key(unit);
	}
	// Replaces the whole text, as selecting all and typing does.
	void retype(const std::u16string& text)
	{
		field().setSelection(0, uint32(field().contents().size()));
		type(text);
	}
	size_t plugViews(UView* view) { return view->findViewsOfClass("UPlugView", true).size(); }

	Core::ReferencePtr<Agent> agent = Core::ReferencePtr<Agent>::adopt(new Agent);
	Overlays::Testing::HeldEventQueue queue;
};

TEST_F(TextCaptureTest, RefusedStartsLeaveNoFieldAndHoldNothing)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	UniControl* control = openControl(value, nullptr);
	auto* loose = new UniControl(value);
	IPtr<UniControl> outside = owned(loose);

	IPtr<Binding::IntValue> disabled = owned(new Binding::IntValue(0, 100));
	disabled->setFlags(Binding::Value::kEnabled, false);
	struct Case
	{
		const char* what;
		UView* view;
		Binding::Value* value;
		bool adaptor;
	};
	const Case cases[] = {
	    {"no adaptor", control, value, false},
	    {"a disabled value", control, disabled, true},
	    {"no value", control, nullptr, true},
	    {"a view without window", outside, value, true},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		Params params = paramsFor(c.view, c.value);
		if(!c.adaptor)
			params.adaptor.reset();
		EXPECT_FALSE(agent->start(params));
		EXPECT_FALSE(agent->isActive());
		EXPECT_EQ(plugViews(c.view), 0u);
		EXPECT_EQ(agent->getAdaptor(), nullptr) << "a refused start keeps no adaptor";
	}

	ASSERT_TRUE(agent->start(paramsFor(control, value)));
	Adaptor* running = agent->getAdaptor();
	Params second = paramsFor(control, value, Params::kAlwaysUpdate);
	EXPECT_FALSE(agent->start(second)) << "a capture runs already";
	EXPECT_EQ(agent->getAdaptor(), running);
	EXPECT_EQ(agent->getOptions(), Params::kAlwaysUpdate) << "the plain settings are copied";
	EXPECT_EQ(plugViews(control), 1u);
}

TEST_F(TextCaptureTest, TheFieldShowsTheValueInTheSkinsColoursOverTheEditRectangle)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	value->setValue(42);
	UniControl* control = openControl(value, nullptr);
	struct Case
	{
		uint32 alignment;
		uint32 fieldAlignment;
	};
	// The whole word is compared: 0x32 is not "right".
	for(const Case c : {Case{0, 1}, Case{2, 2}, Case{0x32, 0}, Case{48, 0}})
	{
		SCOPED_TRACE(c.alignment);
		Params params = paramsFor(control, value);
		params.alignment = c.alignment;
		params.offset = 7;
		ASSERT_TRUE(agent->start(params));
		EXPECT_EQ(field().contents(), u"42");
		EXPECT_EQ(field().selectionLength(), 2u) << "the whole text is selected";
		EXPECT_EQ(field().getAlignment(), c.fieldAlignment);
		EXPECT_EQ(field().getHorizontalOffset(), 7);
		EXPECT_EQ(field().getTextColor(), Agent::fieldTextColor());
		EXPECT_EQ(field().getBackgroundColor(), Agent::fieldFillColor());
		EXPECT_FALSE(field().isSecure());
		// The stand-in's optimal size only moves down: the field is inset by one pixel.
		EXPECT_EQ(agent->getEditView()->getFrameRect(), Rect(10, 6, 110, 24));
		EXPECT_TRUE(control->hasState(0x100));
		EXPECT_EQ(UDesktop::getInstance()->getEditControl(), control);
		agent->finished(kCancel, kOtherMethod);
		EXPECT_FALSE(control->hasState(0x100));
		EXPECT_EQ(UDesktop::getInstance()->getEditControl(), nullptr);
		EXPECT_EQ(plugViews(control), 0u);
	}
	EXPECT_NE(Agent::fieldTextColor(), 0u);
	EXPECT_NE(Agent::fieldTextColor(), Agent::fieldFillColor());
}

TEST_F(TextCaptureTest, PasswordsGetASecureField)
{
	IPtr<Binding::StringValue> value = owned(new Binding::StringValue(u"secret"));
	UniControl* control = openControl(value, nullptr);
	ASSERT_TRUE(agent->start(paramsFor(control, value, Params::kPassword)));
	EXPECT_TRUE(field().isSecure()) << "option \"password\"";
	agent->finished(kCancel, kOtherMethod);

	auto* display = new UPasswordDisplay;
	display->setRect(Rect(0, 0, 100, 20), false);
	control->addView(display);
	ASSERT_TRUE(agent->start(paramsFor(display, value)));
	EXPECT_TRUE(field().isSecure()) << "a view of type UPasswordDisplay";
}

TEST_F(TextCaptureTest, ClosingCommitsOrDropsTheText)
{
	enum Close
	{
		kByReturn,
		kByEnter,
		kByEscape,
		kByFocusLoss
	};
	struct Case
	{
		const char* what;
		uint8 options;
		std::u16string typed;
		Close close;
		int32 commits;
		int32 value;
	};
	const Case cases[] = {
	    {"Return with the text unchanged commits", 0, u"5", kByReturn, 1, 5},
	    {"Enter commits a new text", 0, u"7", kByEnter, 1, 7},
	    {"Escape drops the text", 0, u"9", kByEscape, 0, 5},
	    {"focus loss with the text unchanged commits nothing", 0, u"5", kByFocusLoss, 0, 5},
	    {"focus loss commits a changed text", 0, u"8", kByFocusLoss, 1, 8},
	    {"always-update commits an unchanged text", Params::kAlwaysUpdate, u"5", kByFocusLoss, 1, 5},
	    {"immediate update: Return adds no commit for the unchanged text", Params::kImmediateUpdate, u"6", kByReturn, 1, 6},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
		value->setValue(5);
		UniControl* control = openControl(value, nullptr);
		listenTo(value);
		ASSERT_TRUE(agent->start(paramsFor(control, value, c.options)));
		retype(c.typed);
		if(c.close == kByReturn)
			key(0, kReturn);
		else if(c.close == kByEnter)
			key(0, kEnter);
		else if(c.close == kByEscape)
			key(0, kEscape);
		else
			agent->finished(kOk, kOtherMethod);
		EXPECT_FALSE(agent->isActive());
		EXPECT_EQ(plugViews(control), 0u);
		EXPECT_EQ(recorder->count("BeginEdit"), c.commits);
		EXPECT_EQ(recorder->count("EndEdit"), c.commits);
		EXPECT_EQ(value->getValue(), c.value);
		recorder->log.clear();
		closeWindow();
	}
}

// Every keystroke commits; a value that shows something else than was typed rewrites the field,
// and a change of the value itself no longer does.
TEST_F(TextCaptureTest, ImmediateUpdateCommitsEveryKeystroke)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	UniControl* control = openControl(value, nullptr);
	ASSERT_TRUE(agent->start(paramsFor(control, value, Params::kImmediateUpdate)));
	retype(u"4");
	EXPECT_EQ(value->getValue(), 4);
	type(u"2");
	EXPECT_EQ(value->getValue(), 42);
	type(u"0");
	EXPECT_EQ(value->getValue(), 100) << "420 is beyond the range";
	EXPECT_EQ(field().contents(), u"100");
	value->setValue(3);
	deliverChanges();
	EXPECT_EQ(field().contents(), u"100");
}

TEST_F(TextCaptureTest, AValueChangedElsewhereShowsInTheField)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	UniControl* control = openControl(value, nullptr);
	ASSERT_TRUE(agent->start(paramsFor(control, value)));
	value->setValue(17);
	deliverChanges();
	EXPECT_EQ(field().contents(), u"17");
	agent->finished(kOk, kOtherMethod);
	EXPECT_EQ(value->getValue(), 17);
}

// Return presses the window's "ok" once the key is over, through the event queue.
TEST_F(TextCaptureTest, CloseWindowPressesOkAfterReturn)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	UniControl* control = openControl(value, nullptr);
	IPtr<OkController> windowController = owned(new OkController);
	controlWindow->setController(windowController);
	for(uint8 options : {uint8(0), uint8(Params::kCloseWindow)})
	{
		SCOPED_TRACE(int(options));
		ASSERT_TRUE(agent->start(paramsFor(control, value, options)));
		retype(u"3");
		key(0, kReturn);
		EXPECT_EQ(windowController->ok->getValue(), 0) << "not inside the key";
		queue.runAll();
		EXPECT_EQ(windowController->ok->getValue(), options ? 1 : 0);
	}
	controlWindow->setController(nullptr);
}

// The window goes from a posted job while the field is open: the capture still ends cleanly
// and its "ok" job finds no window.
TEST_F(TextCaptureTest, WindowClosedWhileTheFieldIsOpen)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	IPtr<UniControl> control(openControl(value, nullptr));
	ASSERT_TRUE(agent->start(paramsFor(control, value, Params::kCloseWindow)));
	retype(u"9");
	IPtr<UWindow> window = controlWindow;
	Model::JobPtr job = Model::makeJob([window] { window->closeAndRelease(); });
	Model::getEventQueue()->post(job);
	queue.runAll();
	controlWindow.reset();
	window.reset();
	controller->processAll();
	EXPECT_EQ(control->getWindow(), nullptr);
	agent->finished(kOk, kReturnKey);
	queue.runAll();
	EXPECT_EQ(value->getValue(), 9);
	EXPECT_FALSE(control->hasState(0x100));
}

// The control lets go of its value mid-capture: the capture edits the value it began on.
TEST_F(TextCaptureTest, ValueDroppedByTheControlDuringTheCapture)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	UniControl* control = openControl(value, nullptr);
	ASSERT_TRUE(agent->start(paramsFor(control, value)));
	IPtr<Binding::IntValue> other = owned(new Binding::IntValue(0, 10));
	control->setValue(other);
	value.reset();
	retype(u"12");
	key(0, kReturn);
	EXPECT_FALSE(agent->isActive());
	EXPECT_EQ(other->getValue(), 0);
}

// Tab in the field moves the focus to the next view, past the field that lies inside the
// control, and the capture stays open.
TEST_F(TextCaptureTest, TabMovesTheFocusOnPastTheField)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	UniControl* control = openControl(value, nullptr);
	control->getFocusable()->setFocusEnabled(true);
	auto* next = new UniControl(value);
	next->setRect(Rect(10, 100, 110, 130), true);
	next->getFocusable()->setFocusEnabled(true);
	controlWindow->addView(next);
	TabTable keys;
	setCommandManager(&keys);
	UDesktop* desktop = UDesktop::getInstance();
	desktop->setActiveWindow(controlWindow);
	desktop->setDesktopFocusView(control);
	ASSERT_TRUE(agent->start(paramsFor(control, value)));
	key(0, UKeyCode::kTab);
	EXPECT_EQ(desktop->getDesktopFocusView(), next);
	EXPECT_TRUE(agent->isActive()) << "a focus change alone ends no capture";
	setCommandManager(nullptr);
	desktop->releaseFocus();
	desktop->setActiveWindow(nullptr);
}

} // namespace TextCaptureTesting
} // namespace Quillmark::AppUI::Controls
