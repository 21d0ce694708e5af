// A knob of the newer controls in a GTK window, turned by dragging its ring with the X server's
// pointer: the value follows the pointer's angle, the value toast floats below the knob while
// the drag runs and fades away once the pointer leaves the released knob. A screenshot with the
// toast shown is kept.

// The controls first: X11's headers define "Expose".
#include "base/values/IntValue.h"
#include "core/ComponentContext.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/controls/ValueDialer.h"
#include "gui/appui/overlays/Provider.h"
#include "gui/tests/GadgetLayout.h"
#include "gui/window/UWindow.h"

#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include <gtk/gtk.h>

namespace Quillmark {

namespace Gtk3ValueDialerTesting {

using namespace AppUI;
using namespace AppUI::Controls;

// The control's open overlay, else null.
Overlays::Overlay* toastOf(UView* control)
{
	for(const IPtr<Overlays::Overlay>& open : Overlays::getProvider().snapshot())
		if(open->getTargetView() == control && open->getStepKind() != Overlays::Overlay::kPost)
			return open.get();
	return nullptr;
}

} // namespace Gtk3ValueDialerTesting

using namespace Gtk3ValueDialerTesting;

using Gtk3ValueDialer = Gtk3Testing::Gtk3ToolkitTest;

TEST_F(Gtk3ValueDialer, DraggingTheRingTurnsTheKnobUnderItsToast)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	value->setValue(20);
	auto dialer = Core::ReferencePtr<Behaviors::ValueDialer>::adopt(new Behaviors::ValueDialer(TextCapture::Params()));
	// A 100 × 100 control at (40, 30) whose ring (the gadget) is 80 × 80 around (90, 80) of
	// the window; its toast goes south.
	auto* knob = new UniControl(value);
	knob->setRect(Rect(40, 30, 140, 130), true);
	knob->createDefaults();
	knob->setLayout(Core::ReferencePtr<ControlTesting::GadgetLayout>::adopt(new ControlTesting::GadgetLayout));
	knob->addRenderer(Core::ReferencePtr<ControlTesting::PartRenderer>::adopt(new ControlTesting::PartRenderer(Renderers::kGadgetPart)));
	knob->setPartRect(Renderers::kGadgetPart, Rect(10, 10, 90, 90));
	knob->setToastPosition(6);
	knob->setBehavior(dialer);
	knob->setStateDirect(kStateBuilding, false);
	IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 400, 340), 0, u"knob"));
	window->addView(knob);
	auto* native = showActive(window);
	ASSERT_NE(native, nullptr);

	int originX = 0;
	int originY = 0;
	gdk_window_get_origin(gtk_widget_get_window(native), &originX, &originY);
	const auto moveTo = [&](int x, int y) {
		Gtk3Testing::fakeMotion(originX + x, originY + y);
		Gtk3Testing::pumpFor(std::chrono::milliseconds(60));
	};
	// Press on the ring above the centre (half way), drag round to its right (5/6).
	moveTo(90, 50);
	Gtk3Testing::fakeButton(1, true);
	Gtk3Testing::pumpUntil([&] { return value->getValue() == 50; });
	EXPECT_EQ(value->getValue(), 50);
	for(int step = 1; step <= 6; step++)
		moveTo(90 + 5 * step, 80 - 30 + 5 * step);
	Gtk3Testing::pumpUntil([&] { return value->getValue() == 83; });
	EXPECT_EQ(value->getValue(), 83);

	Overlays::Overlay* toast = toastOf(knob);
	ASSERT_NE(toast, nullptr) << "the toast is shown while the drag runs";
	Gtk3Testing::pumpUntil([&] {
		return toastOf(knob) == toast && toast->getStepKind() == Overlays::Overlay::kShow;
	});
	ASSERT_EQ(toastOf(knob), toast);
	EXPECT_EQ(toast->getStepKind(), Overlays::Overlay::kShow);
	// Past the fade in.
	Gtk3Testing::pumpFor(std::chrono::milliseconds(400));
	const Rect over = toast->getFrameRect();
	EXPECT_GT(over.top, 110) << "below the ring";
	const int centreX = over.left + over.getWidth() / 2;
	const int centreY = over.top + over.getHeight() / 2;
	const int64 shown = Gtk3Testing::pixelAt(native, centreX, centreY);
	EXPECT_FALSE(Gtk3Testing::screenshot(native, "appui-knob-toast").empty());

	// Released on the ring the toast stays while the pointer is over the knob, and fades
	// away once it leaves.
	Gtk3Testing::fakeButton(1, false);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	EXPECT_EQ(value->getValue(), 83);
	EXPECT_EQ(toastOf(knob), toast);
	moveTo(250, 200);
	Gtk3Testing::pumpUntil([&] { return toastOf(knob) == nullptr; });
	EXPECT_EQ(toastOf(knob), nullptr) << "leaving the knob hid the toast";
	Gtk3Testing::pumpFor(std::chrono::milliseconds(100));
	EXPECT_NE(Gtk3Testing::pixelAt(native, centreX, centreY), shown) << "the toast's pixels went with it";

	window->closeAndRelease();
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
}

} // namespace Quillmark
