// The behaviours' value toast over the overlay provider: shown on entering and on capture for
// controls without a value text of their own, one at a time, kept while a capture runs outside,
// and taken away on leaving, on a release outside the active area, at the end of a value drag
// and when the control goes.

#include "GadgetLayout.h"
#include "OverlayTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/MouseValueDragStockStateBase.h"
#include "gui/appui/controls/UniControl.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::Controls {
namespace BehaviorToastTesting {

using namespace Behaviors;
using ControlTesting::GadgetLayout;
using ControlTesting::PartRenderer;

class DragNeutral : public CaptureStateBase
{
public:
	void mouseDown(Behavior& behavior, Event& event) override
	{
		behavior.changeState(Core::ReferencePtr<MouseValueDragBidirectionalStockState>::adopt(new MouseValueDragBidirectionalStockState),
		                     event);
	}
};

// A press starts a value drag; the toast is wanted unless told otherwise.
class ToastBehavior : public BehaviorCommon
{
public:
	bool isInteractive() override { return true; }
	bool wantsValueToast() override { return wants; }
	bool wantsMotionListener() override { return true; }
	void initState() override { setInitialState(Core::ReferencePtr<DragNeutral>::adopt(new DragNeutral)); }
	void resetState() override
	{
		UI::MouseEvent event = makeSyntheticEvent();
		changeState(Core::ReferencePtr<DragNeutral>::adopt(new DragNeutral), event);
	}
	bool wants = true;
};

class BehaviorToastTest : public Overlays::Testing::OverlayTest
{
protected:
	// A 100 × 40 control at (10, 10) of a 400 × 300 window, its gadget (the active area) 80 × 20
	// at (10, 10) and its toast to the south; held by a plain view that fills the window when
	// asked.
	UniControl* openControl(bool inContainer = false)
	{
		value = owned(new Binding::IntValue(0, 100));
		auto* control = new UniControl(value);
		control->setRect(Rect(10, 10, 110, 50), true);
		control->createDefaults();
		control->setLayout(Core::ReferencePtr<GadgetLayout>::adopt(new GadgetLayout));
		control->addRenderer(Core::ReferencePtr<PartRenderer>::adopt(new PartRenderer(Renderers::kGadgetPart)));
		control->addRenderer(Core::ReferencePtr<PartRenderer>::adopt(new PartRenderer(Renderers::kValuePart)));
		control->setPartRect(Renderers::kGadgetPart, Rect(10, 10, 90, 30));
		control->setToastPosition(6);
		behavior = Core::ReferencePtr<ToastBehavior>::adopt(new ToastBehavior);
		control->setBehavior(behavior);
		control->setStateDirect(kStateBuilding, false);
		if(!inContainer)
			return openInWindow(control, 400, 300);
		auto* container = new UView(Rect(0, 0, 400, 300), nullptr);
		container->addView(control);
		openInWindow(container, 400, 300);
		return control;
	}
	static UI::MouseEvent at(int32 x, int32 y, uint8 buttons = 0)
	{
		UI::MouseEvent event;
		event.viewId = 1;
		event.position = {double(x), double(y)};
		event.buttons = buttons;
		return event;
	}
	// The step of the control's one overlay; -1 when it has none.
	int32 toastStep(UniControl* control)
	{
		for(const IPtr<Overlays::Overlay>& open : Overlays::getProvider().snapshot())
			if(open->getTargetView() == control)
				return open->getStepKind();
		return -1;
	}

	IPtr<Binding::IntValue> value;
	Core::ReferencePtr<ToastBehavior> behavior;
};

TEST_F(BehaviorToastTest, EnteringShowsOneToastAndLeavingHidesIt)
{
	UniControl* control = openControl();
	UI::MouseEvent enter = at(40, 20);
	behavior->mouseEntered(enter);
	ASSERT_TRUE(behavior->hasValueToast());
	EXPECT_EQ(toastStep(control), Overlays::Overlay::kWait);
	behavior->mouseEntered(enter);
	EXPECT_EQ(Overlays::getProvider().countOverlays(), 1);
	UI::MouseEvent exit = at(200, 200);
	behavior->mouseExited(exit);
	EXPECT_FALSE(behavior->hasValueToast());
	EXPECT_EQ(toastStep(control), Overlays::Overlay::kHide);
}

// A control that shows its value as text, or a behaviour that wants no toast, shows none.
TEST_F(BehaviorToastTest, NoToastWithAValueTextOrWithoutWish)
{
	UniControl* control = openControl();
	control->setPartRect(Renderers::kValuePart, Rect(10, 30, 90, 40));
	UI::MouseEvent enter = at(40, 20);
	behavior->mouseEntered(enter);
	EXPECT_FALSE(behavior->hasValueToast());
	control->setPartRect(Renderers::kValuePart, Rect());
	behavior->wants = false;
	behavior->mouseEntered(enter);
	EXPECT_FALSE(behavior->hasValueToast());
	EXPECT_EQ(Overlays::getProvider().countOverlays(), 0);
}

// The press captures and shows the toast; leaving while captured keeps it; the drag's release
// takes every toast of the control away, also inside the active area.
TEST_F(BehaviorToastTest, ACaptureKeepsTheToastUntilTheDragEnds)
{
	UniControl* control = openControl();
	UI::MouseEvent press = at(40, 20, 1);
	behavior->mouseDown(press);
	ASSERT_TRUE(behavior->isCapturing());
	EXPECT_TRUE(behavior->hasValueToast());
	UI::MouseEvent exit = at(200, 200, 1);
	behavior->mouseExited(exit);
	EXPECT_TRUE(behavior->hasValueToast());
	EXPECT_EQ(exit.keepTracking, 1);
	EXPECT_EQ(toastStep(control), Overlays::Overlay::kWait);
	UI::MouseEvent release = at(40, 20);
	behavior->mouseUp(release);
	EXPECT_FALSE(behavior->hasValueToast());
	EXPECT_EQ(toastStep(control), Overlays::Overlay::kHide);
}

TEST_F(BehaviorToastTest, AReleaseOutsideTheActiveAreaHidesTheToast)
{
	openControl();
	for(const bool outside : {false, true})
	{
		SCOPED_TRACE(outside);
		UI::MouseEvent capture = at(40, 20, 1);
		behavior->captureMouse(capture);
		ASSERT_TRUE(behavior->hasValueToast());
		UI::MouseEvent release = outside ? at(5, 35) : at(40, 20);
		behavior->releaseMouse(release);
		EXPECT_EQ(behavior->hasValueToast(), !outside);
	}
}

// Scripted through the window: a drag that leaves the control's frame keeps moving the value,
// and its release outside the control, or outside the window, still ends the drag there; also
// for a control inside another view.
TEST_F(BehaviorToastTest, ADragReleasedOutsideTheControlEndsItsCapture)
{
	using Record = UI::Platform::MouseEventRecord;
	struct Case
	{
		const char* where;
		double x, y;
		bool inContainer;
	};
	for(const Case& c : {Case{"outside the control", 300, 200, false}, Case{"outside the window", 600, -50, false},
	                     Case{"outside the control, in a container", 300, 200, true}})
	{
		SCOPED_TRACE(c.where);
		UniControl* control = openControl(c.inContainer);
		value->setValue(50);
		// The gadget lies at 20..100 × 20..40 in the window.
		press(60, 30);
		ASSERT_TRUE(behavior->isCapturing());
		mouse(Record::kMove, 70, 30, 1);
		const int32 inside = value->getValue();
		EXPECT_GT(inside, 50) << "the drag inside the frame";
		mouse(Record::kMove, 200, 30, 1);
		const int32 dragged = value->getValue();
		EXPECT_GT(dragged, inside) << "the drag beyond the frame";
		EXPECT_TRUE(behavior->hasValueToast());
		mouse(Record::kUp, c.x, c.y, 1);
		EXPECT_FALSE(behavior->isCapturing());
		EXPECT_NE(dynamic_cast<DragNeutral*>(&behavior->getState()), nullptr);
		EXPECT_FALSE(control->hasForcedOn(kStateMouseInside));
		EXPECT_EQ(value->getValue(), dragged);
		EXPECT_FALSE(behavior->hasValueToast());
		// The next move, with no button down, edits nothing.
		mouse(Record::kMove, 250, 30, 0);
		EXPECT_EQ(value->getValue(), dragged);
		closeWindow();
	}
}

// The behaviour may outlive its control; the control that goes takes its toast along.
TEST_F(BehaviorToastTest, AControlThatGoesTakesItsToast)
{
	UniControl* control = openControl();
	UI::MouseEvent enter = at(40, 20);
	behavior->mouseEntered(enter);
	ASSERT_TRUE(behavior->hasValueToast());
	IPtr<UView> removed = owned(static_cast<UView*>(control));
	controlWindow->removeView(control);
	removed.reset();
	EXPECT_FALSE(behavior->hasValueToast());
	EXPECT_EQ(Overlays::getProvider().countOverlays(), 0);
}

} // namespace BehaviorToastTesting
} // namespace Quillmark::AppUI::Controls
