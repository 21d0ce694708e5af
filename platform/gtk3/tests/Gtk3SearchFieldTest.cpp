// A search field of the newer controls in a GTK window, bound to a text value: the focus opens
// the platform's entry, the display types a word and the value follows every keystroke, and a
// click on the clear widget empties the text and leaves the entry open for more. Screenshots
// before and after the clear are kept.

// The controls first: X11's headers define "Expose".
#include "base/values/StringValue.h"
#include "core/ComponentContext.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/controls/SearchField.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/tests/GadgetLayout.h"
#include "gui/window/UWindow.h"

#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <string>

namespace Quillmark {

namespace Gtk3SearchFieldTesting {

using namespace AppUI;
using namespace AppUI::Controls;

void tap(unsigned key)
{
	Gtk3Testing::fakeKey(key, true);
	Gtk3Testing::fakeKey(key, false);
}

std::u16string textOf(Binding::StringValue& value)
{
	const char16* text = value.getText().text16();
	return text ? std::u16string(text) : std::u16string();
}

} // namespace Gtk3SearchFieldTesting

using namespace Gtk3SearchFieldTesting;

using Gtk3SearchField = Gtk3Testing::Gtk3ToolkitTest;

TEST_F(Gtk3SearchField, TheValueFollowsTheTypingAndTheClearWidgetEmptiesIt)
{
	IPtr<Binding::StringValue> search = owned(new Binding::StringValue);
	TextCapture::Params params;
	params.options = TextCapture::Params::kImmediateUpdate;
	auto field = Core::ReferencePtr<Behaviors::SearchField>::adopt(new Behaviors::SearchField(params));
	// The entry covers the text part; the clear widget is the right 30 pixels.
	auto* control = new UniControl(search);
	control->setRect(Rect(20, 20, 220, 50), true);
	control->createDefaults();
	control->setLayout(Core::ReferencePtr<ControlTesting::GadgetLayout>::adopt(new ControlTesting::GadgetLayout));
	for(const auto& [part, rect] : {std::pair<uint8, Rect>{5, Rect(0, 0, 200, 30)}, {10, Rect(0, 0, 170, 30)}, {6, Rect(170, 0, 200, 30)}})
	{
		control->addRenderer(Core::ReferencePtr<ControlTesting::PartRenderer>::adopt(new ControlTesting::PartRenderer(part)));
		control->setPartRect(part, rect);
	}
	control->setBehavior(field);
	control->setStateDirect(kStateBuilding, false);
	IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 400, 200), 0, u"search field"));
	window->addView(control);
	auto* native = showActive(window);
	ASSERT_NE(native, nullptr);

	control->takeFocus();
	Gtk3Testing::pumpUntil([&] { return field->getFocusTarget() != nullptr; });
	ASSERT_NE(field->getFocusTarget(), nullptr) << "the focus opens the entry";
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	tap(GDK_KEY_l);
	tap(GDK_KEY_o);
	Gtk3Testing::pumpUntil([&] { return textOf(*search) == u"lo"; });
	EXPECT_EQ(textOf(*search), u"lo") << "the value follows while typing";
	tap(GDK_KEY_o);
	tap(GDK_KEY_p);
	Gtk3Testing::pumpUntil([&] { return textOf(*search) == u"loop"; });
	EXPECT_EQ(textOf(*search), u"loop");
	Gtk3Testing::pumpFor(std::chrono::milliseconds(300));
	EXPECT_FALSE(Gtk3Testing::screenshot(native, "appui-search-field-typed").empty());

	Gtk3Testing::clickAt(native, 20 + 185, 20 + 15);
	Gtk3Testing::pumpUntil([&] { return textOf(*search).empty(); });
	EXPECT_EQ(textOf(*search), u"") << "the clear widget empties the text";
	Gtk3Testing::pumpUntil([&] { return field->getFocusTarget() != nullptr; });
	EXPECT_NE(field->getFocusTarget(), nullptr) << "and editing goes on";
	Gtk3Testing::pumpFor(std::chrono::milliseconds(300));
	EXPECT_FALSE(Gtk3Testing::screenshot(native, "appui-search-field-cleared").empty());
	tap(GDK_KEY_x);
	Gtk3Testing::pumpUntil([&] { return textOf(*search) == u"x"; });
	EXPECT_EQ(textOf(*search), u"x") << "the new edit takes the typing";

	window->closeAndRelease();
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
}

} // namespace Quillmark
