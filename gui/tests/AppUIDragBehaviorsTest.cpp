// The drag starter and the drag token over a value whose listener gives drag data: platform
// drags started from a press and ended by the scripted platform, the resetter that stands in for
// the release the drag swallows, the token's widget and text edit, cursors, tips and focus
// actions, and drags during which the behaviour or the control's window goes.

#include "ValueBehaviorTestSupport.h"

#include "base/CmString.h"
#include "base/values/IntValue.h"
#include "core/NoEventQueue.h"
#include "graphics/UCursor.h"
#include "gui/UpdateTimer.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UDragPack.h"
#include "gui/app/UStdDataPackage.h"
#include "gui/appui/controls/DragBehaviourBase.h"
#include "gui/appui/values/AuxValueProxy.h"

#include <functional>

namespace Quillmark::AppUI::Controls {
namespace DragBehaviorsTesting {

using namespace Behaviors;
using ControlTesting::ValueBehaviorTest;

// The value's listener: gives a package with one object, an empty one or none, while it offers
// a drag source at all.
class DragSourceListener : public CmObject, public IDragSource
{
public:
	SW_OBJECT_CLASS(DragSourceListener, CmObject)
	enum Data
	{
		kObject,
		kEmpty,
		kNone
	};
	CmObject* clone() const override { return nullptr; }
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IDragSource::iid && offers)
		{
			addRef();
			*obj = static_cast<IDragSource*>(this);
			return ResultOk;
		}
		return CmObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	IPtr<IDataPackage> createDragData(const DragSourceRequest& given) override
	{
		++requests;
		request = given;
		if(std::function<void()> once = std::move(duringRequest))
		{
			duringRequest = nullptr;
			once();
		}
		if(data == kNone)
			return {};
		IPtr<IDataPackage> package = owned(UDragPack::newDataPackage());
		if(data == kObject)
			package->addObject(owned(new CmString("dragged")));
		return package;
	}
	bool offers = true;
	Data data = kObject;
	int32 requests = 0;
	DragSourceRequest request;
	// Runs at the next request only.
	std::function<void()> duringRequest;
};

// The edits a trigger value gets.
class TriggerLog : public Binding::IntValue
{
public:
	TriggerLog() : IntValue(0, 1) {}
	void performEdit(int32 value) override
	{
		log.push_back("edit " + std::to_string(value));
		IntValue::performEdit(value);
	}
	std::vector<std::string> log;
};

// The control is 200 × 40 at (10, 10) of a 300 × 200 window at (100, 100).
class AppUIDragBehaviorsTest : public ValueBehaviorTest
{
protected:
	void SetUp() override
	{
		ValueBehaviorTest::SetUp();
		Model::registerDefaultEventQueue(*application, Model::getNoQueueWorker());
		UDragPack::installTracking(true);
	}
	void TearDown() override
	{
		closeWindow();
		behavior.reset();
		UDragPack::installTracking(false);
		application->registry().remove(Core::StringView(Model::IEventQueue::interfaceName));
		ValueBehaviorTest::TearDown();
	}
	template <class Made>
	UniControl* open(Binding::Value* value, const std::map<uint8, Rect>& parts = {})
	{
		value->setListener(static_cast<CmObject*>(source.get()), 0, false);
		value->setSendEditMessages(true);
		listenedValues.emplace_back(value);
		auto* made = new Made;
		behavior = Core::ReferencePtr<DragBehaviourBase>::adopt(made);
		return openControl(value, behavior, Rect(0, 0, 200, 40), parts);
	}
	// A press on the control and a drag off it, straight to the behaviour; the drag ends where
	// the pointer is when the script runs out.
	void pressAndDragOff()
	{
		press(50, 30);
		drag(*behavior, 240, 140);
	}
	static bool showsDragCursor()
	{
		UDesktop* desktop = UDesktop::getInstance();
		return desktop && desktop->getCursor() == UCursor::getNamedCursor("movehand");
	}

	IPtr<DragSourceListener> source = owned(new DragSourceListener);
	Core::ReferencePtr<DragBehaviourBase> behavior;
};

TEST_F(AppUIDragBehaviorsTest, TheStarterIsOnWhilePressedAndOffAfterThePlatformDrag)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	UniControl* control = open<DragStarter>(value);
	press(50, 30);
	EXPECT_EQ(value->getValue(), 1) << "on at the press";
	EXPECT_TRUE(control->getState() & kStatePressed);
	drag(*behavior, 240, 140);
	EXPECT_EQ(source->requests, 1);
	EXPECT_EQ(source->request.left, 110);
	EXPECT_EQ(source->request.top, 110);
	EXPECT_EQ(source->request.right, 310);
	EXPECT_EQ(source->request.bottom, 150);
	EXPECT_EQ(source->request.viewKey, control->getViewCore());
	EXPECT_EQ(source->request.tag, value->getTag());
	EXPECT_FALSE(controller->isDragging());
	EXPECT_EQ(value->getValue(), 0) << "off after the drag, without a release";
	EXPECT_FALSE(control->getState() & kStatePressed);
	EXPECT_EQ(behavior->getResetter(), nullptr) << "the resetter ran and went";
	mouse(Record::kUp, 250, 150, 0);
	press(50, 30);
	EXPECT_EQ(value->getValue(), 1) << "a new press works as before";
	mouse(Record::kUp, 50, 30, 0);
	EXPECT_EQ(value->getValue(), 0);
}

TEST_F(AppUIDragBehaviorsTest, WithoutDataTheStarterFollowsThePointer)
{
	struct Case
	{
		const char* what;
		bool offers;
		DragSourceListener::Data data;
		bool pressedOutside;
	};
	const Case cases[] = {
	    {"no drag source: released outside, pressed back inside", false, DragSourceListener::kObject, false},
	    {"no data: the drag source takes the event", true, DragSourceListener::kNone, true},
	    {"an empty package: the same", true, DragSourceListener::kEmpty, true},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
		UniControl* control = open<DragStarter>(value);
		source->offers = c.offers;
		source->data = c.data;
		pressAndDragOff();
		EXPECT_EQ(bool(control->getState() & kStatePressed), c.pressedOutside);
		EXPECT_EQ(behavior->getResetter(), nullptr) << "no drag, no resetter";
		drag(*behavior, 40, 20);
		EXPECT_TRUE(control->getState() & kStatePressed);
		mouse(Record::kUp, 50, 30, 0);
		closeWindow();
		source->offers = true;
	}

	// A listener that offers no drag source from the start disables the value.
	source->offers = false;
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	open<DragStarter>(value);
	EXPECT_FALSE(value->isEnabled());
}

// A drag that starts while the resetter of an earlier one is still held registers nothing new;
// the one resetter resets once.
TEST_F(AppUIDragBehaviorsTest, ASecondDragKeepsTheHeldResetter)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	open<DragStarter>(value);
	ResetterImpl* first = nullptr;
	ResetterImpl* second = nullptr;
	source->duringRequest = [&] {
		controller->postJob([&] {
			first = behavior->getResetter();
			// The platform refuses a drag while one runs.
			UI::MouseEvent again = at(250, 150);
			behavior->startDrag(again);
			second = behavior->getResetter();
		});
	};
	pressAndDragOff();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(second, first);
	EXPECT_EQ(source->requests, 2);
	EXPECT_EQ(behavior->getResetter(), nullptr);
	EXPECT_EQ(value->getValue(), 0);
}

// The behaviour goes while its resetter is registered; a later drag's end must not call it.
TEST_F(AppUIDragBehaviorsTest, ABehaviourDestroyedWithItsResetterRegistered)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	UniControl* control = open<DragStarter>(value);
	auto* other = new UView(Rect(250, 150, 290, 190), nullptr);
	controlWindow->addView(other);
	IPtr<ResetterImpl> resetter;
	controller->postJob([&] {
		// The platform refuses this drag while the other one runs: the resetter stays registered.
		UI::MouseEvent event = at(250, 150);
		behavior->startDrag(event);
		resetter = behavior->getResetter();
		behavior.reset();
		IPtr<UView> taken = owned<UView>(control);
		controlWindow->removeView(control);
	});
	controller->setMousePosition({360, 260});
	UDragPack pack(owned(new CmString("other")), other, 0);
	pack.startDrag();
	ASSERT_NE(resetter, nullptr);
	EXPECT_FALSE(resetter->hasAction()) << "dropped with the behaviour: emptied and out of the list";
}

// The drag moves on to another window, which resets the control, and the control's window
// closes before the drag ends: nothing touches the control after the drag.
TEST_F(AppUIDragBehaviorsTest, TheControlsWindowClosesDuringItsDrag)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	open<DragStarter>(value);
	IPtr<UWindow> elsewhere = owned(new UWindow(Rect(500, 100, 700, 300), 0, u"elsewhere"));
	elsewhere->open();
	int32 atTheClose = -1;
	source->duringRequest = [&] {
		controller->postMouse(platform, Record::kMove, 150, 100, 1);
		controller->postMouse(platformOf(*elsewhere), Record::kMove, 50, 50, 1);
		IPtr<UWindow> window = controlWindow;
		controlWindow.reset();
		controller->postJob([&, window] {
			atTheClose = value->getValue();
			behavior.reset();
			window->closeAndRelease();
		});
	};
	pressAndDragOff();
	EXPECT_FALSE(controller->isDragging());
	EXPECT_EQ(atTheClose, 0) << "reset when the drag left its window";
	EXPECT_EQ(value->getValue(), 0);
	elsewhere->closeAndRelease();
}

TEST_F(AppUIDragBehaviorsTest, TheTokensWidgetFiresItsTriggerAndTheTextEditsOnADoubleClick)
{
	IPtr<Binding::IntValue> main = owned(new Binding::IntValue(0, 10));
	IPtr<TriggerLog> trigger = owned(new TriggerLog);
	IPtr<Values::AuxValueProxy> proxy =
	    Values::createAuxValueProxy(Values::AuxValueSpec(main), Values::AuxValueSpec(trigger, "remove"));
	// The value text left, the remove widget right.
	open<DragToken>(proxy, {{4, Rect(0, 0, 150, 40)}, {6, Rect(180, 0, 200, 40)}});
	auto editors = [&] { return controlWindow->findViewsOfClass("UPlugView", true).size(); };
	auto release = [&](double x, uint8 clicks) {
		UI::MouseEvent event = at(x, 20, 0);
		event.clickCount = clicks;
		behavior->mouseUp(event);
		return event.consumed != 0;
	};
	EXPECT_FALSE(release(50, 1));
	EXPECT_EQ(editors(), 0u) << "a single click does nothing";
	EXPECT_TRUE(release(190, 1));
	EXPECT_EQ(trigger->log, (std::vector<std::string>{"edit 1"})) << "pulsed";
	EXPECT_EQ(trigger->getValue(), 0);
	drag(*behavior, 190, 20);
	drag(*behavior, 195, 30);
	EXPECT_EQ(source->requests, 0) << "the widget never drags";
	drag(*behavior, 50, 20);
	EXPECT_EQ(source->requests, 1) << "the rest does";

	String tip;
	EXPECT_FALSE(behavior->getTooltip(tip, Point(50, 20)));
	ASSERT_TRUE(behavior->getTooltip(tip, Point(190, 20)));
	EXPECT_EQ(std::u16string(tip.text16()), u"Remove");

	EXPECT_EQ(behavior->getFocusActions(), (Structures::UInt32List{3, 4}));
	EXPECT_EQ(behavior->performFocusAction(3, 0), 0);
	EXPECT_EQ(behavior->performFocusAction(5, 0), 1);
	EXPECT_FALSE(release(50, 2));
	EXPECT_EQ(editors(), 1u) << "a double click edits";
	EXPECT_EQ(behavior->getFocusActions(), Structures::UInt32List{}) << "none while editing";
	behavior->focusLost(0);
	EXPECT_EQ(editors(), 0u);
	EXPECT_EQ(behavior->getFocusActions(), (Structures::UInt32List{3, 4})) << "at rest again";
	EXPECT_EQ(behavior->performFocusAction(4, 0), 0);
	EXPECT_EQ(editors(), 1u) << "action 4 edits";
	behavior->focusLost(0);
	closeWindow();

	// Without an aux value the widget does nothing.
	IPtr<Binding::IntValue> plain = owned(new Binding::IntValue(0, 10));
	open<DragToken>(plain, {{6, Rect(180, 0, 200, 40)}});
	EXPECT_FALSE(release(190, 1));
	EXPECT_EQ(behavior->getFocusActions(), Structures::UInt32List{});
	EXPECT_EQ(behavior->performFocusAction(3, 0), 1);
}

TEST_F(AppUIDragBehaviorsTest, TheDragCursorShowsOverTheStartersGadgetAndAllButTheTokensWidget)
{
	struct Case
	{
		const char* what;
		bool token;
		double x;
		bool dragCursor;
	};
	const Case cases[] = {
	    {"starter, gadget", false, 50, true},
	    {"starter, beside the gadget", false, 150, false},
	    {"token, value text", true, 50, true},
	    {"token, widget", true, 190, false},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
		if(c.token)
			open<DragToken>(value, {{4, Rect(0, 0, 170, 40)}, {6, Rect(180, 0, 200, 40)}});
		else
			open<DragStarter>(value, {{5, Rect(0, 0, 100, 40)}});
		if(UDesktop* desktop = UDesktop::getInstance())
			desktop->setViewCursor(nullptr, nullptr);
		// From beside the control onto the point, so that the hover part changes.
		UI::MouseEvent away = at(-5, -5, 0);
		behavior->mouseMoved(away);
		UI::MouseEvent onto = at(c.x, 20, 0);
		behavior->mouseMoved(onto);
		EXPECT_EQ(showsDragCursor(), c.dragCursor);
		closeWindow();
	}
}

} // namespace DragBehaviorsTesting
} // namespace Quillmark::AppUI::Controls
