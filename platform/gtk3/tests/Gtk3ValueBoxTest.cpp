// A value box and a horizontal slider of the newer controls in a GTK window: a click on the
// box's field opens the platform's entry over the value, the display types "42" and Return
// into it and the value becomes 42; screenshots with the entry open and after the commit are
// kept.

// The controls first: X11's headers define "Expose".
#include "base/values/IntValue.h"
#include "core/ComponentContext.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/controls/ValueBox.h"
#include "gui/appui/controls/ValueHorizScaler.h"
#include "gui/tests/GadgetLayout.h"
#include "gui/window/UWindow.h"

#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <map>

namespace Quillmark {

namespace Gtk3ValueBoxTesting {

using namespace AppUI;
using namespace AppUI::Controls;

UniControl* makeControl(Binding::Value* value, Behaviors::BehaviorCommon* behavior, const Rect& frame,
                        const std::map<uint8, Rect>& parts)
{
	auto* control = new UniControl(value);
	control->setRect(frame, true);
	control->createDefaults();
	control->setLayout(Core::ReferencePtr<ControlTesting::GadgetLayout>::adopt(new ControlTesting::GadgetLayout));
	for(const auto& [part, rect] : parts)
	{
		control->addRenderer(Core::ReferencePtr<ControlTesting::PartRenderer>::adopt(new ControlTesting::PartRenderer(part)));
		control->setPartRect(part, rect);
	}
	control->setBehavior(behavior);
	control->setStateDirect(kStateBuilding, false);
	return control;
}

void tap(unsigned key)
{
	Gtk3Testing::fakeKey(key, true);
	Gtk3Testing::fakeKey(key, false);
}

} // namespace Gtk3ValueBoxTesting

using namespace Gtk3ValueBoxTesting;

using Gtk3ValueBox = Gtk3Testing::Gtk3ToolkitTest;

TEST_F(Gtk3ValueBox, AClickOpensTheEntryAndTypedTextCommits)
{
	IPtr<Binding::IntValue> boxed = owned(new Binding::IntValue(0, 100));
	IPtr<Binding::IntValue> slid = owned(new Binding::IntValue(0, 100));
	slid->setValue(30);
	auto box = Core::ReferencePtr<Behaviors::ValueBox>::adopt(new Behaviors::ValueBox(TextCapture::Params()));
	auto slider = Core::ReferencePtr<Behaviors::ValueHorizScaler>::adopt(new Behaviors::ValueHorizScaler(TextCapture::Params()));
	IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 400, 220), 0, u"value box"));
	window->addView(makeControl(boxed, box, Rect(20, 20, 220, 50), {{5, Rect(0, 0, 200, 30)}, {6, Rect(170, 0, 200, 30)}}));
	window->addView(makeControl(slid, slider, Rect(20, 70, 220, 100),
	                            {{5, Rect(0, 0, 200, 30)}, {6, Rect(0, 0, 200, 30)}, {11, Rect(0, 0, 200, 30)},
	                             {12, Rect(50, 0, 70, 30)}}));
	auto* native = showActive(window);
	ASSERT_NE(native, nullptr);

	Gtk3Testing::clickAt(native, 20 + 60, 20 + 15);
	Gtk3Testing::pumpUntil([&] { return box->getFocusTarget() != nullptr; });
	ASSERT_NE(box->getFocusTarget(), nullptr) << "the entry is open";
	tap(GDK_KEY_4);
	tap(GDK_KEY_2);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(300));
	EXPECT_FALSE(Gtk3Testing::screenshot(native, "appui-value-box-editing").empty());
	tap(GDK_KEY_Return);
	Gtk3Testing::pumpUntil([&] { return boxed->getValue() == 42; });
	EXPECT_EQ(boxed->getValue(), 42);
	EXPECT_EQ(box->getFocusTarget(), nullptr) << "Return closed the entry";
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	EXPECT_FALSE(Gtk3Testing::screenshot(native, "appui-value-box-committed").empty());
	EXPECT_EQ(slid->getValue(), 30);

	window->closeAndRelease();
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
}

} // namespace Quillmark
