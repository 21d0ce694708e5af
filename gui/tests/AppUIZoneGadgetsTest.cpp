// The small renderers of the gadget family: the zone control's pad under the mouse, the caption
// fill, the hilite in colour 32 with its 1.5-pixel corners, and the error gadget's gold cross.

#include "GadgetTestSupport.h"

#include "gui/appui/gadgets/CaptionGadget.h"
#include "gui/appui/gadgets/ErrorGadget.h"
#include "gui/appui/gadgets/GadgetColorSet.h"
#include "gui/appui/gadgets/Hilite.h"
#include "gui/appui/gadgets/ZoneControlGadget.h"

namespace Quillmark::AppUI::Gadgets::GadgetTesting {
namespace {

using ZoneGadgets = GadgetTest;

// The gadget takes colours and geometry in update(), so a state change shows in the bitmap only
// after update() and then draw(). A first pass without the mouse pins both colours at 0 before the
// hover pass.
TEST_F(ZoneGadgets, AZoneControlShowsAnInsetPadOnlyUnderTheMouse)
{
	auto* gadget = attach(Core::ReferencePtr<ZoneControlGadget>::adopt(new ZoneControlGadget), Rect(0, 0, 20, 20));
	setState(kStateEnabled);
	update(*gadget);
	EXPECT_EQ(gadget->getShapeStyle().fillColor, 0u);
	EXPECT_EQ(gadget->getShapeStyle().strokeColor, 0u);
	draw(*gadget);
	EXPECT_EQ(pixel(10, 10), 0u) << "invisible away from the mouse";

	setState(kStateEnabled | kStateMouseInside);
	update(*gadget);
	const uint32 hover = buildSwitchColorSet(algorithm).hoverFill;
	EXPECT_EQ(gadget->getShapeStyle().fillColor, hover);
	EXPECT_EQ(gadget->getShapeStyle().strokeColor, hover);
	// A 12-pixel pad: (4, 4) to (16, 16), inset by half the line, corners of 2.5 pixels.
	const auto& segments = gadget->getShape()->getSegments();
	// Segments 0 and 2 are opposite corners: 4 + 0.5 = 4.5 and 16 - 0.5 = 15.5.
	ASSERT_EQ(segments.size(), 4u);
	EXPECT_DOUBLE_EQ(segments[0].corner.x, 4.5);
	EXPECT_DOUBLE_EQ(segments[2].corner.x, 15.5);
	EXPECT_DOUBLE_EQ(segments[0].radius, 2.5);
	draw(*gadget);
	EXPECT_EQ(pixel(10, 10), hover);
	// x = 2 lies inside the 20-pixel part but left of the pad's edge at 4, so it stays empty.
	EXPECT_EQ(pixel(2, 10), 0u);
	// The shift leaves the alpha byte: below 0x20 of 0xFF means that the curve covers under an
	// eighth of this pixel.
	EXPECT_LT(pixel(4, 4) >> 24, 0x20u) << "the rounded corner";
}

TEST_F(ZoneGadgets, TheHiliteAppearsInColour32WithSmallCornersWhateverThePosture)
{
	auto hilite = Core::ReferencePtr<Hilites::Hilite>::adopt(new Hilites::Hilite);
	// The hilite does not go through attach(): it is added to the control by hand and takes its
	// rectangle from the hilite part.
	attach(Core::ReferencePtr<CaptionGadget>::adopt(new CaptionGadget));
	control->addRenderer(hilite.get());
	control->setPartRect(Renderers::kHilitePart, Rect(0, 0, 100, 40));
	control->setPosture(kPostureRow | kPostureLeft);
	setState(kStateEnabled);
	hilite->updateColors(control.get(), &algorithm);
	EXPECT_EQ(hilite->getShapeRenderer().fillColor, 0x00FFFFFFu);
	EXPECT_EQ(hilite->getShapeRenderer().defaultDrawMode, Graphics::kDrawFill);
	// updateLayout() builds the shape, so this draw has nothing to paint. After the layout the
	// same pixel is still 0 for another reason: the fill is white with alpha 0.
	draw(*hilite);
	EXPECT_EQ(pixel(50, 20), 0u) << "no outline yet";
	hilite->updateLayout(control.get());
	draw(*hilite);
	EXPECT_EQ(pixel(50, 20), 0u) << "transparent white away from the mouse";

	setState(kStateEnabled | kStateMouseInside);
	hilite->updateColors(control.get(), &algorithm);
	const auto* first = hilite->getShape();
	hilite->updateLayout(control.get());
	EXPECT_NE(hilite->getShape(), first) << "rebuilt at every geometry update";
	for(const auto& segment : hilite->getShape()->getSegments())
		EXPECT_EQ(segment.radius, 1.5);
	draw(*hilite);
	EXPECT_EQ(pixel(50, 20), algorithm.getColor(32));
	// Column 99 is the last of the 100-pixel part, read at half height to stay clear of the
	// rounded corners.
	EXPECT_EQ(pixel(99, 20), algorithm.getColor(32)) << "the posture leaves the hilite whole";
}

TEST_F(ZoneGadgets, TheCaptionFillsItsRectangleInColour182)
{
	auto* caption = attach(Core::ReferencePtr<CaptionGadget>::adopt(new CaptionGadget), Rect(10, 0, 60, 40));
	caption->updateColors(control.get(), &algorithm);
	draw(*caption);
	// The rectangle runs from 10 up to but not including 60, so (59, 39) is its last pixel and x =
	// 60 the first one outside.
	EXPECT_EQ(pixel(10, 0), algorithm.getColor(182));
	EXPECT_EQ(pixel(59, 39), algorithm.getColor(182));
	EXPECT_EQ(pixel(60, 20), 0u);
}

// The error gadget has no update mask: a test gives it one.
class CrossedOut : public ErrorGadget
{
public:
	uint16 getUpdateMask() const override { return 0; }
};

TEST_F(ZoneGadgets, TheErrorGadgetCrossesOutTheWholeFrameInGold)
{
	auto error = Core::ReferencePtr<CrossedOut>::adopt(new CrossedOut);
	attach(Core::ReferencePtr<CaptionGadget>::adopt(new CaptionGadget), Rect(0, 0, 10, 10));
	// The gadget is never added to the control, which is just passed in as the product. Its
	// rectangle becomes the control's 100 by 40 frame, not the caption's 10 by 10 part.
	error->updateLayout(control.get());
	EXPECT_EQ(error->getOwnRect(), Rect(0, 0, 100, 40));
	draw(*error);
	const uint32 gold = GTK::Color(GTK::kGoldColor).toARGB();
	EXPECT_EQ(pixel(50, 0), gold) << "the frame";
	// At x = 30 the diagonals pass at y = 30 * 40 / 100 = 12 and at 40 - 12 = 28, so the middle
	// row is empty there.
	EXPECT_EQ(pixel(30, 20), 0u);
	// One painted pixel in the five rows around the centre (50, 20) is enough, so the count does
	// not depend on how the lines are rasterised.
	int32 crossing = 0;
	for(int32 y = 18; y <= 22; y++)
		crossing += pixel(50, y) != 0;
	EXPECT_GT(crossing, 0) << "the diagonals meet in the middle";
}

} // namespace
} // namespace Quillmark::AppUI::Gadgets::GadgetTesting
