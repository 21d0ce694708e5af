// Bitmaps drawn from SVG documents: sizes taken from the drawing and refused when unusable,
// renderings at any scale, attribute changes that redraw, resized copies and file loading.

#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/PainterTestSupport.h"
#include "graphics/tests/PictureTestSupport.h"
#include "gui/painters/SVGBitmap.h"
#include "gui/tests/ViewTestSupport.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Quillmark::ViewTesting {

namespace SVGBitmapTestDetail {

using Painters::Testing::GeneratorScope;
using Painters::Testing::RecordingDocument;
using Painters::Testing::rectangleDocument;
using SVG::Private::AttributePairs;
using SVG::Private::Bitmap;
using SVG::Private::BitmapProvider;

using ProviderPtr = Core::ReferencePtr<BitmapProvider>;

// Checks vector bitmaps at three levels: the provider that turns a drawing into pixels, the bitmap
// built on it, and loading from a file. Where sizes and the number of renderings matter, a
// recording document stands in for a drawing and logs its render calls; where pixels matter, a red
// rectangle is loaded through the generator. The generator scope is made after the base fixture's
// set-up and dropped before its tear-down. Documents and providers are reference-counted, and a
// recording document's call log has to outlive it.
class SVGBitmapTest : public ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		scope = std::make_unique<GeneratorScope>();
	}
	void TearDown() override
	{
		scope.reset();
		ViewTest::TearDown();
	}
	// Gives 0, transparent black, when there is no rendering, so a missing one fails the colour
	// comparison instead of crashing.
	static uint32 pixel(const Bitmap& bitmap, double scale, int32 x, int32 y)
	{
		GTK::BitmapRepresentation representation = bitmap.getRepresentationForScale(scale);
		return representation ? GTK::Testing::pixelAt(representation.bitmap.get(), x, y) : 0;
	}

	std::unique_ptr<GeneratorScope> scope;
};

// The two sides are judged separately: a side is floored when it lies between 0 and 32,767, and
// taken as 0 when it is negative, infinite, larger or not a number. So 0.4 floors to 0, 32767 is
// kept, and 32768 becomes 0 while the height of 2 beside it stands.
TEST_F(SVGBitmapTest, ProviderSizesAreTheDrawingsFlooredAndUnusableOnesCountAsNothing)
{
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	struct Case
	{
		double width, height;
		int32 takenWidth, takenHeight;
	};
	const Case cases[] = {
	    {100.7, 50.2, 100, 50}, {0.4, 1.0, 0, 1},       {nan, 20, 0, 20},  {-5, 10, 0, 10},
	    {inf, inf, 0, 0},       {1e12, 30, 0, 30},      {32767, 1, 32767, 1}, {32768, 2, 0, 2},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
		std::vector<std::string> calls;
		auto* document = new RecordingDocument(&calls);
		document->documentWidth = c.width;
		document->documentHeight = c.height;
		ProviderPtr provider = ProviderPtr::adopt(new BitmapProvider(document));
		// The provider holds a reference of its own, so giving up the creator's here leaves the
		// provider as the owner.
		document->release();
		EXPECT_EQ(provider->getSize(nullptr), (Geometry::IntSize{c.takenWidth, c.takenHeight}));
		// An empty side renders nothing at all.
		if(c.takenWidth == 0 || c.takenHeight == 0)
		{
			EXPECT_EQ(provider->createBitmap(nullptr, 1.0), nullptr);
			EXPECT_TRUE(calls.empty());
		}
	}
}

// The size is floored before it is scaled: 100.7 by 50.2 at 2.0 gives 200 by 100, where scaling
// first would give a width of 201.
TEST_F(SVGBitmapTest, RenderingAsksForTheScaledPixelSizeAndRefusesUnusableScales)
{
	std::vector<std::string> calls;
	auto* document = new RecordingDocument(&calls);
	document->documentWidth = 100.7;
	document->documentHeight = 50.2;
	ProviderPtr provider = ProviderPtr::adopt(new BitmapProvider(document));
	document->release();
	EXPECT_EQ(provider->resolveScale(nullptr, 1.37), 1.37);

	IPtr<Graphics::IPlatformBitmap> rendered = owned(provider->createBitmap(nullptr, 2.0));
	EXPECT_NE(rendered, nullptr);
	EXPECT_EQ(calls, (std::vector<std::string>{"render 200x100"}));

	calls.clear();
	// 400.0 is finite but would need 100 * 400 = 40,000 pixels, past the 32,767 a side may have.
	for(double scale : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 400.0})
		EXPECT_EQ(provider->createBitmap(nullptr, scale), nullptr) << scale;
	EXPECT_TRUE(calls.empty());

	// A bitmap over it draws at the scale it was made for.
	IPtr<Bitmap> bitmap = owned(new Bitmap(provider.get(), 2.0));
	EXPECT_TRUE(bitmap->isVectorBased());
	EXPECT_TRUE(bitmap->hasFlag(1));
	EXPECT_EQ(bitmap->getWidth(), 100);
	EXPECT_EQ(bitmap->getHeight(), 50);
	EXPECT_EQ(calls, (std::vector<std::string>{"render 200x100"}));
}

// A drawing's size comes from outside: one whose pixels at the scale asked for would exceed a
// side of 32,767 or 8192 × 8192 in all is rendered at the largest scale within both and drawn up
// from there, its size in points kept; smaller ones render at the scale asked for.
TEST_F(SVGBitmapTest, ADrawingTooLargeForItsScaleRendersAtTheLargestScaleWithinTheBounds)
{
	struct Case
	{
		double width, height, scale;
		bool scaled;
	};
	// 32767 by 17384 is about 570 million pixels against a bound of 67,108,864, so its scale comes
	// down to about 0.343. 20000 wide at 2.0 breaks the side bound instead and comes down to about
	// 1.638. 8192 by 8192 and 16384 by 4096 meet the pixel bound exactly and are still allowed.
	const Case cases[] = {{32767, 17384, 1.0, true}, {32767, 32767, 2.0, true}, {20000, 10, 2.0, true},
	                      {8192, 8192, 1.0, false},  {16384, 4096, 1.0, false}, {100, 50, 1.37, false}};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.scale));
		std::vector<std::string> calls;
		auto* document = new RecordingDocument(&calls);
		document->documentWidth = c.width;
		document->documentHeight = c.height;
		ProviderPtr provider = ProviderPtr::adopt(new BitmapProvider(document));
		document->release();
		const double resolved = provider->resolveScale(nullptr, c.scale);
		if(!c.scaled)
			EXPECT_EQ(resolved, c.scale);
		else
		{
			EXPECT_LT(resolved, c.scale);
			// Too many pixels are refused at the scale asked for, without rendering.
			EXPECT_EQ(provider->createBitmap(nullptr, c.scale), nullptr);
			EXPECT_TRUE(calls.empty());
		}
		// The bitmap draws at the resolved scale, which is why it succeeds where createBitmap with
		// the scale asked for gave null.
		IPtr<Bitmap> bitmap = owned(new Bitmap(provider.get(), c.scale));
		GTK::BitmapRepresentation representation = bitmap->getNearestRepresentation(c.scale);
		ASSERT_TRUE(representation);
		EXPECT_EQ(representation.scale, resolved);
		double width = 0, height = 0;
		representation.bitmap->getPixelSize(width, height);
		EXPECT_LE(width, 32767);
		EXPECT_LE(height, 32767);
		EXPECT_LE(width * height, double(int64(1) << 26));
		EXPECT_NEAR(width, std::floor(c.width * resolved), 1);
		EXPECT_EQ(calls.size(), 1u);
		EXPECT_EQ(bitmap->getWidth(), int32(c.width));
		EXPECT_EQ(bitmap->getHeight(), int32(c.height));
	}
}

TEST_F(SVGBitmapTest, AttributeChangesRedrawWhileUnknownElementsKeepTheRenderings)
{
	IPtr<PictureMill::IDocument> document = scope->load(rectangleDocument(20, 10, "#ff0000"));
	ASSERT_NE(document, nullptr);
	IPtr<Bitmap> bitmap = owned(Bitmap::create(document, 1.0));
	EXPECT_EQ(pixel(*bitmap, 1.0, 5, 5), 0xFFFF0000u);
	// Kept to compare by identity: the same bitmap afterwards means nothing was drawn again, a
	// different one that the change replaced the rendering.
	GTK::BitmapRepresentation before = bitmap->getRepresentationForScale(1.0);

	EXPECT_FALSE(bitmap->setElementAttributes("nothing", {{"fill", "#0000ff"}}));
	EXPECT_EQ(bitmap->getRepresentationForScale(1.0).bitmap, before.bitmap);
	EXPECT_FALSE(bitmap->setElementAttributes(nullptr, {{"fill", "#0000ff"}}));

	EXPECT_TRUE(bitmap->setElementAttributes("box", {{"fill", "#0000ff"}}));
	EXPECT_NE(bitmap->getRepresentationForScale(1.0).bitmap, before.bitmap);
	EXPECT_EQ(pixel(*bitmap, 1.0, 5, 5), 0xFF0000FFu);
	// The rendering at 2.0 is 40 by 20 pixels, so (30, 15) is inside it and would lie outside the
	// one at 1.0.
	EXPECT_EQ(pixel(*bitmap, 2.0, 30, 15), 0xFF0000FFu);

	// The document is handed out under its own identifier, with a reference for the caller.
	void* handed = nullptr;
	ASSERT_EQ(bitmap->queryInterface(Bitmap::kImageIID, &handed), ResultOk);
	EXPECT_EQ(handed, document.get());
	static_cast<PictureMill::IDocument*>(handed)->release();
	// A plain bitmap takes no attributes.
	IPtr<UBitmap> plain = owned(UBitmap::create(4, 4, 1.0));
	EXPECT_FALSE(plain->setElementAttributes("box", {{"fill", "#0000ff"}}));
	EXPECT_FALSE(plain->isVectorBased());
}

TEST_F(SVGBitmapTest, AttributeListsAnswerInsideTheirPairsOnly)
{
	AttributePairs pairs{{"fill", "#00ff00"}, {"opacity", "0.5"}};
	SVG::Private::ElementAttributeList list(pairs);
	EXPECT_EQ(list.getCount(), 2);
	EXPECT_EQ(list.getAt(-1), nullptr);
	EXPECT_EQ(list.getAt(2), nullptr);
	EXPECT_EQ(list.getAt(std::numeric_limits<int32>::min()), nullptr);
	FUnknown* second = list.getAt(1);
	ASSERT_NE(second, nullptr);
	// A second request gives the same object, not a new one. Neither is released here, unlike the
	// attribute from queryInterface, which carries a reference.
	EXPECT_EQ(list.getAt(1), second);
	void* object = nullptr;
	ASSERT_EQ(second->queryInterface(PictureMill::IElementAttribute::iid, &object), ResultOk);
	auto* attribute = static_cast<PictureMill::IElementAttribute*>(object);
	EXPECT_STREQ(attribute->getAttributeName(), "opacity");
	EXPECT_STREQ(attribute->getAttributeValue(), "0.5");
	attribute->release();
	EXPECT_EQ(second->queryInterface(IList::iid, &object), ResultNoInterface);
	EXPECT_EQ(second->queryInterface(PictureMill::IElementAttribute::iid, nullptr), ResultInvalidArgument);

	AttributePairs none;
	SVG::Private::ElementAttributeList empty(none);
	EXPECT_EQ(empty.getCount(), 0);
	EXPECT_EQ(empty.getAt(0), nullptr);

	// The last release of an attribute marks its count before it goes.
	auto* lone = new SVG::Private::ElementAttribute(pairs[0]);
	lone->addRef();
	EXPECT_EQ(lone->release(), 1u);
	EXPECT_EQ(lone->getCount(), 1);
	EXPECT_EQ(lone->release(), 0u);
}

TEST_F(SVGBitmapTest, ResizedCopiesKeepTheDrawingAndRefuseUnusableSizes)
{
	IPtr<PictureMill::IDocument> document = scope->load(rectangleDocument(20, 10, "#ff0000"));
	IPtr<Bitmap> bitmap = owned(Bitmap::create(document, 2.0));
	// The proportions need not match: 20 by 10 becomes 40 by 30, over the same document and at the
	// same bitmap scale of 2.0.
	IPtr<UBitmap> resized = owned(bitmap->createResized(Point(40, 30)));
	ASSERT_NE(resized, nullptr);
	EXPECT_TRUE(resized->isVectorBased());
	EXPECT_EQ(resized->getWidth(), 40);
	EXPECT_EQ(resized->getHeight(), 30);
	EXPECT_EQ(static_cast<Bitmap*>(resized.get())->getBitmapScale(), 2.0);
	EXPECT_EQ(static_cast<Bitmap*>(resized.get())->getSVGProvider()->getImage(), document.get());
	EXPECT_EQ(bitmap->getWidth(), 20);
	// One bad side is enough to refuse the copy: 0, negative, or above 32,767.
	for(Point size : {Point(0, 10), Point(10, -1), Point(40000, 10), Point(10, 32768)})
		EXPECT_EQ(bitmap->createResized(size), nullptr) << size.x << "x" << size.y;
}

TEST_F(SVGBitmapTest, SvgFilesBecomeVectorBitmapsOnlyWithAGenerator)
{
	PictureTesting::TemporaryFolder folder;
	std::string path = folder.path() + "/box.svg";
	std::string text = rectangleDocument(12, 8, "#ff0000");
	PictureTesting::writeFile(path, std::vector<uint8>(text.begin(), text.end()));

	IPtr<UBitmap> loaded = owned(UBitmap::createFromFile(path.c_str()));
	ASSERT_NE(loaded, nullptr);
	EXPECT_TRUE(loaded->isVectorBased());
	EXPECT_EQ(loaded->getWidth(), 12);
	EXPECT_EQ(loaded->getHeight(), 8);
	EXPECT_EQ(UBitmap::createFromFile((folder.path() + "/missing.svg").c_str()), nullptr);

	// The file is still there, so the null that follows comes from the missing generator. TearDown
	// resets the scope again, which does nothing on an empty pointer.
	scope.reset();
	EXPECT_EQ(UBitmap::createFromFile(path.c_str()), nullptr);
}

} // namespace SVGBitmapTestDetail

} // namespace Quillmark::ViewTesting
