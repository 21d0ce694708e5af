// The sample skin of the newer control types built by the skin wizard in a GTK window: the same
// pixels as in the headless window show the same fills, symbols and texts, and clicks through
// the X server on a transport switch, a navigation tab and a value box's stepper change their
// values; the screenshots are kept. Then the widgets window: check box, toggle, radio button,
// option menu, slider strips, dial, meter and hue strip from their skin, each drawn, with its
// screenshot kept.

// The controls first: X11's headers define "Expose".
#include "gui/app/UDesktop.h"
#include "gui/skin/UIWizard.h"
#include "gui/tests/ControlSampleSkin.h"
#include "gui/window/UWindow.h"

#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include <gtk/gtk.h>

#include <optional>

namespace Quillmark {

namespace Gtk3ControlSampleTesting {

class Gtk3ControlSampleTest : public Gtk3Testing::Gtk3ToolkitTest
{
protected:
	void SetUp() override
	{
		Gtk3ToolkitTest::SetUp();
		if(!started)
			return;
		AppUI::SampleSkin::registerSymbolFont();
		AppUI::SampleSkin::registerTypes();
	}
	void TearDown() override
	{
		if(started)
		{
			if(window && window->isWindowLive())
				window->closeAndRelease();
			window.reset();
			Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
			AppUI::SampleSkin::unregisterSymbolFont();
		}
		Gtk3ToolkitTest::TearDown();
	}
	// The search field's placeholder is one of the static texts.
	bool translated() const override { return true; }

	// The template built by the wizard in a window of its size, shown and active; its native
	// window, null on failure.
	GtkWidget* open(const char* templateName, int32 width, int32 height, IController* controller)
	{
		current.emplace(&wizard);
		UView* root = wizard.createView(templateName, controller, nullptr);
		if(!root)
			return nullptr;
		window = owned(new UWindow(Rect(100, 100, 100 + width, 100 + height), 0, u"control sample"));
		window->addView(root);
		auto* native = showActive(window);
		if(!native)
			return nullptr;
		Gtk3Testing::pumpFor(std::chrono::milliseconds(300));
		return native;
	}

	UIWizard wizard;
	std::optional<UIWizard::AlternateWizard> current;
	IPtr<UWindow> window;
};

} // namespace Gtk3ControlSampleTesting

using namespace Gtk3ControlSampleTesting;

TEST_F(Gtk3ControlSampleTest, TheSampleSkinShowsAsInTheHeadlessWindowAndClicksChangeValues)
{
	using namespace AppUI;
	ASSERT_TRUE(wizard.parseDescription(SampleSkin::skinText().c_str()));
	auto sample = owned(new SampleSkin::SampleController);
	GtkWidget* native = open(SampleSkin::kTemplate, SampleSkin::kWidth, SampleSkin::kHeight, sample.get());
	ASSERT_NE(native, nullptr);
	EXPECT_FALSE(Gtk3Testing::screenshot(native, "appui-control-sample").empty());
	const auto at = [native](int32 x, int32 y) { return uint32(Gtk3Testing::pixelAt(native, x, y)); };
	for(const std::string& line : SampleSkin::mismatches(at))
		ADD_FAILURE() << line;
	// Corners of the bold and the block text values: the window's background shows through.
	const uint32 ground = at(352, 92);
	EXPECT_EQ(at(422, 92), ground);

	// The on-off transport switch, the tab that is off, then the upper half of the value box's
	// stepper.
	Binding::Value* play = sample->values["Play"];
	Gtk3Testing::clickAt(native, 52, 192);
	Gtk3Testing::pumpUntil([&] { return play->getValue() == 1; });
	EXPECT_EQ(play->getValue(), 1) << "the transport switch turned on";
	Binding::Value* edit = sample->values["Edit"];
	Gtk3Testing::clickAt(native, 160, 20);
	Gtk3Testing::pumpUntil([&] { return edit->getValue() == 1; });
	EXPECT_EQ(edit->getValue(), 1) << "the tab turned on";
	Binding::Value* level = sample->values["Level"];
	Gtk3Testing::clickAt(native, 188, 96);
	Gtk3Testing::pumpUntil([&] { return level->getValue() == 43; });
	EXPECT_EQ(level->getValue(), 43) << "one step up";
	Gtk3Testing::pumpFor(std::chrono::milliseconds(300));
	EXPECT_FALSE(Gtk3Testing::screenshot(native, "appui-control-sample-clicked").empty());
	// The new value is drawn in one pass with the other controls of the value: each area of
	// the pass shows the window's background under its text.
	EXPECT_EQ(at(352, 92), ground) << "the bold text value's background";
	EXPECT_EQ(at(422, 92), ground) << "the block text value's background";
}

TEST_F(Gtk3ControlSampleTest, TheWidgetsWindowDrawsEachWidgetFromTheSkin)
{
	using namespace AppUI;
	ASSERT_TRUE(wizard.parseDescription(SampleSkin::widgetsSkinText().c_str()));
	auto widgets = owned(new SampleSkin::WidgetsController);
	GtkWidget* native = open(SampleSkin::kWidgetsTemplate, SampleSkin::kWidgetsWidth, SampleSkin::kWidgetsHeight,
	                         widgets.get());
	ASSERT_NE(native, nullptr);
	EXPECT_FALSE(Gtk3Testing::screenshot(native, "appui-widgets-window").empty());
	const struct
	{
		const char* what;
		int32 left, top, right, bottom;
	} drawn[] = {
	    {"check box", 10, 10, 130, 30},     {"toggle", 10, 40, 130, 60},        {"radio button", 10, 70, 130, 90},
	    {"option menu", 10, 100, 130, 125}, {"meter", 10, 140, 130, 160},       {"slider strip", 150, 10, 300, 30},
	    {"duo strip", 150, 40, 300, 60},    {"hue strip", 150, 70, 300, 90},    {"dial", 150, 100, 200, 150},
	    {"vertical strip", 320, 10, 345, 160},
	};
	for(const auto& widget : drawn)
	{
		const int64 ground = Gtk3Testing::pixelAt(native, widget.left, widget.top);
		int32 inked = 0;
		for(int32 y = widget.top; y < widget.bottom; y++)
			for(int32 x = widget.left; x < widget.right; x++)
				inked += Gtk3Testing::pixelAt(native, x, y) != ground;
		EXPECT_GT(inked, 20) << widget.what;
	}
	// The handles where their values put them, the span between the duo's two, and the hue
	// strip from red to blue.
	const struct
	{
		const char* what;
		int32 x, y;
		int64 rgb;
	} marks[] = {
	    {"the slider's handle at 30", 190, 20, 0x001518},  {"the duo's lower handle at 30", 195, 50, 0x001518},
	    {"the duo's upper handle at 70", 249, 50, 0x001518}, {"the duo's span", 222, 50, 0x66a5ae},
	    {"the duo's track", 170, 50, 0x267f8c},            {"the hue strip's red end", 165, 79, 0xf33536},
	    {"the hue strip's blue", 230, 79, 0x2a00ff},         {"the vertical strip's handle", 331, 110, 0x001518},
	};
	for(const auto& mark : marks)
		EXPECT_EQ(Gtk3Testing::pixelAt(native, mark.x, mark.y), mark.rgb) << mark.what;
}

} // namespace Quillmark
