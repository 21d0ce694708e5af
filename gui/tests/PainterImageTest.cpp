// Painter images and the painter view over the image generator stand-in: expand-only sizes,
// scale changes, derived painters for parameters, and the view's draw and pre-render requests.

#include "graphics/painters/PainterDirectory.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/PainterTestSupport.h"
#include "gui/painters/PreRenderer.h"
#include "gui/painters/SVGView.h"
#include "gui/tests/ViewTestSupport.h"

namespace Quillmark::ViewTesting {

namespace PainterImageTestDetail {

using Painters::Testing::GeneratorScope;
using Painters::Testing::rectangleDocument;

class PainterImageTest : public ViewTest
{
protected:
	// The base set-up runs first, then the scope registers "bar": 100 × 10, red, with its "color"
	// parameter bound to the fill of the element "box". The tests below rely on these numbers.
	void SetUp() override
	{
		ViewTest::SetUp();
		scope = std::make_unique<GeneratorScope>();
		scope->addPainter("bar", rectangleDocument(100, 10, "#ff0000"), {{"color", {"color", "box", "fill"}}});
	}
	void TearDown() override
	{
		scope.reset();
		ViewTest::TearDown();
	}

	std::unique_ptr<GeneratorScope> scope;
};

TEST_F(PainterImageTest, ExpandOnlyImagesNeverShrink)
{
	SVG::PainterImage image("bar");
	image.setFlags(SVG::PainterImage::kHorizontalExpandOnly);
	EXPECT_EQ(image.getDefaultSize(), (Geometry::IntSize{100, 10}));
	EXPECT_FLOAT_EQ(image.getDefaultAspectRatio(), 10.0f);
	image.render({100, 10});
	EXPECT_FALSE(image.getBitmap()); // rendering waits for the next draw
	image.ensureBitmap();
	ASSERT_TRUE(image.getBitmap());
	EXPECT_EQ(image.getBitmap()->getWidth(), 100);
	// With the flag set, a width below the default 100 is raised to it. Asking for 80 therefore
	// ends at 100, the size already held, and the bitmap is there without another ensureBitmap.
	image.render({80, 10});
	ASSERT_TRUE(image.getBitmap());
	EXPECT_EQ(image.getBitmap()->getWidth(), 100);
	EXPECT_EQ(image.getSize().width, 100);
	image.render({120, 10});
	EXPECT_FALSE(image.getBitmap()); // 120 was never rendered: nothing in the cache
	image.ensureBitmap();
	ASSERT_TRUE(image.getBitmap());
	EXPECT_EQ(image.getBitmap()->getWidth(), 120);
	// Back to 100: fetched from the painter's cache at once.
	image.setFlags(0);
	image.render({100, 10});
	ASSERT_TRUE(image.getBitmap());
	EXPECT_EQ(image.getBitmap()->getWidth(), 100);
}

TEST_F(PainterImageTest, AScaleChangeFetchesThePixelSizeOfTheNewScale)
{
	SVG::PainterImage image("bar");
	image.render({50, 5});
	// Both bitmaps are 50 × 5 units large, but the second has two pixels per unit and so 100 × 10
	// pixels.
	GTK::Bitmap single(50, 5, 0, 1.0), twice(50, 5, 0, 2.0);
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&single));
		image.drawAt(*device, Point(0, 0));
	}
	ASSERT_TRUE(image.getBitmap());
	UBitmap* first = image.getBitmap();
	EXPECT_EQ(pixelOf(single, 25, 2), 0xFFFF0000u);
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&twice));
		image.drawAt(*device, Point(0, 0));
	}
	EXPECT_EQ(image.getScale(), 2.0);
	// The size in units stays 50 × 5. Drawing on the second device moves the scale to 2, so the
	// pixel size is 50·2 × 5·2 = 100 × 10 and the bitmap of the first pass no longer fits.
	EXPECT_EQ(image.getPixelSize(), (Geometry::IntSize{100, 10}));
	ASSERT_TRUE(image.getBitmap());
	EXPECT_NE(image.getBitmap(), first);
	// The look-up uses pixels, not units. Wrapping its result in owned gives the reference back at
	// the end of the statement.
	EXPECT_EQ(IPtr<Graphics::IPlatformBitmap>(owned(image.getPainter()->findCachedImage({100, 10}))).get() != nullptr, true);
	// The last pixel of the 100 × 10 is red, so the picture fills the larger bitmap instead of
	// covering its first quarter.
	EXPECT_EQ(pixelOf(twice, 99, 9), 0xFFFF0000u);
}

TEST_F(PainterImageTest, ParametersUseDerivedPaintersMadeOnce)
{
	SVG::PainterImage image("bar");
	EXPECT_EQ(image.getPainterBaseName(), "bar");
	image.setParameter("color", Painters::formatRgba(0xFF0000FF));
	Painters::Painter* derived = image.getPainter();
	ASSERT_TRUE(derived);
	std::string name = Painters::getPainterName(derived);
	// A derived painter is named after its base with a hash of the parameters in brackets. The
	// hash is taken over the formatted text, so opaque blue 0xFF0000FF goes in as
	// "rgba(0,0,255,1.000000)".
	EXPECT_EQ(name, "bar(" + std::to_string(Painters::hashParameters({{"color", "rgba(0,0,255,1.000000)"}})) + ")");
	EXPECT_EQ(image.getPainterBaseName(), "bar");
	image.setParameter("color", Painters::formatRgba(0xFF0000FF));
	EXPECT_EQ(image.getPainter(), derived);
	image.render({100, 10});
	image.ensureBitmap();
	ASSERT_TRUE(image.getBitmap());
	EXPECT_EQ(GTK::Testing::pixelAt(image.getBitmap()->getDefaultRepresentation().bitmap, 50, 5), 0xFF0000FFu);

	// Another parameter starts again from the base painter.
	image.setColorParameter("bar", "color", 0xFF00FF00);
	EXPECT_NE(image.getPainter(), derived);
	// One parameter, not two: the green replaces the blue rather than being added to the derived
	// painter.
	EXPECT_EQ(image.getPainter()->getParameters().size(), 1u);
	// An unknown base name leaves no painter; the size stays.
	image.setParameterOf("nothing", "color", "red");
	EXPECT_FALSE(image.getPainter());
	EXPECT_EQ(image.getDefaultSize(), (Geometry::IntSize{0, 0}));
	EXPECT_EQ(image.getPainterBaseName(), "");
}

TEST_F(PainterImageTest, ViewsDrawTheirPainterAndAskForThePreRender)
{
	scope->addPainter("panel", rectangleDocument(40, 20, "#ff0000"));
	window->setRenderScaleFactor(2.0);
	auto* view = new SVG::View(Rect(10, 10, 60, 30), "panel");
	window->addView(view);
	// Rect takes left, top, right and bottom, so the view shrinks from 50 × 20 to 40 × 20 units.
	// At the window's factor of 2 the request must be for 80 × 40 pixels.
	view->setRect(Rect(10, 10, 50, 30), true);
	EXPECT_TRUE(view->isA("SVG::View"));
	EXPECT_TRUE(view->isTypeOf("UView", true));
	EXPECT_FALSE(view->clone());
	const auto& table = Painters::PreRenderer::instance().getTable();
	ASSERT_EQ(table.count(window), 1u);
	// The table is keyed by window, then by painter. This reference points into it and must not be
	// used after the drawing pass below, which empties the table.
	const auto& sizes = table.at(window).at(view->getImage().getPainter());
	EXPECT_EQ(sizes.count({80, 40}), 1u);

	// The drawing pass pre-renders, then the view draws what the cache holds.
	GTK::Bitmap bitmap(300, 200, 0, 1.0);
	renderWindow(*window, bitmap);
	EXPECT_TRUE(table.empty());
	EXPECT_EQ(pixelOf(bitmap, 15, 15), 0xFFFF0000u);
	EXPECT_NE(pixelOf(bitmap, 5, 5), 0xFFFF0000u);
	// Column 55 lay inside the view's first rectangle, which reached to 60, but lies outside the
	// one set later.
	EXPECT_NE(pixelOf(bitmap, 55, 15), 0xFFFF0000u);
	UBitmap* shown = view->getImage().getBitmap();
	ASSERT_TRUE(shown);
	// The same size again keeps the bitmap.
	view->setRect(Rect(10, 10, 50, 30), true);
	view->getImage().render({40, 20});
	EXPECT_EQ(view->getImage().getBitmap(), shown);
	Painters::PreRenderer::instance().removePreRenderer(view->getImage().getPainter());
	window->removeView(view);
	view->release();
}

} // namespace PainterImageTestDetail

} // namespace Quillmark::ViewTesting
