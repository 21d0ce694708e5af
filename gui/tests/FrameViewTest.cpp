// The frame view: its client rectangle by kind and title, the filled and outlined kinds read at
// pixels, the insets of wide outlines, and the kinds that take clicks and wheel movements.

#include "ControlWindowTestSupport.h"

#include "base/FMessage.h"
#include "gui/view/UScheme.h"
#include "gui/views/UFrame.h"

namespace Quillmark::HeadlessTesting {

class FrameViewTest : public ControlWindowTest
{
};

TEST_F(FrameViewTest, TheClientRectangleByKindAndTitle)
{
	const int32 titleHeight = UScheme::getDefault()->getFont(1).getStringSize(u"Output").height;
	struct Case
	{
		const char* name;
		int32 kind;
		const char16* title;
		Rect client;
	};
	const Case cases[] = {
	    {"group frame titled", 3, u"Output", Rect(2, titleHeight + 2, 98, 58)},
	    {"group frame untitled", 3, nullptr, Rect(2, 2, 98, 58)},
	    {"dialog frame titled", 2, u"Output", Rect(2, titleHeight + 2, 98, 58)},
	    {"work area titled", 0, u"Output", Rect(2, 2, 98, 58)},
	    {"solid rect", -1, u"Output", Rect(0, 0, 100, 60)},
	    {"round outline", -6, nullptr, Rect(0, 0, 100, 60)},
	    {"oval outline", -7, nullptr, Rect(2, 2, 98, 58)},
	    {"invisible", -8, nullptr, Rect(2, 2, 98, 58)},
	};
	for(const Case& c : cases)
	{
		IPtr<UFrame> frame = owned(new UFrame(Rect(10, 10, 110, 70), c.kind, c.title));
		EXPECT_EQ(frame->getClientRect(), c.client) << c.name;
	}
	// A title set later moves the client area down; setClientSize grows the frame around it.
	IPtr<UFrame> frame = owned(new UFrame(Rect(10, 10, 110, 70), 3, nullptr));
	frame->setName(u"Output");
	EXPECT_EQ(frame->getClientRect().top, titleHeight + 2);
	frame->setClientSize(Rect(0, 0, 200, 100), false);
	EXPECT_EQ(frame->getClientRect().getWidth(), 200);
	EXPECT_EQ(frame->getClientRect().getHeight(), 100);
	EXPECT_EQ(frame->getFrameRect().left, 10);
}

TEST_F(FrameViewTest, FilledAndOutlinedKindsDrawInTheFrameColour)
{
	const uint32 red = 0xFFD02020u;
	struct Probe
	{
		int32 x, y;
		bool coloured;
	};
	struct Case
	{
		const char* name;
		int32 kind;
		int32 radius;
		int32 width;
		std::vector<Probe> probes;
	};
	const Case cases[] = {
	    {"solid rect", -1, -1, 1, {{0, 0, true}, {50, 30, true}, {99, 59, true}}},
	    {"solid round rect radius 6", -2, 6, 1, {{0, 0, false}, {6, 6, true}, {50, 0, true}, {99, 59, false}}},
	    {"outline width 1", -4, -1, 1, {{0, 30, true}, {50, 0, true}, {2, 30, false}, {50, 30, false}}},
	    // Width 3 is inset by 2: the outline covers 1..3 and never the frame's own edge.
	    {"outline width 3", -4, -1, 3, {{0, 30, false}, {2, 30, true}, {50, 30, false}}},
	    {"oval width 3", -7, -1, 3, {{0, 0, false}, {50, 30, false}}},
	    {"invisible", -8, -1, 1, {{0, 0, false}, {50, 30, false}}},
	};
	for(const Case& c : cases)
	{
		auto* frame = openInWindow(new UFrame(Rect(0, 0, 100, 60), c.kind, red, nullptr), 100, 60);
		frame->setCornerRadius(c.radius);
		frame->setLineWidth(c.width);
		frame->invalid();
		controller->flush();
		savePicture(platform, (std::string("frame-") + std::to_string(-c.kind) + ".png").c_str());
		for(const Probe& probe : c.probes)
			EXPECT_EQ(platform->pixelAt(probe.x, probe.y) == red, probe.coloured) << c.name << " at " << probe.x << "," << probe.y;
		EXPECT_EQ(UScheme::getFrameRadius(), 0) << c.name << ": the radius stack is empty again";
		closeWindow();
	}

	// Made without a colour: alpha 0 shows nothing.
	auto* plain = openInWindow(new UFrame(Rect(0, 0, 100, 60), -1, nullptr), 100, 60);
	EXPECT_EQ(plain->getFrameColor().toARGB(), UFrame::kNoColor);
	EXPECT_NE(platform->pixelAt(50, 30), 0xFF000011u);
}

TEST_F(FrameViewTest, ATitledGroupFrameIsOutlinedAtItsOwnEdgesAroundItsClientArea)
{
	// The client area starts below the title; the outline must still lie on the frame's edges,
	// so that it encloses the children.
	openInWindow(new UFrame(Rect(0, 0, 100, 60), 3, u"Output"), 100, 60);
	savePicture(platform, "frame-titled-group.png");
	const uint32 plain = platform->pixelAt(50, 40);
	const auto inkAt = [&](int32 x0, int32 y0, int32 x1, int32 y1) {
		for(int32 y = y0; y <= y1; y++)
			for(int32 x = x0; x <= x1; x++)
				if(platform->pixelAt(x, y) != plain)
					return true;
		return false;
	};
	EXPECT_TRUE(inkAt(50, 57, 50, 59)) << "bottom edge";
	EXPECT_TRUE(inkAt(0, 45, 2, 45)) << "left edge";
	EXPECT_TRUE(inkAt(97, 45, 99, 45)) << "right edge";
	EXPECT_FALSE(inkAt(50, 30, 50, 50)) << "inside";
}

TEST_F(FrameViewTest, SpecialKindsTakeClicksAndWheels)
{
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	IPtr<UFrame> wheels = owned(new UFrame(Rect(0, 0, 50, 50), UFrame::kTakesWheel, nullptr));
	EXPECT_EQ(wheels->notify(wheel), 1);
	IPtr<UFrame> clicks = owned(new UFrame(Rect(0, 0, 50, 50), UFrame::kTakesClicks, nullptr));
	EXPECT_TRUE(clicks->onMouseDown(Point(5, 5)));
	EXPECT_NE(clicks->notify(wheel), 1);
	IPtr<UFrame> group = owned(new UFrame(Rect(0, 0, 50, 50), 3, u"Group"));
	EXPECT_FALSE(group->onMouseDown(Point(5, 5)));

	// A copy keeps kind, colour, radius and width.
	clicks->setCornerRadius(4);
	clicks->setLineWidth(0);
	IPtr<UFrame> copy = owned(static_cast<UFrame*>(clicks->clone()));
	EXPECT_EQ(copy->getKind(), UFrame::kTakesClicks);
	EXPECT_EQ(copy->getCornerRadius(), 4);
	EXPECT_EQ(copy->getLineWidth(), 1);
}

} // namespace Quillmark::HeadlessTesting
