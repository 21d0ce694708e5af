// The tree scheme: colours taken from the view scheme, the background and text-font rules,
// metrics, the pixels of the built-in folder glyph and the expander box, and the folder icon
// of whichever platform is installed.

#include "ViewTestSupport.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/trees/GTreeInformer.h"
#include "gui/trees/GTreeSchemeImpl.h"
#include "gui/view/UScheme.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

namespace Quillmark {

namespace TreeSchemeTesting {

using Scheme = Core::ReferencePtr<GTreeSchemeImpl>;

// adopt takes over the reference that new starts with, so the returned pointer is the sole holder
// and the scheme goes when the test's local does.
Scheme makeScheme()
{
	return Scheme::adopt(new GTreeSchemeImpl);
}

// Draws the glyphs the test asks for through the scheme.
class GlyphView : public UView
{
public:
	explicit GlyphView(const Rect& frame) : UView(frame, nullptr) {}
	// The whole client area is filled with opaque blue before paint runs, so a pixel that no glyph
	// touched reads 0xFF0000FF, the value the tests call ground.
	int32 draw(const Rect& updateRect) override
	{
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(GTK::Color(0xFF0000FFu)));
		port.fillRect(getClientBounds());
		paint(port);
		return UView::draw(updateRect);
	}
	// The default is an empty lambda rather than an empty function, because calling an empty
	// std::function throws and a draw may come before a test sets its own.
	std::function<void(GTK::IDevice&)> paint = [](GTK::IDevice&) {};
};

} // namespace TreeSchemeTesting

using namespace TreeSchemeTesting;

TEST(TreeScheme, ColoursFontsAndMetrics)
{
	IPtr<UScheme> view = owned(new UScheme);
	view->resetToDefaults();
	const int32 focus = UScheme::findColorIndex("focus");
	const int32 select = UScheme::findColorIndex("listselect");
	ASSERT_GE(focus, 0);
	// Giving focus the very colour of listselect sets up the special case below: the scheme
	// answers red, not the shared colour.
	view->setColor(focus, view->getColor(select).getColor());
	{
		UScheme::ScopedCurrent current(view);
		Scheme scheme = makeScheme();
		EXPECT_EQ(scheme->getFocusColor(), GTK::Color(GTK::kRedColor)) << "a focus like the selection is red";
		EXPECT_EQ(scheme->getViewScheme(), view.get());
	}
	// With focus distinct from the selection again, the colour passes through unchanged. A new
	// scheme is made for this, under a current view scheme that now lasts to the end of the test.
	view->setColor(focus, GTK::Color(0xFF123456u));
	UScheme::ScopedCurrent current(view);
	Scheme scheme = makeScheme();
	EXPECT_EQ(scheme->getFocusColor(), GTK::Color(0xFF123456u));
	const GTK::Color listBack = view->getColor(UScheme::findColorIndex("listback")).getColor();
	EXPECT_EQ(scheme->getBackgroundColor(), listBack);
	scheme->setBackgroundColor(GTK::Color(0xFF00FF00u));
	EXPECT_EQ(scheme->getBackgroundColor(), GTK::Color(0xFF00FF00u));
	// A colour of four zeros counts as no background of its own: the green set above is dropped
	// and the list background shows through again.
	scheme->setBackgroundColor(GTK::Color(0, 0, 0, 0));
	EXPECT_EQ(scheme->getBackgroundColor(), listBack);
	EXPECT_EQ(scheme->getDropTargetColor().toARGB(), 0xFF787878u);
	EXPECT_EQ(scheme->getGridColor().toARGB(), 0xFFA0A0A0u);

	// The text font keeps the list text colour; the drawing state colours the shared copy.
	GTK::Font font;
	font.setColor(GTK::Color(0xFF00FF00u));
	scheme->setTextFont(font);
	EXPECT_EQ(scheme->getTextFont().getColor().toARGB(), scheme->getTextColorValue());
	// A text colour value of 0 turns the override off, so the font set next keeps its own green.
	// Before this, the same font came back in the list text colour.
	scheme->setTextColorValue(0);
	scheme->setTextFont(font);
	EXPECT_EQ(scheme->getTextFont().getColor().toARGB(), 0xFF00FF00u);
	// The drawing state is static in GTreeInformer, not part of the scheme. Each flag is put back
	// after its check, since one left set would colour the fonts of whatever draws later in the
	// process.
	GTreeInformer::setDrawSelected(true);
	EXPECT_EQ(scheme->getTextFont().getColor(), scheme->getSelectedTextColor());
	GTreeInformer::setDrawSelected(false);
	GTreeInformer::setDrawEnabled(false);
	EXPECT_EQ(scheme->getTextFont().getColor(), scheme->getDisabledTextColor());
	GTreeInformer::setDrawEnabled(true);

	EXPECT_EQ(scheme->getRowHeight(), 16);
	// Zero and negative heights both end up as 1, so a row can't vanish or run backwards.
	for(int32 height : {0, -5})
	{
		scheme->setRowHeight(height);
		EXPECT_EQ(scheme->getRowHeight(), 1) << height;
	}
	EXPECT_EQ(scheme->getIndent(), 20);
	EXPECT_EQ(scheme->getExpanderSize(), 11);
	scheme->setMargins(0, 1);
	EXPECT_EQ(scheme->getLeftMargin() + scheme->getTopMargin(), 1);

	// One folder bitmap alone draws nothing.
	IPtr<UBitmap> bitmap = owned(UBitmap::create(4, 4, 1.0));
	scheme->setFolderBitmaps(bitmap, nullptr);
	IPtr<UBitmap> target = owned(UBitmap::create(4, 4, 1.0));
	// The device draws into target, which is declared first and so is released after it.
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(target.get()));
	EXPECT_FALSE(scheme->drawFolderBitmap(*device, Rect(0, 0, 4, 4), false, false));
	// The same bitmap may serve for both states; what counts is that neither of the two is null.
	scheme->setFolderBitmaps(bitmap, bitmap);
	EXPECT_TRUE(scheme->drawFolderBitmap(*device, Rect(0, 0, 4, 4), true, false));
	scheme->update();
	EXPECT_FALSE(scheme->drawFolderBitmap(*device, Rect(0, 0, 4, 4), true, false)) << "update drops the bitmaps";
}

using TreeSchemePixels = ViewTesting::ViewTest;

TEST_F(TreeSchemePixels, TheFolderIconComesFromThePlatformInstalledAtTheDraw)
{
	Scheme scheme = makeScheme();
	auto* view = new GlyphView(Rect(0, 0, 40, 20));
	window->addView(view);
	// The lambda refers to the local scheme, so rendering has to happen while the test body is
	// still running.
	view->paint = [&](GTK::IDevice& port) { scheme->drawFolderIcon(port, Rect(0, 0, 20, 16), false, false); };
	// Each call renders the window afresh, so the icon is chosen anew each time. A failed render
	// gives 0, which matches neither of the two opaque colours expected.
	auto middle = [&] {
		IPtr<UBitmap> bitmap = owned(window->renderToBitmap(false));
		return bitmap ? ViewTesting::pixelOf(*bitmap, 10, 9) : 0u;
	};
	const uint32 builtIn = 0xFFFFFF00u, platformFolder = 0xFF5B9BD5u;
	EXPECT_EQ(middle(), builtIn);
	// The same scheme and view stay in use across the install and the uninstall, so a scheme that
	// kept the icon of its first draw would fail the checks that follow.
	ASSERT_TRUE(UI::Platform::Headless::install(HeadlessTesting::testOptions()));
	EXPECT_EQ(middle(), platformFolder) << "the platform's own folder icon";
	UI::Platform::Headless::uninstall();
	EXPECT_EQ(middle(), builtIn) << "with no platform the built-in glyph again";
}

TEST_F(TreeSchemePixels, TheBuiltInFolderAndTheExpanderBox)
{
	Scheme scheme = makeScheme();
	auto* view = new GlyphView(Rect(0, 0, 200, 40));
	window->addView(view);
	view->paint = [&](GTK::IDevice& port) {
		scheme->drawFolderIcon(port, Rect(0, 0, 20, 16), false, false);
		scheme->drawFolderIcon(port, Rect(30, 0, 50, 16), true, false);
		scheme->drawFolderIcon(port, Rect(60, 20, 80, 30), false, false);
		scheme->drawExpander(port, Rect(90, 0, 110, 16), false, false);
		scheme->drawExpander(port, Rect(120, 0, 140, 16), true, false);
		// The size is changed for one box only and put back at once. Otherwise a second run of
		// this lambda would draw the first two boxes at size 10 as well.
		scheme->setExpanderSize(10);
		scheme->drawExpander(port, Rect(150, 0, 170, 16), true, false);
		scheme->setExpanderSize(11);
	};
	IPtr<UBitmap> bitmap = owned(window->renderToBitmap(false));
	ASSERT_TRUE(bitmap);
	auto at = [&](int32 x, int32 y) { return ViewTesting::pixelOf(*bitmap, x, y); };
	const uint32 yellow = 0xFFFFFF00u, white = 0xFFFFFFFFu, black = 0xFF000000u, ground = 0xFF0000FFu;
	// Line and mark colours are asked of the scheme, so the pixel checks hold whatever colours it
	// has.
	const uint32 line = scheme->getLineColor().toARGB();
	const uint32 mark = scheme->getTextColorValue();

	// Closed at y = (16 - 12) / 2 = 2: the body, the white edge at y + 4, the black one at y + 11.
	EXPECT_EQ(at(10, 9), yellow);
	EXPECT_EQ(at(10, 6), white);
	EXPECT_EQ(at(10, 13), black);
	EXPECT_EQ(at(1, 9), ground) << "the body starts at x + 3";
	// Open: no white edge, the flap reaches x + 0 at y + 6.
	EXPECT_EQ(at(40, 6), yellow);
	EXPECT_EQ(at(33, 10), yellow);
	// A rect 10 high puts the glyph at y = top - 1.
	EXPECT_EQ(at(70, 23), white);
	EXPECT_EQ(at(70, 30), black);

	// The box is centred in 21 x 16: an 11-pixel square at (95, 2); plus when collapsed.
	EXPECT_EQ(at(95, 7), line);
	EXPECT_EQ(at(105, 7), line);
	EXPECT_EQ(at(94, 7), ground);
	EXPECT_EQ(at(106, 7), ground);
	// The box's middle is (95 + 5, 2 + 5) = (100, 7). One pixel above it only the upright bar can
	// leave a mark, which is why row 6 separates plus from minus.
	EXPECT_EQ(at(100, 6), mark) << "the cross bar of the plus";
	EXPECT_EQ(at(130, 7), mark);
	EXPECT_NE(at(130, 6), mark) << "a minus has no cross bar";
	// Size 10 is drawn 11 wide.
	EXPECT_EQ(at(155, 7), line);
	EXPECT_EQ(at(165, 7), line);
	EXPECT_EQ(at(166, 7), ground);
}

} // namespace Quillmark
