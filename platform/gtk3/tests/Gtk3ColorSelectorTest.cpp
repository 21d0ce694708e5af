/*
 * Drives the colour selector through whole sessions and checks the colours and session ends it
 * reports. A recording callback collects each picked ARGB value and counts the ends, so the tests
 * can compare what arrived after each call. The session test runs in a fixed order: each step
 * starts from the session that the step before left open. Separate tests cover the conversion of
 * channels to bytes and the mapping of system colour numbers to style colours.
 */
#include "platform/gtk3/Gtk3ColorSelector.h"

#include "platform/gtk3/Gtk3Scheme.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ColorSelectorTestDetail {

class Picks : public CountedPlatformObject<IColorSelectorCallback>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IColorSelectorCallback::iid || iid == FUnknown::iid)
			return answer(static_cast<IColorSelectorCallback*>(this), object);
		return refuse(object);
	}
	void colorPicked(uint32 argb) override { colors.push_back(argb); }
	void sessionEnded() override { ended++; }
	std::vector<uint32> colors;
	int32 ended = 0;
};

using Gtk3ColorSelectorTest = Gtk3Testing::Gtk3PlatformTest;

} // namespace Gtk3ColorSelectorTestDetail

using namespace Gtk3ColorSelectorTestDetail;

TEST(Gtk3ColorSelectorValues, PicksTruncateEachChannel)
{
	// Alpha sits in the top byte, and 0.5 * 255 = 127.5 becomes 127 (0x7F), where rounding would
	// give 0x80.
	EXPECT_EQ(Gtk3ColorSelector::pickedColor(1, 0.5, 0, 1), 0xFFFF7F00u);
	// Here 0.999 * 255 = 254.7 gives 0xFE and 0.004 * 255 = 1.02 gives 0x01.
	EXPECT_EQ(Gtk3ColorSelector::pickedColor(0.999, 0.004, 1, 0.5), 0x7FFE01FFu);
	// Out of range and not-a-number channels stay inside a byte.
	EXPECT_EQ(Gtk3ColorSelector::pickedColor(2, -1, std::nan(""), 1), 0xFFFF0000u);
}

TEST_F(Gtk3ColorSelectorTest, SessionsPickAndEnd)
{
	Gtk3ColorSelector& selector = factory->getGtk3ColorSelector();
	EXPECT_EQ(factory->getColorSelector(), static_cast<IColorSelector*>(&selector));
	// A null callback is refused by open and close alike, before any session exists.
	EXPECT_EQ(selector.open(nullptr, 0), ResultInvalidArgument);
	EXPECT_EQ(selector.close(nullptr), ResultInvalidArgument);

	IPtr<Picks> first = owned(new Picks);
	ASSERT_EQ(selector.open(first, 0x80FF0000), ResultOk);
	GtkWidget* dialog = selector.getDialog();
	ASSERT_NE(dialog, nullptr);
	GdkRGBA shown{};
	gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &shown);
	EXPECT_EQ(shown.red, 1);
	EXPECT_EQ(shown.green, 0);
	EXPECT_EQ(shown.blue, 0);
	// The alpha byte 0x80 is 128, so the chooser shows 128 / 255, about 0.502; the tolerance
	// allows for the division.
	EXPECT_NEAR(shown.alpha, 128 / 255.0, 1e-9);
	EXPECT_TRUE(gtk_color_chooser_get_use_alpha(GTK_COLOR_CHOOSER(dialog)));
	EXPECT_FALSE(gtk_window_get_modal(GTK_WINDOW(dialog)));
	Gtk3Testing::pumpUntil([&] { return gtk_widget_get_mapped(dialog); });
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	Gtk3Testing::screenshot(dialog, "colour-chooser");

	// What the user takes reaches the callback, channel by channel truncated.
	first->colors.clear();
	const GdkRGBA orange{1, 0.5, 0, 1};
	// Setting the colour from code stands for the user's pick. No events are pumped before the
	// check, so the callback has to run within this call.
	gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &orange);
	ASSERT_FALSE(first->colors.empty());
	EXPECT_EQ(first->colors.back(), 0xFFFF7F00u);

	// A second open ends the first session before the second begins.
	IPtr<Picks> second = owned(new Picks);
	ASSERT_EQ(selector.open(second, 0xFF00FF00), ResultOk);
	EXPECT_EQ(first->ended, 1);
	EXPECT_EQ(second->ended, 0);
	// Closing with a callback that is not the current one changes nothing.
	EXPECT_EQ(selector.close(first), ResultOk);
	EXPECT_EQ(first->ended, 1);
	// The dialog still belongs to the second session.
	EXPECT_NE(selector.getDialog(), nullptr);

	// The user closing the dialog ends the session, once.
	gtk_dialog_response(GTK_DIALOG(selector.getDialog()), GTK_RESPONSE_CANCEL);
	EXPECT_EQ(second->ended, 1);
	EXPECT_EQ(selector.getDialog(), nullptr);
	// Closing after the session has ended still succeeds, and the count stays at one.
	EXPECT_EQ(selector.close(second), ResultOk);
	EXPECT_EQ(second->ended, 1);
}

TEST_F(Gtk3ColorSelectorTest, SystemColorsComeFromTheStyle)
{
	Gtk3Scheme& scheme = factory->getGtk3Scheme();
	uint32 text = 0, selection = 0, window = 0;
	// The expected colours are read from the style in use, so the test holds under different
	// themes.
	ASSERT_TRUE(scheme.styleColor("textColor", text));
	ASSERT_TRUE(scheme.styleColor("selectedRodaridBackgroundColor", selection));
	ASSERT_TRUE(scheme.styleColor("windowBackgroundColor", window));
	// {number, colour}: unknown numbers take the text colour; the two theme brushes the selection.
	const std::pair<int32, uint32> cases[] = {{0, text},  {46, text},        {-3, text},       {32, text},
	                                          {33, window}, {44, selection}, {38, selection}};
	for(const auto& [number, colour] : cases)
		EXPECT_EQ(systemColor(scheme, number), colour) << number;
}

} // namespace Quillmark::UI::Platform::Gtk3
