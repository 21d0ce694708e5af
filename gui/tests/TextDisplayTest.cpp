/*
 * Tests how UTextDisplay divides its frame between title and value, chooses text and colour from
 * value, placeholder, units and style, sizes itself and reacts to input. Layout, text and colour
 * are read through getters on displays that are in no window; the click test and the drawing test
 * add theirs to the fixture's window, and the latter renders it and probes pixels. Expected
 * colours and border widths are mostly taken from the default UScheme, so they follow the scheme
 * instead of fixed numbers.
 */
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/view/UScheme.h"
#include "platform/headless/PngWriter.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace TextDisplayTesting {

// Logs the messages a value's listener receives and answers them as told.
class MouseDownListener : public CmObject
{
public:
	// The answer decides what the display's onMouseDown reports: 1 gives true, 0 gives false. The
	// name is logged either way.
	int32 notify(FMessage* message) override
	{
		names.push_back(message->getName());
		return answer;
	}
	// The pointer is lent without adding a reference, so the listener must be detached before it
	// goes away.
	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	std::vector<std::string> names;
	int32 answer = 1;
};

// The placeholder flag is dropped, so a placeholder and a real value look alike here; the tests
// tell them apart by the font's alpha.
std::string textOf(UTextDisplay& display)
{
	String text;
	bool placeholder = false;
	display.getTextToDraw(text, placeholder);
	return text.isEmpty() ? std::string() : std::string(text.text8());
}

// Where the pictures of a run go, so that they can be looked at: SHELFWRIGHT_PICTURES names a
// folder; without it nothing is written.
void keepPicture(GTK::Bitmap& bitmap, const char* name)
{
	// The null check also guards the string built from the folder below, which may not be made
	// from a null pointer.
	const char* folder = std::getenv("SHELFWRIGHT_PICTURES");
	if(!folder)
		return;
	GTK::BitmapRepresentation shown = bitmap.getRepresentationForScale(1.0);
	UI::Platform::Headless::PngWriter::write(shown.bitmap, std::string(folder) + "/" + name + ".png");
}

} // namespace TextDisplayTesting

using namespace TextDisplayTesting;
using TextDisplayTest = HeadlessTest;

TEST_F(TextDisplayTest, TheValueAreaLeavesRoomForTheTitle)
{
	// A title without a width of its own gives the value 100 pixels, at most the client less 20.
	IPtr<UTextDisplay> wide = owned(new UTextDisplay(Rect(0, 0, 200, 20), 0, nullptr, u"Title"));
	// 200 - 20 = 180 is more than 100, so the value gets 100 and the title the rest.
	EXPECT_EQ(wide->getTextWidth(), 100);
	EXPECT_EQ(wide->getClientRect(), Rect(0, 0, 100, 20));
	EXPECT_EQ(wide->getAlignment(), UTextDisplay::kAlignLeft);
	IPtr<UTextDisplay> narrow = owned(new UTextDisplay(Rect(0, 0, 90, 20), UTextDisplay::kTitleLeft, nullptr, u"T"));
	// 90 - 20 = 70 is below 100, so the value gets 70. With the title on the left, its area runs
	// from 20 to 90.
	EXPECT_EQ(narrow->getTextWidth(), 70);
	EXPECT_EQ(narrow->getClientRect(), Rect(20, 0, 90, 20));

	// Framed, the value area is inset by the data-field border.
	const int32 border = UScheme::getDefault()->getMetric(5);
	IPtr<UTextDisplay> framed = owned(new UTextDisplay(Rect(0, 0, 80, 20), UTextDisplay::kFramed | UTextDisplay::kNoTitle,
	                                                   nullptr, u"hidden"));
	// The style suppresses the title although a text was passed, so the value area loses only the
	// border on each side.
	EXPECT_FALSE(framed->hasTitle());
	EXPECT_EQ(framed->getClientRect(), Rect(border, border, 80 - border, 20 - border));
}

TEST_F(TextDisplayTest, PlaceholderUnitsAndDisabledValues)
{
	IPtr<Binding::StringValue> value = owned(new Binding::StringValue);
	IPtr<UTextDisplay> display = owned(new UTextDisplay(Rect(0, 0, 100, 20), UTextDisplay::kEmptyWhenDisabled, value, nullptr));
	display->setPlaceholder(u"Name");
	display->setUnits(u"ms");
	EXPECT_EQ(textOf(*display), "Name ms");
	// The placeholder is drawn at half alpha.
	EXPECT_EQ(display->getDrawFont().getColor().alpha, 0x7FFF);
	value->setString(u"12");
	EXPECT_EQ(textOf(*display), "12 ms");
	EXPECT_EQ(display->getDrawFont().getColor().alpha, 0xFF00);

	display->setTooltip(u"tip");
	EXPECT_TRUE(display->hasTooltip());
	// The text was "12 ms"; kEmptyWhenDisabled drops both value and units, which leaves the bare
	// placeholder.
	value->setEnabled(false);
	// Nothing shows for a disabled value, not even the placeholder's units, and no tip.
	EXPECT_EQ(textOf(*display), "Name");
	EXPECT_FALSE(display->hasTooltip());
	display->setStyle(UTextDisplay::kEmptyWhenDisabled | UTextDisplay::kTextInTooltip);
	String tip;
	EXPECT_TRUE(display->getTooltip(tip));
	// The tip is the value's text, " - " and the tooltip. The disabled value adds nothing, not
	// even the placeholder, so the separator comes first; enabled, the text appears without its
	// units.
	EXPECT_EQ(std::string(tip.text8()), " - tip");
	value->setEnabled(true);
	tip.assign(u"");
	display->getTooltip(tip);
	EXPECT_EQ(std::string(tip.text8()), "12 - tip");
}

TEST_F(TextDisplayTest, DrawColoursFollowTheStyle)
{
	UScheme* scheme = UScheme::getDefault();
	IPtr<Binding::IntDefValue> value = owned(new Binding::IntDefValue(0, 10, 3));
	IPtr<UTextDisplay> display = owned(new UTextDisplay(Rect(0, 0, 100, 20), 0, value, nullptr));
	EXPECT_EQ(display->getDrawFont().getColor().toARGB(), scheme->getColor(13).getColor().toARGB());
	display->setStyle(UTextDisplay::kLabelLook);
	EXPECT_EQ(display->getDrawFont().getColor().toARGB(), scheme->getColor(20).getColor().toARGB());
	// The label look is still set, so this shows that the disabled colour takes precedence over
	// it.
	value->setEnabled(false);
	EXPECT_EQ(display->getDrawFont().getColor().toARGB(), scheme->getColor(14).getColor().toARGB());
	value->setEnabled(true);

	// Contrast text is black on a bright field and white on a dark one.
	display->setStyle(UTextDisplay::kContrastText);
	// The brightness is asked of the field colour, so the expected text colour turns with the
	// scheme.
	const bool bright = scheme->getColor(12).getColor().isBrighterThan(0.45f);
	EXPECT_EQ(display->getDrawFont().getColor().toARGB(), bright ? 0xFF000000u : 0xFFFFFFFFu);

	// An own style wins while the value is enabled.
	GTK::Font own = scheme->getFont(6);
	own.setColor(GTK::Color(0xFF123456u));
	display->setStyle(0);
	display->setTextStyle(own);
	EXPECT_EQ(display->getDrawFont().getColor().toARGB(), 0xFF123456u);
}

TEST_F(TextDisplayTest, TheWheelIsNeitherTakenNorPassedOn)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 10));
	IPtr<UTextDisplay> display = owned(new UTextDisplay(Rect(0, 0, 100, 20), 0, value, nullptr));
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	wheel->setFloat("Distance", 1);
	wheel->setInt("Axis", 1);
	// The value starts at the bottom of its range, so a step of 1 upwards would have room and
	// would show.
	EXPECT_EQ(display->notify(wheel), 0);
	EXPECT_EQ(value->getValue(), 0);
}

TEST_F(TextDisplayTest, AutoSizeFollowsTheTextUnlessItIsShortened)
{
	IPtr<Binding::StringValue> value = owned(new Binding::StringValue(u"a"));
	IPtr<UTextDisplay> growing = owned(new UTextDisplay(Rect(0, 0, 10, 20), UTextDisplay::kAutoSize, value, nullptr));
	IPtr<UTextDisplay> shortened = owned(new UTextDisplay(Rect(0, 0, 10, 20), UTextDisplay::kAutoSize | UTextDisplay::kShortenAuto,
	                                                      value, nullptr));
	value->setString(u"a much longer text than before");
	value->changed(1);
	// Both displays are updated directly, so the widths checked below do not depend on when
	// changed() reaches them.
	growing->update(value, 1);
	shortened->update(value, 1);
	// Only a lower bound, since the exact width depends on the font. The shortened display must
	// keep its 10.
	EXPECT_GT(growing->getFrameSize().x, 100);
	EXPECT_EQ(shortened->getFrameSize().x, 10);
}

TEST_F(TextDisplayTest, AClickGoesToTheListenerFirstAndDropsNeedTheirStyle)
{
	MouseDownListener listener;
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 10));
	value->setListener(listener.self(), 7, false);
	auto* display = new UTextDisplay(Rect(10, 10, 110, 30), 0, value, nullptr);
	window->addView(display);
	EXPECT_TRUE(display->onMouseDown(Point(5, 5)));
	listener.answer = 0;
	EXPECT_FALSE(display->onMouseDown(Point(5, 5)));
	// The listener is asked on each press, including the one it refuses.
	EXPECT_EQ(listener.names, (std::vector<std::string>{"Control Mouse Down", "Control Mouse Down"}));
	EXPECT_FALSE(display->onDragEnter(nullptr));
	EXPECT_EQ(display->onDrop(nullptr), 0);
	// The listener lives on the stack while the display stays in the window past this scope, so
	// the value must let go of it here.
	value->setListener(nullptr, 0, false);
}

TEST_F(TextDisplayTest, FramedDisplaysWithTitlesPlaceholdersAndUnitsDraw)
{
	UScheme* scheme = UScheme::getDefault();
	IPtr<Binding::StringValue> text = owned(new Binding::StringValue(u"Grand Piano"));
	IPtr<Binding::StringValue> empty = owned(new Binding::StringValue);
	IPtr<Binding::IntValue> number = owned(new Binding::IntValue(0, 1000));
	number->setValue(250);

	// The rows start 30 apart and are 22 high, so a probe in one display cannot hit the next.
	auto* right = new UTextDisplay(Rect(10, 10, 210, 32), UTextDisplay::kFramed, text, u"Sound");
	auto* left = new UTextDisplay(Rect(10, 40, 210, 62), UTextDisplay::kFramed | UTextDisplay::kTitleLeft, number, u"Delay");
	left->setUnits(u"ms");
	auto* placeholder = new UTextDisplay(Rect(10, 70, 210, 92), UTextDisplay::kFramed | UTextDisplay::kNoTitle, empty, nullptr);
	placeholder->setPlaceholder(u"Type a name");
	placeholder->setAlignment(UTextDisplay::kAlignLeft);
	auto* contrast = new UTextDisplay(Rect(10, 100, 210, 122), UTextDisplay::kContrastText | UTextDisplay::kNoTitle, text, nullptr);
	// The casts give the braced list one element type, which the loop needs.
	for(UView* view : {static_cast<UView*>(right), static_cast<UView*>(left), static_cast<UView*>(placeholder),
	                   static_cast<UView*>(contrast)})
		window->addView(view);
	IPtr<UBitmap> bitmap = owned(window->renderToBitmap(false));
	ASSERT_TRUE(bitmap);
	keepPicture(*bitmap, "text-displays");
	auto pixelAt = [&](int32 x, int32 y) { return ViewTesting::pixelOf(*bitmap, x, y); };

	// The value areas are filled with the field colour, the titles lie beside them.
	const uint32 field = scheme->getColor(12).getColor().toARGB();
	// Client rectangles are in the display's own coordinates, so its origin of 10, 10 is added. 11
	// is half the height of 22, and 2 keeps the probe just inside the edge.
	EXPECT_EQ(pixelAt(10 + right->getClientRect().left + 2, 10 + 11), field);
	Rect leftClient = left->getClientRect();
	EXPECT_GT(leftClient.left, 0) << "the title stands left of the value area";
	// Here the value area ends at the right, so the probe goes in from that side, in the row that
	// starts at 40.
	EXPECT_EQ(pixelAt(10 + leftClient.right - 2, 40 + 11), field);

	// Somewhere in the placeholder's area a pixel is neither field colour nor full text colour:
	// the half-transparent placeholder.
	bool halfTone = false;
	const uint32 fore = scheme->getColor(13).getColor().toARGB();
	// The scan stays inside the placeholder's frame, 10 to 210 by 70 to 92, and clear of its
	// edges, so that a border pixel is not taken for a half tone. Left alignment puts the text in
	// this range, and both loops stop at the first hit.
	for(int32 x = 15; x < 120 && !halfTone; x++)
		for(int32 y = 74; y < 88 && !halfTone; y++)
		{
			uint32 pixel = pixelAt(x, y);
			halfTone = pixel != field && pixel != fore;
		}
	EXPECT_TRUE(halfTone);
}

} // namespace Quillmark::HeadlessTesting
