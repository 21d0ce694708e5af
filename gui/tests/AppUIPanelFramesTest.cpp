// The frames of popup and palette windows on the headless platform: their geometry (client
// area, outline, title tab, close boxes, grips, palette margins), the renaming message, the
// pixels with the window active and inactive, and the close boxes that close on release.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/panels/PanelFrames.h"

#include <limits>
#include <string>

namespace Quillmark::AppUI::Panels {

namespace {

using Record = UI::Platform::MouseEventRecord;

constexpr int32 kMax = std::numeric_limits<int32>::max();

uint32 opaque(uint16 colorId)
{
	return Colors::getAppColor(colorId) | 0xFF000000u;
}

// The frame's text: opaque and nearly white, unlike the light outline and the cleared window
// behind the body's corners.
bool isWhitish(uint32 pixel)
{
	return pixel >> 24 == 0xFF && (pixel >> 16 & 0xFF) > 0xF0 && (pixel >> 8 & 0xFF) > 0xF0 && (pixel & 0xFF) > 0xF0;
}

// The radius of the shape's corner at the point, -1 when it has none there.
double cornerRadiusAt(const PanelFrameBase& frame, double x, double y)
{
	if(const GTK::ComplexShape::ShapePoints* shape = frame.getShape())
		for(const GTK::ComplexShape::ShapePoints::Segment& segment : shape->getSegments())
			if(segment.corner.x == x && segment.corner.y == y)
				return segment.radius;
	return -1;
}

} // namespace

class AppUIPanelFramesTest : public HeadlessTesting::HeadlessTest
{
protected:
	void TearDown() override
	{
		if(frameWindow && frameWindow->isWindowLive())
			frameWindow->closeAndRelease();
		frameWindow.reset();
		HeadlessTest::TearDown();
	}
	// The frame filling a new window of its size at (40, 40), open, active and drawn.
	template <class Frame>
	Frame* open(Frame* frame, uint32 style = 0)
	{
		const Point size = frame->getFrameSize();
		frameWindow = owned(new UWindow(Rect(40, 40, 40 + size.x, 40 + size.y), style, nullptr));
		frameWindow->addView(frame);
		frameWindow->open();
		platform = platformOf(*frameWindow);
		activate(true);
		return frame;
	}
	void activate(bool active)
	{
		controller->postActivation(platform, active);
		controller->processAll();
		controller->flush();
	}
	void click(int32 kind, double x, double y)
	{
		controller->advanceTime(2000);
		controller->postMouse(platform, kind, x, y, kind == Record::kUp ? 0 : 1);
		controller->processAll();
		FMessenger::instance()->deliverMessages();
	}
	bool windowClosing() const { return !frameWindow->isWindowLive() || frameWindow->hasWindowFlag(UWindow::kClosing); }
	int32 whitePixels(const Rect& area)
	{
		int32 count = 0;
		for(int32 y = area.top; y < area.bottom; y++)
			for(int32 x = area.left; x < area.right; x++)
				count += isWhitish(platform->pixelAt(x, y)) ? 1 : 0;
		return count;
	}

	IPtr<UWindow> frameWindow;
	HeadlessTesting::HeadlessWindow* platform = nullptr;
};

TEST_F(AppUIPanelFramesTest, ClassesAndGeometry)
{
	auto plain = owned(new PopupFrame(Rect(0, 0, 200, 120), nullptr));
	auto titled = owned(new PopupTitledFrame(Rect(0, 0, 200, 120), u"Tools"));
	auto palette = owned(new PopupPaletteFrame(Rect(2, 3, 4, 5)));
	struct Case
	{
		PanelFrameBase* frame;
		const char* className;
		const char* base;
		int32 border, titleHeight;
		bool closes;
		Rect client, outline, close, secondClose;
	} cases[] = {
	    {plain.get(), "PopupFrame", "PanelFrameBase", 12, 20, false, Rect(12, 12, 188, 108), Rect(5, 5, 195, 115),
	     Rect(0, 7, 27, 18), Rect()},
	    // The name moves the client area down by the title height.
	    {titled.get(), "PopupTitledFrame", "PopupFrame", 12, 20, true, Rect(12, 32, 188, 108), Rect(5, 25, 195, 115),
	     Rect(0, 7, 27, 18), Rect()},
	    // Inside the border of 4, the margins and 15 for each close box; the outline takes the
	    // margins back.
	    {palette.get(), "PopupPaletteFrame", "PanelFrameBase", 4, 0, true, Rect(21, 7, 77, 91), Rect(19, 4, 81, 96),
	     Rect(0, 2, 17, 15), Rect(83, 2, 100, 15)},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.className);
		EXPECT_STREQ(c.frame->isA(), c.className);
		for(const char* name : {c.base, "PanelFrameBase", "UView", "CmObject", "FObject"})
			EXPECT_TRUE(c.frame->isTypeOf(name)) << name;
		EXPECT_EQ(c.frame->clone(), nullptr);
		EXPECT_EQ(c.frame->getBorder(), c.border);
		EXPECT_EQ(c.frame->getTitleHeight(), c.titleHeight);
		EXPECT_EQ(c.frame->hasCloseButton(), c.closes);
		EXPECT_EQ(c.frame->getClientRect(), c.client);
		EXPECT_EQ(c.frame->getOutlineRect(), c.outline);
		EXPECT_EQ(c.frame->getCloseRect(), c.close);
		EXPECT_EQ(c.frame->getSecondCloseRect(), c.secondClose);
		EXPECT_NE(c.frame->getShape(), nullptr);
	}
	EXPECT_EQ(palette->getFrameRect(), Rect(0, 0, 100, 100));
	EXPECT_FALSE(palette->hasName());
	EXPECT_TRUE(plain->getTitleRect().isEmpty());
	EXPECT_EQ(plain->getGripRect(), Rect(8, 9, 190, 16)) << "from the left without a title";
	EXPECT_TRUE(palette->getTitleRect().isEmpty());
	EXPECT_EQ(plain->getFont().getColor().toARGB(), 0xFFFFFFFFu);
	EXPECT_EQ(plain->getFont().getSize(), UScheme::getCurrent(UScheme::getDefault())->getFont(5).getSize());

	// A tab ends after the name and 30 pixels; its upper corners are nearly square, and its
	// lower ones curve into the outline.
	const int32 nameWidth = titled->getFont().getStringWidth(u"Tools");
	EXPECT_EQ(titled->getTitleRect(), Rect(27, 5, 27 + nameWidth + 30, 25));
	EXPECT_EQ(titled->getGripRect(), Rect(27 + nameWidth + 30 + 8, 9, 190, 16));
	EXPECT_EQ(cornerRadiusAt(*titled, 27, 5), 1);
	EXPECT_EQ(cornerRadiusAt(*titled, 27 + nameWidth + 30, 5), 1);
	EXPECT_EQ(cornerRadiusAt(*titled, 27, 25), 4);
	EXPECT_EQ(cornerRadiusAt(*titled, 5, 25), 6);
	EXPECT_EQ(cornerRadiusAt(*titled, 195, 25), 6);

	// A name wider than the outline: the tab ends at its right edge, where the body's corner
	// gives way to the tab's rounded one.
	auto wide = owned(new PopupTitledFrame(Rect(0, 0, 80, 80), u"A title far wider than its frame"));
	EXPECT_EQ(wide->getTitleRect(), Rect(27, 5, 75, 25));
	EXPECT_EQ(cornerRadiusAt(*wide, 75, 5), 6);
	EXPECT_EQ(cornerRadiusAt(*wide, 75, 25), -1);

	// Smaller than its border: no outline to draw.
	auto tiny = owned(new PopupFrame(Rect(0, 0, 10, 10), nullptr));
	EXPECT_EQ(tiny->getShape(), nullptr);
}

TEST_F(AppUIPanelFramesTest, PaletteMarginsCountNegativesAsZeroAndFallBackToSix)
{
	struct Case
	{
		Rect given, used;
	} cases[] = {
	    {Rect(0, 0, 0, 0), Rect(6, 6, 6, 6)},
	    {Rect(-1, -7, -3, -9), Rect(6, 6, 6, 6)},
	    {Rect(-5, 2, 0, 0), Rect(0, 2, 0, 0)},
	    {Rect(1, 1, 1, 1), Rect(1, 1, 1, 1)},
	    // The sum leaves 32 bits (it would wrap to 0 there).
	    {Rect(kMax, kMax, 1, 1), Rect(6, 6, 6, 6)},
	    {Rect(kMax, 0, 0, 0), Rect(kMax, 0, 0, 0)},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.given.left << "," << c.given.top << "," << c.given.right << "," << c.given.bottom);
		auto palette = owned(new PopupPaletteFrame(c.given));
		EXPECT_EQ(palette->getMargins(), c.used);
		const Rect& client = palette->getClientRect();
		if(c.used.left < 50)
			EXPECT_EQ(client, Rect(4 + c.used.left + 15, 4 + c.used.top, 100 - 4 - c.used.right - 15, 100 - 4 - c.used.bottom));
		else
			EXPECT_TRUE(client.isEmpty()) << "no room inside the margins";
	}
}

TEST_F(AppUIPanelFramesTest, UpdateTitleRenamesAndMovesTheTab)
{
	auto* frame = open(new PopupTitledFrame(Rect(0, 0, 240, 120), nullptr));
	EXPECT_EQ(frame->getClientRect().top, 12);
	EXPECT_TRUE(frame->getTitleRect().isEmpty());

	auto message = owned(new FMessage("UpdateTitle"));
	message->setString16("title", u"Mixer");
	EXPECT_EQ(frame->notify(message), 1);
	EXPECT_EQ(std::string(frame->getName().text8()), "Mixer");
	EXPECT_EQ(frame->getClientRect().top, 32);
	const Rect mixer = frame->getTitleRect();
	EXPECT_EQ(mixer.top, 5);
	EXPECT_EQ(mixer.right, 27 + frame->getFont().getStringWidth(u"Mixer") + 30);

	message->setString16("title", u"Mixer and effects");
	frame->notify(message);
	EXPECT_GT(frame->getTitleRect().right, mixer.right);
	EXPECT_GT(frame->getGripRect().left, mixer.right + 8) << "the grips move with the tab";

	auto other = owned(new FMessage("UpdateName"));
	other->setString16("title", u"Ignored");
	EXPECT_EQ(frame->notify(other), 0);
	EXPECT_EQ(std::string(frame->getName().text8()), "Mixer and effects");

	// A window without a name takes its frame's when the frame attaches.
	EXPECT_TRUE(frameWindow->getName().isEmpty()) << "the frame had none then";
	auto named = owned(new UWindow(Rect(0, 0, 100, 100), 0, nullptr));
	named->addView(new PopupFrame(Rect(0, 0, 100, 100), u"Browser"));
	named->open();
	EXPECT_EQ(std::string(named->getName().text8()), "Browser");
	named->closeAndRelease();
}

TEST_F(AppUIPanelFramesTest, ATitledFrameShowsActivationTitleCloseBoxAndGrips)
{
	auto* frame = open(new PopupTitledFrame(Rect(0, 0, 200, 120), u"Tools"), UWindow::kStyleClientMovable);
	EXPECT_TRUE(frame->isMovable());
	savePicture(platform, "panel-frame-titled.png");
	EXPECT_EQ(platform->pixelAt(150, 25), opaque(15)) << "active outline";
	EXPECT_EQ(platform->pixelAt(100, 70), opaque(11)) << "inside the outline";
	EXPECT_EQ(platform->pixelAt(2, 60), opaque(3)) << "the body around it";
	EXPECT_EQ(platform->pixelAt(0, 0) >> 24, 0u) << "the window cleared to transparent behind the round corner";
	EXPECT_EQ(frameWindow->getBackgroundBrush().getColor().toARGB(), 0x00FFFFFFu);
	EXPECT_FALSE(frameWindow->getBackgroundBrush().getAntialias());
	EXPECT_GT(whitePixels(frame->getTitleRect()), 10) << "the name";
	EXPECT_GT(whitePixels(frame->getCloseRect()), 5) << "the X";
	const Rect& grip = frame->getGripRect();
	EXPECT_NE(platform->pixelAt((grip.left + grip.right) / 2, grip.top), opaque(3)) << "a grip line";

	activate(false);
	savePicture(platform, "panel-frame-titled-inactive.png");
	EXPECT_EQ(platform->pixelAt(150, 25), opaque(13)) << "inactive outline";
	EXPECT_EQ(platform->pixelAt(100, 70), opaque(11));
}

TEST_F(AppUIPanelFramesTest, APlainFrameHasNoCloseBoxAndNoGripsWithoutTheStyle)
{
	auto* frame = open(new PopupFrame(Rect(0, 0, 200, 120), u"Tools"));
	EXPECT_FALSE(frame->isMovable());
	savePicture(platform, "panel-frame-plain.png");
	const Rect& grip = frame->getGripRect();
	EXPECT_EQ(platform->pixelAt((grip.left + grip.right) / 2, grip.top), opaque(3));
	EXPECT_EQ(whitePixels(frame->getCloseRect()), 0);
	EXPECT_GT(whitePixels(frame->getTitleRect()), 10);

	click(Record::kDown, 12, 12);
	click(Record::kUp, 12, 12);
	EXPECT_FALSE(windowClosing()) << "the same place as a titled frame's X";
}

TEST_F(AppUIPanelFramesTest, CloseBoxesCloseTheirWindowOnRelease)
{
	open(new PopupTitledFrame(Rect(0, 0, 200, 120), u"Tools"));
	click(Record::kDown, 12, 12);
	EXPECT_FALSE(windowClosing()) << "not on the press";
	click(Record::kUp, 100, 12);
	EXPECT_FALSE(windowClosing()) << "released away from the X";
	click(Record::kDown, 12, 12);
	click(Record::kUp, 12, 12);
	EXPECT_TRUE(windowClosing());

	// The palette's second box, on the right; its window keeps its background.
	auto* palette = open(new PopupPaletteFrame(Rect(0, 0, 0, 0)));
	savePicture(platform, "panel-frame-palette.png");
	EXPECT_EQ(platform->pixelAt(0, 99), opaque(11)) << "the corner outside the rounded body";
	EXPECT_EQ(platform->pixelAt(50, 50), opaque(11));
	EXPECT_GT(whitePixels(palette->getCloseRect()), 5);
	EXPECT_GT(whitePixels(palette->getSecondCloseRect()), 5);
	click(Record::kDown, 92, 8);
	click(Record::kUp, 92, 8);
	EXPECT_TRUE(windowClosing());
}

} // namespace Quillmark::AppUI::Panels
