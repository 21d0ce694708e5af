// Custom controls handing their presses to application code: the message a receiver is offered,
// which receiver is asked, "Control Mouse Down" to the value's listener and to the controller
// that the custom data names, the template popup opened from the event queue (one per
// controller), the popup anchor, and the build listeners; with the fixtures where a receiver,
// a window or a listener goes away mid-call.

#include "ControlWindowTestSupport.h"
#include "GadgetLayout.h"
#include "OverlayTestSupport.h"
#include "gui/tests/WindowTestSupport.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/controls/BuildListeners.h"
#include "gui/appui/controls/ControlMessages.h"
#include "gui/appui/controls/CustomBehavior.h"
#include "gui/appui/controls/EmptyBehavior.h"
#include "gui/appui/controls/MessageImpl.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IReceiver.h"
#include "gui/appui/core/Params.h"
#include "gui/appui/popups/PopupAnchor.h"
#include "gui/menus/UMenu.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UPopupWindow.h"
#include "gui/window/UWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Controls {
namespace ControlMessagesTesting {

using ControlTesting::GadgetLayout;
using ControlTesting::PartRenderer;
using Log = std::vector<std::string>;

// A value listener and controller that may also be the control's receiver; it logs every
// "Control Mouse Down" with its custom data.
class ReceivingController : public WindowTesting::RecordingController, public Receiver
{
public:
	ReceivingController()
	{
		onMessage = [this](FMessage* message) {
			if(!message->nameEquals("Control Mouse Down"))
				return;
			const char8* data = message->getString8("CustomDataID");
			mouseDowns.push_back(data ? data : "-");
			lastMessage = IPtr<FMessage>(message);
		};
	}
	~ReceivingController() override { destroyed()++; }

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IReceiver::iid && receives)
		{
			addRef();
			*obj = static_cast<IReceiver*>(this);
			return ResultOk;
		}
		return RecordingController::queryInterface(iid, obj);
	}
	uint32 addRef() override { return RecordingController::addRef(); }
	uint32 release() override { return RecordingController::release(); }

	int32 controlPressed(const IMessage& message) override
	{
		++presses;
		if(onPressed)
			onPressed(message);
		return pressAnswer;
	}
	int32 contextMenu(const IMessage&, UMenu* menu) override
	{
		lastMenu = menu;
		return menuAnswer;
	}

	static int32& destroyed()
	{
		static int32 count = 0;
		return count;
	}

	bool receives = true;
	int32 pressAnswer = 0;
	int32 menuAnswer = 0;
	int32 presses = 0;
	UMenu* lastMenu = nullptr;
	Log mouseDowns;
	IPtr<FMessage> lastMessage;
	std::function<void(const IMessage&)> onPressed;
};

FUnknown* unknownOf(CmObject* object)
{
	return object;
}

class ControlMessagesTest : public HeadlessTesting::ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		application->registry().set(Core::makeBorrowedRecord<Model::IEventQueue>(&queue));
		ASSERT_TRUE(wizard.parseDescription("<skin><templates>"
		                                    "<template name='Picker' size='0,0,120,80'/>"
		                                    "</templates></skin>"));
		current = std::make_unique<UIWizard::AlternateWizard>(&wizard);
		listener = owned(new ReceivingController);
	}
	void TearDown() override
	{
		UDesktop* desktop = UDesktop::getInstance();
		for(const IPtr<UWindow>& popup : desktop ? desktop->getWindowsByClass("UPopupWindow") : UDesktop::WindowList())
			popup->closeAndRelease();
		queue.jobs.clear();
		application->registry().remove(Model::IEventQueue::interfaceName);
		current.reset();
		ControlWindowTest::TearDown();
	}

	// A 100 × 40 control at (10, 10) of its window with the empty behaviour (or the given one),
	// its gadget 80 × 20 at (10, 10), bound to a value (default 0) with tag 7 whose listener is
	// the test's controller.
	UniControl* makeControl(const char8* customData, Behaviors::BehaviorCommon* behavior = nullptr)
	{
		value = owned(new Binding::IntDefValue(0, 10, 0));
		value->setListener(unknownOf(listener), 7, false);
		auto* control = new UniControl(value);
		control->setRect(Rect(10, 10, 110, 50), true);
		control->createDefaults();
		control->setLayout(Core::ReferencePtr<GadgetLayout>::adopt(new GadgetLayout));
		control->addRenderer(Core::ReferencePtr<PartRenderer>::adopt(new PartRenderer(Renderers::kGadgetPart)));
		control->addRenderer(Core::ReferencePtr<PartRenderer>::adopt(new PartRenderer(Renderers::kValuePart)));
		control->setPartRect(Renderers::kGadgetPart, Rect(10, 10, 90, 30));
		if(behavior)
			control->setBehavior(behavior);
		else
			control->setBehavior(Core::ReferencePtr<Behaviors::EmptyBehavior>::adopt(new Behaviors::EmptyBehavior));
		if(customData)
			control->setCustomParams(Core::ReferencePtr<Custom::Params>::adopt(new Custom::Params(customData)));
		control->setStateDirect(kStateBuilding, false);
		return control;
	}
	UniControl* openControl(const char8* customData, Behaviors::BehaviorCommon* behavior = nullptr)
	{
		return openInWindow(makeControl(customData, behavior), 200, 100);
	}
	UniControl* openCustomControl(const char8* customData)
	{
		return openControl(customData, Core::ReferencePtr<Behaviors::CustomBehavior>::adopt(new Behaviors::CustomBehavior));
	}
	int32 popupsOf(IController* controller)
	{
		PopupTemplateWindowForControllerFilter filter(controller);
		return int32(UDesktop::getInstance()->getWindows(filter).size());
	}

	Overlays::Testing::HeldEventQueue queue;
	UIWizard wizard;
	std::unique_ptr<UIWizard::AlternateWizard> current;
	IPtr<ReceivingController> listener;
	IPtr<Binding::IntDefValue> value;
};

TEST_F(ControlMessagesTest, TheMessageDescribesTheControl)
{
	UniControl* control = openControl("alpha|beta");
	Point screen(0, 0);
	control->localToScreen(screen);
	bool asked = false;
	listener->onPressed = [&](const IMessage& message) {
		asked = true;
		EXPECT_TRUE(message.hasControl());
		EXPECT_EQ(message.getId(), "alpha");
		IPtr<Binding::Value> bound = owned(message.getValue());
		EXPECT_EQ(bound.get(), value.get());
		EXPECT_EQ(message.getControl(), control);
		EXPECT_EQ(message.getWindow(), controlWindow.get());
		EXPECT_EQ(message.getWindowRect(), Rect(10, 10, 110, 50));
		EXPECT_EQ(message.getScreenRect(), Rect(screen.x, screen.y, screen.x + 100, screen.y + 40));
		Rect part;
		EXPECT_TRUE(message.getPartWindowRect(Renderers::kGadgetPart, part));
		EXPECT_EQ(part, Rect(20, 20, 100, 40));
		EXPECT_TRUE(message.getPartScreenRect(Renderers::kGadgetPart, part));
		EXPECT_EQ(part, Rect(screen.x + 10, screen.y + 10, screen.x + 90, screen.y + 30));
		EXPECT_FALSE(message.getPartScreenRect(Renderers::kValuePart, part)) << "an empty part";
		Core::ReferencePtr<IParams> params = Core::ReferencePtr<IParams>::adopt(message.getParams());
		EXPECT_EQ(params.get(), control->getCustomParams());
		EXPECT_TRUE(message.isParam(1, "beta"));
		EXPECT_FALSE(message.isParam(1, "bet"));
		EXPECT_FALSE(message.isParam(2, ""));
	};
	EXPECT_EQ(offerPress(*control), 0);
	EXPECT_TRUE(asked);

	// A control that is in no window: no window and no rectangles.
	IPtr<UniControl> loose = owned(makeControl(nullptr));
	MessageImpl message(*loose);
	EXPECT_EQ(message.getId(), "UnknownID");
	EXPECT_FALSE(message.isParam(0, "UnknownID"));
	EXPECT_EQ(message.getWindow(), nullptr);
	EXPECT_EQ(message.getScreenRect(), Rect());
	EXPECT_EQ(message.getWindowRect(), Rect());
}

// The listener is asked first, then the value; a control without params offers nothing.
TEST_F(ControlMessagesTest, WhichReceiverIsOffered)
{
	struct ValueReceiver : Binding::IntValue, Receiver
	{
		ValueReceiver() : Binding::IntValue(0, 1) {}
		tresult queryInterface(const FUID& iid, void** obj) override
		{
			if(iid == IReceiver::iid)
			{
				addRef();
				*obj = static_cast<IReceiver*>(this);
				return ResultOk;
			}
			return Binding::IntValue::queryInterface(iid, obj);
		}
		uint32 addRef() override { return Binding::IntValue::addRef(); }
		uint32 release() override { return Binding::IntValue::release(); }
		int32 controlPressed(const IMessage&) override { return 2; }
	};
	struct Case
	{
		const char8* data;
		bool listenerReceives;
		bool valueReceives;
		int32 offered;
	};
	for(const Case& c : {Case{"id", true, true, 5}, Case{"id", false, true, 2}, Case{"id", false, false, 0},
	                     Case{nullptr, true, true, -1}})
	{
		SCOPED_TRACE(c.offered);
		IPtr<UniControl> control = owned(makeControl(c.data));
		listener->receives = c.listenerReceives;
		listener->pressAnswer = 5;
		if(c.valueReceives)
		{
			IPtr<ValueReceiver> receiving = owned(new ValueReceiver);
			receiving->setListener(unknownOf(listener), 0, false);
			control->setValue(receiving);
		}
		EXPECT_EQ(offerPress(*control), c.offered);
	}
	// The default receiver takes nothing.
	IPtr<UniControl> control = owned(makeControl("id"));
	struct Plain : Receiver
	{
		tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
		uint32 addRef() override { return 1; }
		uint32 release() override { return 1; }
	} plain;
	MessageImpl message(*control);
	EXPECT_EQ(plain.controlPressed(message), 0);
	EXPECT_EQ(plain.contextMenu(message, nullptr), 0);
}

TEST_F(ControlMessagesTest, OptionOnlyPressesGoToTheReceiverOnlyWithOptionAlone)
{
	UniControl* control = openControl("id");
	listener->pressAnswer = 1;
	struct Case
	{
		int16 modifiers;
		bool optionOnly;
		bool handled;
	};
	for(const Case& c : {Case{2, true, true}, Case{0, true, false}, Case{3, true, false}, Case{0, false, true}})
	{
		SCOPED_TRACE(c.modifiers);
		UController::instance().setModifiers(c.modifiers);
		EXPECT_EQ(pressHandledByReceiver(*control, c.optionOnly), c.handled);
	}
	listener->receives = false;
	EXPECT_FALSE(pressHandledByReceiver(*control, false));
}

TEST_F(ControlMessagesTest, TheContextMenuGoesToTheReceiver)
{
	UniControl* control = openControl("id");
	UMenu menu;
	IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
	message->setObject("Menu", &menu, 0);
	listener->menuAnswer = 1;
	EXPECT_EQ(control->notify(message), 1);
	EXPECT_EQ(listener->lastMenu, &menu);
	listener->receives = false;
	EXPECT_EQ(offerContextMenu(*control, &menu), 0);
}

// The receiver lets go of its last reference while it handles the press, and closes the
// window: the offer holds it to the end, and the message reads the views that went as null.
TEST_F(ControlMessagesTest, AReceiverThatGoesAwayWhilePressed)
{
	IPtr<UniControl> control(openControl("id"));
	auto* dying = new ReceivingController;
	value->setListener(unknownOf(dying), 0, true);
	dying->pressAnswer = 1;
	const int32 before = ReceivingController::destroyed();
	int32 destroyedDuringCall = -1;
	dying->onPressed = [&](const IMessage& message) {
		value->setListener(nullptr, 0, false);
		closeWindow();
		destroyedDuringCall = ReceivingController::destroyed() - before;
		EXPECT_EQ(message.getControl(), nullptr);
		EXPECT_EQ(message.getWindow(), nullptr);
	};
	EXPECT_EQ(offerPress(*control), 1);
	EXPECT_EQ(destroyedDuringCall, 0);
	EXPECT_EQ(ReceivingController::destroyed() - before, 1);
}

// The same for the listener that "Control Mouse Down" goes to.
TEST_F(ControlMessagesTest, ATargetThatGoesAwayWhileNotified)
{
	IPtr<UniControl> control(openControl(nullptr));
	auto* dying = new ReceivingController;
	dying->receives = false;
	dying->answers["Control Mouse Down"] = 1;
	value->setListener(unknownOf(dying), 0, true);
	const int32 before = ReceivingController::destroyed();
	int32 destroyedDuringCall = -1;
	dying->onMessage = [&](FMessage*) {
		value->setListener(nullptr, 0, false);
		closeWindow();
		destroyedDuringCall = ReceivingController::destroyed() - before;
	};
	EXPECT_TRUE(sendControlCustomActionDEPRECATED(*control));
	EXPECT_EQ(destroyedDuringCall, 0);
	EXPECT_EQ(ReceivingController::destroyed() - before, 1);
}

// A press on a custom control with the empty behaviour goes to the receiver; a Command-click
// still resets the value first.
TEST_F(ControlMessagesTest, TheEmptyBehaviourOffersPressesToTheReceiver)
{
	openControl("id");
	value->setValue(4);
	listener->pressAnswer = 1;
	press(40, 30);
	EXPECT_EQ(listener->presses, 1);
	EXPECT_EQ(value->getValue(), 4);
	press(40, 30, 1, 4);
	EXPECT_EQ(listener->presses, 1);
	EXPECT_EQ(value->getValue(), 0) << "Command-click reset";
}

TEST_F(ControlMessagesTest, ControlMouseDownCarriesTagValueAndControl)
{
	UniControl* control = openControl(nullptr);
	listener->answers["Control Mouse Down"] = 1;
	EXPECT_TRUE(sendControlCustomActionDEPRECATED(*control));
	ASSERT_EQ(listener->mouseDowns, (Log{"-"}));
	FMessage& sent = *listener->lastMessage;
	EXPECT_EQ(sent.getInt("Tag"), 7);
	EXPECT_EQ(sent.getObject("Value"), static_cast<CmObject*>(value.get()));
	EXPECT_EQ(sent.getObject("Control"), static_cast<CmObject*>(control));
	EXPECT_EQ(sent.getAttributes().count(), 3);

	EXPECT_FALSE(sendControlMouseDown(control, nullptr, "CustomDataID", "x"));
	listener->answers["Control Mouse Down"] = 0;
	EXPECT_FALSE(sendControlCustomActionDEPRECATED(*control));
}

// A receiver that takes the press leaves the classic path silent.
TEST_F(ControlMessagesTest, AHandlingReceiverSendsNoControlMouseDown)
{
	UniControl* control = openControl("panel/Picker");
	listener->pressAnswer = 1;
	EXPECT_TRUE(sendControlCustomActionDEPRECATED(*control));
	EXPECT_TRUE(listener->mouseDowns.empty());
	EXPECT_TRUE(queue.jobs.empty());
}

// "panel/Picker": the listener hears the whole text, the controller registered as "panel" the
// name alone, and the template of that name opens below the gadget once the queue runs; a
// second press while it is open opens no second popup.
TEST_F(ControlMessagesTest, CustomDataNamesAControllerAndItsTemplatePopup)
{
	UniControl* control = openControl("panel/Picker");
	IPtr<ReceivingController> panel = owned(new ReceivingController);
	panel->receives = false;
	listener->receives = false;
	listener->setObject(static_cast<IController*>(panel.get()), "panel", true);

	EXPECT_TRUE(sendControlCustomActionDEPRECATED(*control));
	EXPECT_EQ(listener->mouseDowns, (Log{"panel/Picker"}));
	EXPECT_EQ(panel->mouseDowns, (Log{"Picker"}));
	EXPECT_EQ(popupsOf(panel), 0) << "opened only after the current event";
	ASSERT_EQ(queue.jobs.size(), 1u);
	queue.runAll();
	ASSERT_EQ(popupsOf(panel), 1);
	PopupTemplateWindowForControllerFilter filter(panel);
	UWindow* popup = UDesktop::getInstance()->findWindow(filter);
	Point origin(0, 0);
	control->localToScreen(origin);
	EXPECT_EQ(popup->getFrameRect(), Rect(origin.x + 10, origin.y + 30, origin.x + 130, origin.y + 110));
	EXPECT_TRUE(popup->hasStyle(UWindow::kStyleCloseOnEscape));

	EXPECT_TRUE(sendControlCustomActionDEPRECATED(*control));
	queue.runAll();
	EXPECT_EQ(popupsOf(panel), 1);

	// Without a registered prefix the whole text names the template, which does not exist.
	listener->setObject(nullptr, "panel", true);
	EXPECT_FALSE(sendControlCustomActionDEPRECATED(*control));
	EXPECT_EQ(listener->mouseDowns.back(), "panel/Picker");
}

TEST_F(ControlMessagesTest, AControllerThatMakesTheViewEndsTheAction)
{
	struct Making : ReceivingController
	{
		UView* createView(FViewNode* node, UIDescription*) override
		{
			asked = node->getName();
			return new UView(Rect(0, 0, 10, 10), u"made");
		}
		std::string asked;
	};
	UniControl* control = openControl("Picker");
	IPtr<Making> making = owned(new Making);
	making->receives = false;
	value->setListener(unknownOf(making), 0, false);
	EXPECT_TRUE(sendControlCustomActionDEPRECATED(*control));
	EXPECT_EQ(making->asked, "Picker");
	EXPECT_EQ(making->mouseDowns, (Log{"Picker"})) << "only the listener's message";
	EXPECT_TRUE(queue.jobs.empty());
}

// Without a listener the window's focus controller, else its controller, is asked.
TEST_F(ControlMessagesTest, TheWindowsControllersStandInForAMissingListener)
{
	UniControl* control = openControl("Picker");
	value->setListener(nullptr, 0, false);
	EXPECT_FALSE(sendControlCustomActionDEPRECATED(*control)) << "no controller at all";
	IPtr<ReceivingController> windowController = owned(new ReceivingController);
	IPtr<ReceivingController> focusController = owned(new ReceivingController);
	controlWindow->setController(windowController);
	EXPECT_TRUE(sendControlCustomActionDEPRECATED(*control));
	EXPECT_EQ(windowController->mouseDowns, (Log{"Picker"}));
	controlWindow->setFocusController(focusController);
	focusController->answers["Control Mouse Down"] = 1;
	EXPECT_TRUE(sendControlCustomActionDEPRECATED(*control));
	EXPECT_EQ(focusController->mouseDowns, (Log{"Picker"}));
	EXPECT_EQ(windowController->mouseDowns.size(), 1u);
}

// The job holds the control and the built view; a control that left its window opens nothing.
TEST_F(ControlMessagesTest, AControlGoneBeforeItsPopupJobRunsOpensNothing)
{
	UniControl* control = openControl("Picker");
	EXPECT_TRUE(sendControlCustomActionDEPRECATED(*control));
	ASSERT_EQ(queue.jobs.size(), 1u);
	closeWindow();
	queue.runAll();
	EXPECT_TRUE(UDesktop::getInstance()->getWindowsByClass("UPopupWindow").empty());
}

TEST_F(ControlMessagesTest, ThePopupAnchorIsTheGadgetElseTheValueElseTheBounds)
{
	UniControl* control = openControl(nullptr);
	Point origin(0, 0);
	control->localToScreen(origin);
	struct Case
	{
		Rect gadget;
		Rect value;
		Rect expected;
	};
	for(const Case& c : {Case{Rect(10, 10, 90, 30), Rect(0, 30, 50, 40), Rect(10, 10, 90, 30)},
	                     Case{Rect(), Rect(0, 30, 50, 40), Rect(0, 30, 50, 40)}, Case{Rect(), Rect(), Rect(0, 0, 100, 40)}})
	{
		control->setPartRect(Renderers::kGadgetPart, c.gadget);
		control->setPartRect(Renderers::kValuePart, c.value);
		const Rect& e = c.expected;
		EXPECT_EQ(Popups::getPopupAnchor(*control), Rect(e.left + origin.x, e.top + origin.y, e.right + origin.x, e.bottom + origin.y));
	}
}

// A press alone runs nothing; its release runs the custom action once, after the release.
TEST_F(ControlMessagesTest, AClickOnACustomControlRunsItsActionOnceOnRelease)
{
	openCustomControl("Picker");
	listener->receives = false;
	listener->answers["Control Mouse Down"] = 1;
	press(40, 30);
	press(40, 30);
	EXPECT_TRUE(listener->mouseDowns.empty());
	mouse(Record::kUp, 40, 30, 0);
	EXPECT_EQ(listener->mouseDowns, (Log{"Picker"}));
	EXPECT_TRUE(queue.jobs.empty());
}

// Option alone offers the release to the receiver; what it takes runs no custom action, which
// itself offers the press once more before "Control Mouse Down".
TEST_F(ControlMessagesTest, AnOptionClickTheReceiverTakesRunsNoCustomAction)
{
	struct Case
	{
		int16 modifiers;
		bool receives;
		int32 answer;
		int32 presses;
		size_t mouseDowns;
	};
	for(const Case& c : {Case{2, true, 1, 1, 0}, Case{2, true, 0, 2, 1}, Case{2, false, 0, 0, 1}, Case{0, true, 1, 1, 0}})
	{
		SCOPED_TRACE(testing::Message() << c.modifiers << " " << c.receives << " " << c.answer);
		listener = owned(new ReceivingController);
		listener->receives = c.receives;
		listener->pressAnswer = c.answer;
		listener->answers["Control Mouse Down"] = 1;
		openCustomControl("Picker");
		press(40, 30, 1, c.modifiers);
		mouse(Record::kUp, 40, 30, 0, c.modifiers);
		EXPECT_EQ(listener->presses, c.presses);
		EXPECT_EQ(listener->mouseDowns.size(), c.mouseDowns);
		closeWindow();
	}
}

TEST_F(ControlMessagesTest, ACustomControlShowsNoHover)
{
	UniControl* control = openCustomControl("Picker");
	auto* behavior = static_cast<Behaviors::BehaviorCommon*>(control->getBehavior());
	UI::MouseEvent event;
	event.viewId = 1;
	event.position = {40, 20};
	behavior->mouseEntered(event);
	behavior->mouseMoved(event);
	EXPECT_FALSE(control->hasFlag(UView::kMouseInside));
	EXPECT_EQ(behavior->getHoverPart(), 0);
	behavior->mouseExited(event);
	EXPECT_FALSE(behavior->isCapturing());
	EXPECT_EQ(event.keepTracking, 0);
}

class RecordingBuildListener : public BuildListener
{
public:
	RecordingBuildListener(Log& log, const char* name) : log(log), name(name) {}
	void controlBuilt(IProduct*, const CreatorParams&) override
	{
		log.push_back(name);
		if(onBuilt)
			onBuilt();
	}
	std::function<void()> onBuilt;

private:
	Log& log;
	const char* name;
};

// Listed once each, told in order; one that removes itself and the next while it is told
// leaves the rest told and itself out of the next round.
TEST_F(ControlMessagesTest, BuildListenersHearOfEachBuiltControl)
{
	BuildListenersImpl listeners;
	Log log;
	RecordingBuildListener first(log, "first"), second(log, "second"), third(log, "third");
	listeners.addBuildListener(&first);
	listeners.addBuildListener(&second);
	listeners.addBuildListener(&first);
	listeners.addBuildListener(&third);
	EXPECT_EQ(listeners.count(), 3);
	FViewNode node;
	CreatorParams params(&node, nullptr);
	listeners.notifyControlBuilt(nullptr, params);
	EXPECT_EQ(log, (Log{"first", "second", "third"}));

	log.clear();
	first.onBuilt = [&] {
		listeners.removeBuildListener(&first);
		listeners.removeBuildListener(&second);
	};
	listeners.notifyControlBuilt(nullptr, params);
	EXPECT_EQ(log, (Log{"first", "third"}));
	log.clear();
	listeners.notifyControlBuilt(nullptr, params);
	EXPECT_EQ(log, (Log{"third"}));
	EXPECT_EQ(&getBuildListeners(), &getBuildListeners());
}

} // namespace ControlMessagesTesting
} // namespace Quillmark::AppUI::Controls
