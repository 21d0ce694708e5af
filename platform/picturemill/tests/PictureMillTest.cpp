// The image generator stand-in on documents the tests write: reading, sizes, rendering through
// librsvg into the graphics library's bitmaps, attributes on clones, effects, and refusals.

#include "platform/picturemill/PictureMill.h"
#include "platform/picturemill/tests/support/CostlyPictures.h"
#include "platform/picturemill/tests/support/ResidentMemory.h"

#include "components/HostClasses.h"
#include "files/FMemoryStream.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"
#include "platform/flatcanvas/IPlatformBitmap.h"

#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>

namespace Quillmark::PictureMill {

namespace PictureMillTestDetail {

// The library is loaded on the first call and held by the static for the rest of the run, so
// callers get a borrowed pointer they must not release. A failed load is kept as well: each later
// call gives null again.
Graphics::IFactory* factory()
{
	static IPtr<Graphics::IFactory> loaded = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
	return loaded;
}

// Files from memory; counts what was opened and closed.
class MemoryFiles : public FObject, public IFileAccessor
{
public:
	SW_OBJECT_CLASS_NAMED("PictureMillMemoryFiles", FObject)

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// Only IFileAccessor is answered here; other ids go on to FObject.
		SW_QUERY_INTERFACE(iid, obj, IFileAccessor)
		return FObject::queryInterface(iid, obj);
	}
	// Both bases declare the reference calls, so they are forwarded to FObject, which keeps the
	// single count.
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	// An unknown path answers ResultFalse and leaves both the stream pointer and the counter
	// alone. Otherwise the caller gets a new stream over a copy of the bytes, holding the
	// reference made by new, which closeFile gives back.
	tresult openFile(const char8* path, IBStream** stream) override
	{
		auto found = files.find(path);
		if(found == files.end())
			return ResultFalse;
		auto* memory = new FMemoryStream;
		int32 written = 0;
		memory->write(found->second.data(), static_cast<int32>(found->second.size()), &written);
		// Writing leaves the position at the end, so without this a reader would find no bytes.
		memory->rewind();
		*stream = memory;
		opened++;
		return ResultOk;
	}
	tresult closeFile(IBStream* stream) override
	{
		closed++;
		// Drops the reference openFile handed out.
		stream->release();
		return ResultOk;
	}

	// The bytes by path; a path must match its key exactly to be opened.
	std::map<std::string, std::string> files;
	int opened = 0;
	int closed = 0;
};

// Reads one pixel as 0xAARRGGBB. The bytes lie in memory as blue, green, red, alpha, so opaque
// red, stored as 00 00 FF FF, comes back as 0xFFFF0000. The row pointer is used only while the
// access object is held.
uint32 pixelAt(Graphics::IPlatformBitmap* bitmap, int32 x, int32 y)
{
	IPtr<Graphics::IPixelAccess> access = owned(bitmap->lock(Graphics::kLockRead));
	const uint8* p = access->getRow(y) + x * 4;
	return uint32(p[3]) << 24 | uint32(p[2]) << 16 | uint32(p[1]) << 8 | p[0];
}

// The rectangle covers the document, so a pixel anywhere shows its colour, and its id lets a test
// change it.
const char* const kRedDocument = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
  <rect id="box" x="0" y="0" width="20" height="10" fill="#ff0000"/>
</svg>)";

class PictureMillTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A fatal failure here makes googletest skip the test's body, so no test runs with a null
		// factory.
		ASSERT_TRUE(factory()) << SW_FLATCANVAS_PATH;
		generator = owned(createGenerator(factory()));
		files = owned(new MemoryFiles);
	}

	// Puts the bytes under the path, replacing what an earlier call left there, and loads them
	// through the generator. The result is null when the document is refused, which the tests of
	// refusals rely on.
	IPtr<IDocument> load(const std::string& bytes, const char* path = "doc.svg")
	{
		files->files[path] = bytes;
		return owned(generator->loadDocument(files, path));
	}

	IPtr<IGenerator> generator;
	IPtr<MemoryFiles> files;
};

TEST_F(PictureMillTest, RendersTheDocumentFittedIntoThePixelSize)
{
	IPtr<IDocument> document = load(kRedDocument);
	ASSERT_TRUE(document);
	// Checked before rendering: the stream must already be closed when loadDocument returns.
	EXPECT_EQ(files->opened, 1);
	EXPECT_EQ(files->closed, 1);
	// Twice the document's size in the same 2:1 shape, so the red must reach both opposite
	// corners, 0,0 and 39,19.
	IPtr<Graphics::IPlatformBitmap> bitmap = owned(document->renderDocument(40, 20));
	ASSERT_TRUE(bitmap);
	double width = 0, height = 0;
	bitmap->getPixelSize(width, height);
	EXPECT_EQ(width, 40);
	EXPECT_EQ(height, 20);
	EXPECT_EQ(pixelAt(bitmap, 0, 0), 0xFFFF0000u);
	EXPECT_EQ(pixelAt(bitmap, 39, 19), 0xFFFF0000u);
}

TEST_F(PictureMillTest, AttributesOnACloneLeaveTheOriginalAlone)
{
	IPtr<IDocument> document = load(kRedDocument);
	ASSERT_TRUE(document);
	IPtr<IDocument> clone = owned(document->cloneDocument());
	ASSERT_TRUE(clone);
	IPtr<UHostList> list = owned(new UHostList);
	IPtr<IElementAttribute> fill = owned(generator->createAttribute("fill", "rgba(0,0,255,1.000000)"));
	list->append(fill);
	EXPECT_EQ(clone->setElementAttributes("box", list), ResultOk);
	// An id no element has is ResultFalse, while a null id is ResultInvalidArgument.
	EXPECT_EQ(clone->setElementAttributes("nothing", list), ResultFalse);
	EXPECT_EQ(clone->setElementAttributes(nullptr, list), ResultInvalidArgument);

	// Both are rendered after the change, so a clone sharing its tree with the original would turn
	// both blue.
	IPtr<Graphics::IPlatformBitmap> blue = owned(clone->renderDocument(20, 10));
	IPtr<Graphics::IPlatformBitmap> red = owned(document->renderDocument(20, 10));
	ASSERT_TRUE(blue && red);
	EXPECT_EQ(pixelAt(blue, 5, 5), 0xFF0000FFu);
	EXPECT_EQ(pixelAt(red, 5, 5), 0xFFFF0000u);

	// Half-transparent colour texts as the painters write them.
	IPtr<UHostList> half = owned(new UHostList);
	// 0.501961 is 128/255, hence the alpha of 128 below. Had the earlier opaque blue stayed on the
	// clone, it would be 255.
	IPtr<IElementAttribute> translucent = owned(generator->createAttribute("fill", "rgba(255,0,0,0.501961)"));
	half->append(translucent);
	EXPECT_EQ(clone->setElementAttributes("box", half), ResultOk);
	IPtr<Graphics::IPlatformBitmap> faint = owned(clone->renderDocument(20, 10));
	ASSERT_TRUE(faint);
	EXPECT_EQ(pixelAt(faint, 5, 5) >> 24, 128u);
}

TEST_F(PictureMillTest, DocumentSizeFromWidthAndHeightElseTheViewBox)
{
	struct Case
	{
		const char* root;
		double width, height;
	};
	// Width and height are settled separately: in the fourth case the percentage gives way to the
	// view box's 30, while the height keeps its own 12. One inch is 96 pixels. With neither a
	// length nor a view box the size is 0.
	const Case cases[] = {
	    {R"(width="20" height="10")", 20, 10},
	    {R"(width="20px" height="1in")", 20, 96},
	    {R"(viewBox="0 0 30 15")", 30, 15},
	    {R"(width="100%" height="12" viewBox="0,0,30,15")", 30, 12},
	    {R"(width="abc")", 0, 0},
	};
	for(const Case& c : cases)
	{
		IPtr<IDocument> document = load(std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.root + "/>");
		ASSERT_TRUE(document) << c.root;
		// Starting from -1 makes a call that leaves its outputs untouched fail, even where 0 is
		// expected.
		double width = -1, height = -1;
		document->getDocumentSize(width, height);
		EXPECT_DOUBLE_EQ(width, c.width) << c.root;
		EXPECT_DOUBLE_EQ(height, c.height) << c.root;
	}
}

TEST_F(PictureMillTest, RefusesWhatItCannotReadOrRender)
{
	EXPECT_FALSE(load("<svg xmlns='http://www.w3.org/2000/svg'><rect></svg>"));
	EXPECT_FALSE(load("not xml at all"));
	EXPECT_FALSE(load("<html/>"));
	std::string deep = "<svg xmlns='http://www.w3.org/2000/svg'>";
	// A thousand levels, well past kMaximumDepth (256), though the markup itself is well formed.
	for(int i = 0; i < 1000; i++)
		deep += "<g>";
	for(int i = 0; i < 1000; i++)
		deep += "</g>";
	EXPECT_FALSE(load(deep + "</svg>"));
	// Text beyond what a picture needs, here through entities.
	const char* longText = R"(<!DOCTYPE svg [<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
	  <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;">]>
	  <svg xmlns="http://www.w3.org/2000/svg"><text>&c;</text></svg>)";
	// c is five times b, and b ten times a, so the text is fifty runs of a: it passes
	// kMaximumTextBytes (2048) only once the entities are expanded.
	EXPECT_FALSE(load(longText));
	EXPECT_TRUE(load(R"(<svg xmlns="http://www.w3.org/2000/svg"><text>short</text></svg>)"));
	// openFile answers ResultFalse for this path, which must end in a null document.
	EXPECT_FALSE(generator->loadDocument(files, "missing.svg"));
	EXPECT_FALSE(generator->loadDocument(nullptr, "doc.svg"));
	EXPECT_FALSE(generator->createAttribute(nullptr, "x"));

	IPtr<IDocument> document = load(kRedDocument);
	ASSERT_TRUE(document);
	// The height is a valid 10 throughout, so each refusal is due to the width: none, under one
	// pixel, negative, not a number, or beyond the 32767 a picture may have.
	for(double side : {0.0, 0.5, -3.0, double(NAN), 40000.0})
		EXPECT_FALSE(owned(document->renderDocument(side, 10))) << side;
}

// A picture's drawing is bounded with its size: one blurred rectangle as wide as a picture may
// be (197 bytes), eight of them (some 750 bytes) and 2,000 translucent rectangles over a picture
// of 8192 by 8192 are each drawn, at a lower resolution drawn up to the bitmap's, with no more
// memory than the bitmap and the surfaces the bound allows (128 MiB) besides librsvg's own.
TEST_F(PictureMillTest, CostlyPicturesAreDrawnWithinTheBound)
{
	using namespace CostlyPictures;
	const struct
	{
		const char* what;
		std::string bytes;
		int32 width, height;
	} cases[] = {
	    {"one blurred rectangle", blurredRectangles(1), 32767, 2048},
	    {"eight blurred rectangles", blurredRectangles(8), 32767, 2048},
	    {"2,000 translucent rectangles", translucentRectangles(), 8192, 8192},
	};
	EXPECT_EQ(cases[0].bytes.size(), 197u);
	EXPECT_LT(cases[1].bytes.size(), 800u);
	using namespace ResidentMemory;
	// Decides only whether memory is checked; the drawing is tested either way.
	const bool measured = kSystemAllocator && resetPeakMemory();
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<IDocument> document = load(c.bytes);
		ASSERT_TRUE(document);
		// The peak is reset for each case, or a costlier earlier one would be measured again. The
		// baseline is taken after loading, so the document's own memory is not counted.
		resetPeakMemory();
		const int64 before = residentBytes("VmRSS:");
		IPtr<Graphics::IPlatformBitmap> bitmap = owned(document->renderDocument(c.width, c.height));
		ASSERT_TRUE(bitmap);
		const int64 peak = residentBytes("VmHWM:");
		// Drawn: the picture's middle shows its colour.
		EXPECT_NE(pixelAt(bitmap, c.width / 4, c.height / 4) >> 24, 0u);
		// Four bytes a pixel for the bitmap, then 128 MiB of surfaces and 64 MiB for librsvg. For
		// 8192 by 8192 that is 256 + 192 = 448 MiB.
		if(measured && before > 0 && peak > 0)
			EXPECT_LE(peak - before, int64(c.width) * c.height * 4 + (int64(192) << 20)) << (peak - before) / (1 << 20) << " MiB";
	}
}

// A morphology's window grows with the picture's scale: one of a radius of 1000 over 2048 by
// 2048 pixels (a thousand million passes a pixel as asked) is drawn smaller, at once. What no
// scale brings within the bound, references in a circle and uses that multiply one rectangle
// beyond 100,000, is refused.
TEST_F(PictureMillTest, WindowsShrinkWithTheScaleAndWhatNoScaleBoundsIsRefused)
{
	const char* const kOpen = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="2048" height="2048">)";
	IPtr<IDocument> wide = load(std::string(kOpen) +
	                            R"svg(<filter id="m"><feMorphology operator="dilate" radius="1000"/></filter>)svg"
	                            R"svg(<rect x="1000" y="1000" width="48" height="48" fill="#c04" filter="url(#m)"/></svg>)svg");
	ASSERT_TRUE(wide);
	IPtr<Graphics::IPlatformBitmap> dilated = owned(wide->renderDocument(2048, 2048));
	ASSERT_TRUE(dilated);
	EXPECT_NE(pixelAt(dilated, 1024, 1024) >> 24, 0u);

	IPtr<IDocument> circle = load(std::string(kOpen) +
	                              R"(<g id="a"><use xlink:href="#b"/></g><g id="b"><use xlink:href="#a"/></g></svg>)");
	// The circle is no obstacle to loading; the refusal comes from renderDocument.
	ASSERT_TRUE(circle);
	EXPECT_FALSE(owned(circle->renderDocument(64, 64)));
	// Ten uses of ten uses of ... of a rectangle, six levels deep: a million rectangles.
	std::string laughs = std::string(kOpen) + R"(<defs><rect id="l0" width="1" height="1"/>)";
	// Each level multiplies by ten, so l6 stands for 10^6 rectangles from only sixty use elements.
	// Rendering at 64 by 64 shows that it is the count that is refused, not the size.
	for(int32 level = 1; level <= 6; level++)
	{
		laughs += "<g id=\"l" + std::to_string(level) + "\">";
		for(int32 i = 0; i < 10; i++)
			laughs += "<use xlink:href=\"#l" + std::to_string(level - 1) + "\"/>";
		laughs += "</g>";
	}
	IPtr<IDocument> multiplied = load(laughs + R"(</defs><use xlink:href="#l6"/></svg>)");
	ASSERT_TRUE(multiplied);
	EXPECT_FALSE(owned(multiplied->renderDocument(64, 64)));
}

TEST_F(PictureMillTest, LoadsNoFileFromOutside)
{
	char pattern[] = "/tmp/sw-picturemill-XXXXXX";
	// mkdtemp writes the folder's name into the array, which therefore cannot be a literal.
	ASSERT_TRUE(mkdtemp(pattern));
	std::string folder = pattern;
	cairo_surface_t* green = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
	cairo_t* cr = cairo_create(green);
	cairo_set_source_rgb(cr, 0, 1, 0);
	cairo_paint(cr);
	cairo_destroy(cr);
	// The image really exists, so an empty pixel below means it was not loaded, not that there was
	// nothing to load.
	ASSERT_EQ(cairo_surface_write_to_png(green, (folder + "/pic.png").c_str()), CAIRO_STATUS_SUCCESS);
	cairo_surface_destroy(green);

	// A name relative to the document, a file URL and an absolute path. The document's path lies
	// in the same folder, so the relative name would find the image there.
	for(std::string href : {std::string("pic.png"), "file://" + folder + "/pic.png", folder + "/pic.png"})
	{
		IPtr<IDocument> document =
		    load(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="4" height="4">)"
		         R"(<image width="4" height="4" xlink:href=")" + href + R"("/></svg>)", (folder + "/doc.svg").c_str());
		ASSERT_TRUE(document);
		IPtr<Graphics::IPlatformBitmap> bitmap = owned(document->renderDocument(4, 4));
		ASSERT_TRUE(bitmap) << href;
		// Loaded, the image would give 0xFF00FF00. The picture itself is still drawn, only without
		// it.
		EXPECT_EQ(pixelAt(bitmap, 2, 2), 0u) << href;
	}
	std::system(("rm -rf '" + folder + "'").c_str());
}

TEST_F(PictureMillTest, EffectsAreTheFiltersOfADocument)
{
	IPtr<IDocument> effects = load(R"(<svg xmlns="http://www.w3.org/2000/svg">
  <defs><filter id="invert"><feColorMatrix type="matrix"
      values="-1 0 0 0 1  0 -1 0 0 1  0 0 -1 0 1  0 0 0 1 0"/></filter></defs>
  <filter id="fade"><feColorMatrix type="matrix" values="1 0 0 0 0  0 1 0 0 0  0 0 1 0 0  0 0 0 0.5 0"/></filter>
</svg>)");
	ASSERT_TRUE(effects);
	IPtr<UHostList> list = owned(new UHostList);
	EXPECT_EQ(effects->listEffects(list), ResultOk);
	ASSERT_EQ(list->getCount(), 2);
	std::vector<std::string> names;
	for(int32 i = 0; i < list->getCount(); i++)
	{
		void* entry = nullptr;
		// queryInterface adds a reference, released below once the name has been copied into the
		// vector.
		ASSERT_EQ(list->getAt(i)->queryInterface(FUID(0x367B0C4B, 0x59CE482D, 0xBDCAFD8D, 0x2250C26A), &entry), ResultOk);
		names.push_back(static_cast<IEffectEntry*>(entry)->getEffectName());
		static_cast<IEffectEntry*>(entry)->release();
	}
	// Filters are listed in document order, whether inside defs or not.
	EXPECT_EQ(names, (std::vector<std::string>{"invert", "fade"}));

	IPtr<IDocument> red = load(kRedDocument, "red.svg");
	IPtr<Graphics::IPlatformBitmap> bitmap = owned(red->renderDocument(8, 8));
	ASSERT_TRUE(bitmap);
	EXPECT_EQ(effects->applyEffect("invert", bitmap), ResultOk);
	// Each colour becomes 1 - c with alpha kept, so red (1,0,0) turns to cyan (0,1,1).
	EXPECT_EQ(pixelAt(bitmap, 4, 4), 0xFF00FFFFu);
	// Works on the bitmap the inversion already changed: alpha goes from 255 to 127.5, hence the
	// tolerance of one.
	EXPECT_EQ(effects->applyEffect("fade", bitmap), ResultOk);
	EXPECT_NEAR(double(pixelAt(bitmap, 4, 4) >> 24), 128.0, 1.0);

	EXPECT_EQ(effects->applyEffect("missing", bitmap), ResultFalse);
	// A name with a bracket is an invalid argument, unlike a well-formed one that is merely
	// absent.
	EXPECT_EQ(effects->applyEffect("a)b", bitmap), ResultInvalidArgument);
	EXPECT_EQ(effects->applyEffect(nullptr, bitmap), ResultInvalidArgument);
	EXPECT_EQ(effects->listEffects(nullptr), ResultInvalidArgument);
}

} // namespace PictureMillTestDetail

} // namespace Quillmark::PictureMill
