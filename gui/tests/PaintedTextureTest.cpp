// Painted textures over the image generator stand-in: each weave laid out in an offscreen and
// checked at chosen pixels, the factory's refusals, the painter's colour, the sizes it renders,
// and "painted" elements of a skin built by the wizard.

#include "ViewTestSupport.h"

#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/PainterTestSupport.h"
#include "graphics/tests/PictureTestSupport.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UTexture.h"

#include <fstream>

namespace Quillmark {

namespace {

constexpr uint32 kRed = 0xFFFF0000u;
constexpr uint32 kBlue = 0xFF0000FFu;
constexpr uint32 kGreen = 0xFF00FF00u;

// 10 × 8: the left half is the "box" (red, its fill bound to the "color" property), the right
// half blue, so that a pixel tells which side of the painter lies under it. It stretches to any
// size it is rendered at.
const char* const kStripe = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="8" viewBox="0 0 10 8"
  preserveAspectRatio="none">
  <rect id="box" width="5" height="8" fill="#ff0000"/><rect x="5" width="5" height="8" fill="#0000ff"/></svg>)";

class PaintedTextureTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		scope = std::make_unique<Painters::Testing::GeneratorScope>();
		scope->addPainter("stripe", kStripe, {{"color", {"color", "box", "fill"}}});
	}
	void TearDown() override
	{
		scope.reset();
		ViewTest::TearDown();
	}

	// The texture drawn over destination of a fresh transparent 50 × 24 bitmap.
	IPtr<UBitmap> drawInto(UTexture& texture, const Rect& destination = Rect(0, 0, 40, 20))
	{
		IPtr<UBitmap> target = owned(UBitmap::create(50, 24, 1.0));
		if(!target)
			return {};
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(target));
		texture.draw(*device, destination, Rect(0, 0, 1000, 1000), nullptr);
		return target;
	}

	std::unique_ptr<Painters::Testing::GeneratorScope> scope;
};

IPtr<UTexture> painted(const char8* name, int32 weave, uint32 style = 0, const Rect& margins = Rect(2, 2, 2, 2))
{
	return owned(UTexture::createPainted(name, weave, style, margins));
}

} // namespace

TEST_F(PaintedTextureTest, EveryWeaveKeepsThePainterSidesWithinTheDestination)
{
	struct Case
	{
		int32 weave;
		const char8* className;
	};
	for(const Case& entry : {Case{1, "UTexturePaintedTiledHoriz"}, Case{3, "UTexturePaintedTiledMarginHoriz"},
	                         Case{6, "UTexturePaintedTiledMarginArea"}, Case{7, "UTexturePaintedTiledMarginEdge"},
	                         Case{8, "UTexturePaintedScaledArea"}, Case{11, "UTexturePaintedScaledMarginArea"},
	                         Case{12, "UTexturePaintedScaledMarginEdge"}})
	{
		SCOPED_TRACE(entry.weave);
		IPtr<UTexture> texture = painted("stripe", entry.weave);
		ASSERT_TRUE(texture);
		EXPECT_STREQ(texture->isA(), entry.className);
		EXPECT_TRUE(texture->isTypeOf("UTexturePaintedWeave"));
		EXPECT_TRUE(texture->isTypeOf("FObject"));
		IPtr<UBitmap> target = drawInto(*texture);
		ASSERT_TRUE(target);
		EXPECT_EQ(ViewTesting::pixelOf(*target, 1, 10), kRed);
		EXPECT_EQ(ViewTesting::pixelOf(*target, 38, 10), kBlue);
		EXPECT_EQ(ViewTesting::pixelOf(*target, 45, 10), 0u);
		EXPECT_EQ(ViewTesting::pixelOf(*target, 10, 22), 0u);
	}
}

TEST_F(PaintedTextureTest, TilesAndStretchesShowThePainterWhereExpected)
{
	// Tiled across at the painter's own width: columns 12 and 17 are columns 2 and 7 again.
	IPtr<UTexture> tiled = painted("stripe", 1);
	IPtr<UBitmap> target = drawInto(*tiled);
	ASSERT_TRUE(target);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 12, 5), kRed);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 17, 5), kBlue);
	// Stretched: the left half of the destination is the painter's left half.
	IPtr<UTexture> scaled = painted("stripe", 8, SVG::PainterImage::kHorizontalExpandOnly);
	EXPECT_EQ(static_cast<UTexturePaintedWeave*>(scaled.get())->getImage().getFlags(), 0u);
	target = drawInto(*scaled);
	ASSERT_TRUE(target);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 15, 5), kRed);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 25, 5), kBlue);
	// Wherever the destination lies.
	IPtr<UTexture> nine = painted("stripe", 11);
	target = drawInto(*nine, Rect(10, 4, 30, 14));
	ASSERT_TRUE(target);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 11, 5), kRed);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 28, 12), kBlue);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 5, 5), 0u);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 32, 5), 0u);
}

TEST_F(PaintedTextureTest, UnknownPaintersAndWeavesMakeNoTexture)
{
	EXPECT_FALSE(painted(nullptr, 8));
	EXPECT_FALSE(painted("", 8));
	EXPECT_FALSE(painted("nothing", 8));
	for(int32 weave : {0, 2, 4, 5, 9, 10, 13, -1})
		EXPECT_FALSE(painted("stripe", weave)) << weave;
	EXPECT_FALSE(owned(UTexture::createPaintedWithColor("nothing", 8, UColor(kGreen), 0, Rect())));
	// Properties of other textures are left alone.
	UTexturePaintedWeave::setProperty(nullptr, "color", "#00ff00");
}

TEST_F(PaintedTextureTest, TheColourReachesThePainter)
{
	IPtr<UTexture> texture = owned(UTexture::createPaintedWithColor("stripe", 8, UColor(kGreen), 0, Rect()));
	ASSERT_TRUE(texture);
	IPtr<UBitmap> target = drawInto(*texture);
	ASSERT_TRUE(target);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 5, 5), kGreen);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 35, 5), kBlue);
	// A named property set afterwards replaces it.
	UTexturePaintedWeave::setColorProperty(texture, "color", UColor(0xFF00FFFFu));
	target = drawInto(*texture);
	ASSERT_TRUE(target);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 5, 5), 0xFF00FFFFu);
}

TEST_F(PaintedTextureTest, RenderSizesFollowTheDestination)
{
	IPtr<UTexture> tiled = painted("stripe", 1);
	const SVG::PainterImage& image = static_cast<UTexturePaintedWeave*>(tiled.get())->getImage();
	// Made at the painter's own size.
	EXPECT_EQ(image.getSize(), (Geometry::IntSize{10, 8}));
	// Heights step by 64, a whole step above a multiple.
	for(auto [height, rendered] : {std::pair{100, 128}, std::pair{128, 192}, std::pair{1, 64}})
	{
		drawInto(*tiled, Rect(0, 0, 40, height));
		EXPECT_EQ(image.getSize(), (Geometry::IntSize{10, rendered})) << height;
	}
	IPtr<UTexture> margin = painted("stripe", 3);
	drawInto(*margin, Rect(0, 0, 40, 17));
	EXPECT_EQ(static_cast<UTexturePaintedWeave*>(margin.get())->getImage().getSize(), (Geometry::IntSize{10, 17}));

	// The nine parts are laid out again only for a new size.
	IPtr<UTexture> nine = painted("stripe", 11);
	auto* cachedOwner = static_cast<UTexturePaintedScaledMarginArea*>(nine.get());
	EXPECT_FALSE(cachedOwner->getCachedBitmap());
	drawInto(*nine);
	UBitmap* first = cachedOwner->getCachedBitmap();
	ASSERT_TRUE(first);
	drawInto(*nine);
	EXPECT_EQ(cachedOwner->getCachedBitmap(), first);
	drawInto(*nine, Rect(0, 0, 30, 20));
	ASSERT_TRUE(cachedOwner->getCachedBitmap());
	EXPECT_EQ(cachedOwner->getCachedBitmap()->getWidth(), 30);
}

TEST_F(PaintedTextureTest, EmptyDestinationsDrawNothing)
{
	for(int32 weave : {1, 3, 6, 7, 8, 11, 12})
	{
		SCOPED_TRACE(weave);
		IPtr<UTexture> texture = painted("stripe", weave);
		ASSERT_TRUE(texture);
		for(const Rect& destination : {Rect(0, 0, 0, 0), Rect(0, 0, 40, 0), Rect(0, 0, 0, 20)})
		{
			IPtr<UBitmap> target = drawInto(*texture, destination);
			ASSERT_TRUE(target);
			EXPECT_EQ(ViewTesting::pixelOf(*target, 0, 0), 0u);
			EXPECT_EQ(ViewTesting::pixelOf(*target, 1, 1), 0u);
		}
	}
	IPtr<UTexture> nine = painted("stripe", 11);
	drawInto(*nine, Rect(0, 0, 40, 0));
	EXPECT_FALSE(static_cast<UTexturePaintedScaledMarginArea*>(nine.get())->getCachedBitmap());
	// Nine parts of a size no bitmap can have: nothing, and nothing kept.
	IPtr<UBitmap> target = drawInto(*nine, Rect(0, 0, 1 << 30, 20));
	ASSERT_TRUE(target);
	EXPECT_EQ(ViewTesting::pixelOf(*target, 1, 10), 0u);
	EXPECT_FALSE(static_cast<UTexturePaintedScaledMarginArea*>(nine.get())->getCachedBitmap());
}

TEST_F(PaintedTextureTest, SkinElementsMakePaintedViews)
{
	PictureTesting::TemporaryFolder folder;
	std::ofstream(folder.path() + "/skin.xml")
	    << "<skin><templates><template name='main' size='0,0,100,100'>"
	       "<painted size='0,0,40,20' painter='stripe' weave='scaled-area'/>"
	       "<painted size='0,30,40,20' painter='stripe' weave='tiled-horizontal' color='#00FF00'/>"
	       "<painted size='50,0,40,20' painter='nothing' weave='scaled-area'/>"
	       "<painted size='50,30,40,20' painter='stripe' weave='scaled-margin-vertical'/>"
	       "</template></templates></skin>";
	UIWizard wizard;
	ASSERT_TRUE(wizard.loadSkin(folder.path() + "/skin.xml"));
	UIWizard::AlternateWizard current(&wizard);
	UView* root = wizard.createView("main", nullptr, nullptr);
	ASSERT_NE(root, nullptr);
	window->addView(root);
	ASSERT_EQ(root->getChildCount(), 4);
	for(int32 i = 0; i < 4; ++i)
		EXPECT_STREQ(root->getChild(i)->isA(), "UTextureView");
	// An unknown painter and a weave without a painted texture leave the view empty.
	EXPECT_TRUE(static_cast<UTextureView*>(root->getChild(0))->getTexture());
	EXPECT_FALSE(static_cast<UTextureView*>(root->getChild(2))->getTexture());
	EXPECT_FALSE(static_cast<UTextureView*>(root->getChild(3))->getTexture());

	GTK::Bitmap rendered(100, 100, 0, 1.0);
	ViewTesting::renderWindow(*window, rendered);
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 5, 5), kRed);
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 35, 5), kBlue);
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 2, 35), kGreen);
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 7, 35), kBlue);
	EXPECT_NE(ViewTesting::pixelOf(rendered, 55, 5), kRed);
}

} // namespace Quillmark
