// A picture's drawing stays within its bound whatever the document asks for: every filter step is
// counted at the pixels it works on, through every transform and unit system, and an embedded
// image at the size it is decoded to. The verdicts say so without timing a drawing; small
// ordinary pictures are still drawn as asked.

#include "platform/picturemill/PictureCost.h"
#include "platform/picturemill/PictureMill.h"
#include "platform/picturemill/tests/support/BytesFile.h"
#include "platform/picturemill/tests/support/EmbeddedPictures.h"
#include "platform/picturemill/tests/support/ResidentMemory.h"

#include "platform/flatcanvas/FlatCanvasLoader.h"
#include "platform/flatcanvas/IPlatformBitmap.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <string>

namespace Quillmark::PictureMill {

namespace PictureCostTestDetail {

using namespace EmbeddedPictures;

const char* const kOpen = R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )svg";

std::string picture(int side, const std::string& body, const std::string& root = {})
{
	const std::string s = std::to_string(side);
	return std::string(kOpen) + "width=\"" + s + "\" height=\"" + s + "\" " + root + ">" + body + "</svg>";
}

// A drawn picture keeps within both bounds; a refused one says why.
void expectWithinTheBound(const PictureVerdict& verdict)
{
	if(verdict.scale > 0)
	{
		EXPECT_LE(verdict.passes, kMostPicturePasses);
		EXPECT_LE(verdict.surfacePixels, kMostSurfacePixels);
		EXPECT_TRUE(verdict.refusal.empty()) << verdict.refusal;
	}
	else
		EXPECT_FALSE(verdict.refusal.empty());
}

Graphics::IFactory* factory()
{
	static IPtr<Graphics::IFactory> loaded = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
	return loaded;
}

IPtr<Graphics::IPlatformBitmap> render(const std::string& svg, int32 width, int32 height)
{
	IPtr<IGenerator> generator = owned(createGenerator(factory()));
	BytesFile file(svg);
	IPtr<IDocument> document = owned(generator->loadDocument(&file, "picture.svg"));
	return document ? owned(document->renderDocument(width, height)) : IPtr<Graphics::IPlatformBitmap>();
}

uint32 pixel(Graphics::IPlatformBitmap* bitmap, int32 x, int32 y)
{
	IPtr<Graphics::IPixelAccess> access = owned(bitmap->lock(Graphics::kLockRead));
	const uint8* p = access->getRow(y) + x * 4;
	return uint32(p[3]) << 24 | uint32(p[2]) << 16 | uint32(p[1]) << 8 | p[0];
}

std::string morphology(const char* radius, const char* filterAttributes = "")
{
	return std::string("<filter id=\"m\" ") + filterAttributes + "><feMorphology operator=\"dilate\" radius=\"" + radius +
	       "\"/></filter>";
}

// Each document asks for far more than its few bytes say in user units: the bound holds at
// display scales 1 and 2, by drawing it smaller or not at all. Where the same drawing can be
// written plainly (the radius in the root's pixels, the pattern or marker on each shape), it
// counts at least as much as the plain one; a step no scale brings within the bound is refused.
TEST(PictureCostTest, EveryFilterStepCountsAtThePixelsItWorksOn)
{
	std::string path = "M0 0";
	for(int i = 0; i < 200; i++)
		path += " L" + std::to_string(i % 50) + " " + std::to_string(i / 4);
	std::string rectangles, filledRectangles;
	for(int i = 0; i < 40; i++)
	{
		rectangles += R"svg(<rect width="2048" height="2048"/>)svg";
		filledRectangles += R"svg(<rect width="2048" height="2048" fill="url(#p)"/>)svg";
	}
	const std::string blur = R"svg(<filter id="b"><feGaussianBlur stdDeviation="5"/></filter>)svg";
	const std::string marker = blur + R"svg(<marker id="k" markerUnits="userSpaceOnUse" markerWidth="256" markerHeight="256"><rect width="256" height="256" fill="red" filter="url(#b)"/></marker>)svg";
	const std::string pattern = blur + R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="2048" height="2048"><rect width="2048" height="2048" fill="red" filter="url(#b)"/></pattern>)svg";
	// A morphology of 10 pixels over the whole picture, written plainly.
	const std::string plainMorphology = picture(2048, morphology("10") + R"svg(<rect width="2048" height="2048" fill="#c04" filter="url(#m)"/>)svg");
	enum Expected
	{
		drawnSmaller,
		refused
	};
	const struct
	{
		const char* what;
		std::string svg;
		int side;
		std::string plain;
		Expected expected = drawnSmaller;
	} cases[] = {
	    {"a morphology under scale(4)", picture(2048, morphology("2.5") + R"svg(<g transform="scale(4)"><rect width="512" height="512" fill="#c04" filter="url(#m)"/></g>)svg"), 2048, plainMorphology},
	    {"a morphology under scale(8)", picture(2048, morphology("1.25") + R"svg(<g transform="scale(8)"><rect width="256" height="256" fill="#c04" filter="url(#m)"/></g>)svg"), 2048, plainMorphology},
	    {"a morphology under scale(4) twice", picture(2048, morphology("0.625") + R"svg(<g transform="scale(4)"><g transform="translate(1 1) scale(4)"><rect width="128" height="128" fill="#c04" filter="url(#m)"/></g></g>)svg"), 2048, plainMorphology},
	    {"a morphology in the box's units", picture(2048, morphology("0.005", R"svg(primitiveUnits="objectBoundingBox")svg") + R"svg(<rect width="2048" height="2048" fill="#c04" filter="url(#m)"/>)svg"), 2048, plainMorphology},
	    {"a morphology through a symbol's view box", picture(2048, morphology("0.625") + R"svg(<symbol id="s" viewBox="0 0 128 128"><rect width="128" height="128" fill="#c04" filter="url(#m)"/></symbol><use xlink:href="#s" width="2048" height="2048"/>)svg"), 2048, plainMorphology},
	    {"a morphology through the root's view box", picture(2048, morphology("0.625") + R"svg(<rect width="128" height="128" fill="#c04" filter="url(#m)"/>)svg", R"svg(viewBox="0 0 128 128")svg"), 2048, plainMorphology},
	    {"a morphology under a transform of the style", picture(2048, morphology("0.625") + R"svg(<g style="transform: scale(16)"><rect width="128" height="128" fill="#c04" filter="url(#m)"/></g>)svg"), 2048, plainMorphology},
	    {"a blurred marker at every point of a group's paths", picture(256, marker + R"svg(<g marker-mid="url(#k)"><path stroke="black" d=")svg" + path + "\"/></g>"), 256,
	     picture(256, marker + R"svg(<path marker-mid="url(#k)" stroke="black" d=")svg" + path + "\"/>")},
	    {"a blurred pattern filling each of a group's rectangles", picture(2048, pattern + "<g fill=\"url(#p)\">" + rectangles + "</g>"), 2048,
	     picture(2048, pattern + filledRectangles)},
	    {"a displacement map", picture(2048, R"svg(<filter id="d"><feFlood result="t" flood-color="#808080"/><feDisplacementMap in="SourceGraphic" in2="t" scale="50"/></filter><rect width="2048" height="2048" fill="#c04" filter="url(#d)"/>)svg"), 2048, {}},
	    {"a pattern's tile under patternTransform", picture(64, R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="64" height="64" patternTransform="scale(300)"><rect width="64" height="64" fill="red"/></pattern><rect width="64" height="64" fill="url(#p)"/>)svg"), 64, {}},
	    {"a convolution of a tiny kernel unit", picture(256, R"svg(<filter id="c"><feConvolveMatrix order="3" kernelMatrix="1 1 1 1 1 1 1 1 1" kernelUnitLength="0.02"/></filter><rect width="256" height="256" fill="#c04" filter="url(#c)"/>)svg"), 256, {}, refused},
	    {"lighting of a tiny kernel unit", picture(256, R"svg(<filter id="l"><feDiffuseLighting kernelUnitLength="0.02"><feDistantLight/></feDiffuseLighting></filter><rect width="256" height="256" fill="#c04" filter="url(#l)"/>)svg"), 256, {}, refused},
	    {"a turbulence of a thousand million octaves", picture(16, R"svg(<filter id="t"><feTurbulence baseFrequency="0.05" numOctaves="1000000000"/></filter><rect width="16" height="16" filter="url(#t)"/>)svg"), 16, {}, refused},
	};
	for(const auto& c : cases)
		for(int display = 1; display <= 2; display++)
		{
			SCOPED_TRACE(std::string(c.what) + " at display scale " + std::to_string(display));
			const int side = c.side * display;
			const PictureVerdict verdict = judgePicture(c.svg, side, side);
			EXPECT_TRUE(verdict.askedPasses > kMostPicturePasses || verdict.askedSurfacePixels > kMostSurfacePixels)
			    << verdict.askedPasses << " passes, " << verdict.askedSurfacePixels << " pixels of surfaces";
			if(c.expected == refused)
				EXPECT_EQ(verdict.scale, 0);
			else
				EXPECT_GT(verdict.scale, 0) << verdict.refusal;
			EXPECT_LT(verdict.scale, 1);
			expectWithinTheBound(verdict);
			if(!c.plain.empty())
			{
				const PictureVerdict plain = judgePicture(c.plain, side, side);
				EXPECT_LT(plain.scale, 1);
				EXPECT_LE(verdict.scale, plain.scale * (1 + 1e-9));
			}
		}
}

// A stroke's dashes are tessellated one by one, whatever the picture's size: a long line of tiny
// dashes (some 150 bytes took 2 s and 1.7 GB over 64 by 64 pixels) is refused, however it gets
// them; ordinary dashes are drawn as asked.
TEST(PictureCostTest, StrokesCountTheirDashes)
{
	const struct
	{
		const char* what;
		std::string svg;
		bool drawn;
	} cases[] = {
	    {"a dash array of its own", picture(64, R"svg(<line x2="1000000" y1="10" y2="10" stroke="black" stroke-dasharray="0.01"/>)svg"), false},
	    {"a group's dash array", picture(64, R"svg(<g stroke-dasharray="0.01 0.02 0.01"><path d="M0 10 h500000 v500000" stroke="black"/></g>)svg"), false},
	    {"a style sheet's dash array", picture(64, R"svg(<style>.d { stroke-dasharray: 0.01 }</style><circle class="d" r="100000" stroke="black"/>)svg"), false},
	    {"a group's dash array through a stroke librsvg cannot read, which takes the group's", picture(64, R"svg(<g stroke="black" stroke-dasharray="0.01"><line x2="1000000" y1="10" y2="10" stroke="none x"/></g>)svg"), false},
	    {"ordinary dashes", picture(64, R"svg(<rect x="4" y="4" width="56" height="56" fill="none" stroke="black" stroke-dasharray="4 2"/>)svg"), true},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const PictureVerdict verdict = judgePicture(c.svg, 64, 64);
		EXPECT_EQ(verdict.scale, c.drawn ? 1 : 0) << verdict.refusal;
		expectWithinTheBound(verdict);
	}
}

// A property is counted as librsvg draws it, however the style attribute writes it: a filter
// drawn is a filter counted (a comment before it, a later declaration, the style over the
// attribute), and where librsvg could fall back to what the counting does not read (an earlier
// declaration, the attribute, past a last one it cannot parse), the picture is drawn without it.
TEST(PictureCostTest, AStyleAttributeIsCountedAsItIsDrawn)
{
	const std::string flood = R"svg(<filter id="m"><feFlood flood-color="red"/></filter>)svg";
	auto rect = [&](const std::string& attributes) {
		return picture(16, flood + R"svg(<rect width="16" height="16" fill="blue" )svg" + attributes + "/>");
	};
	const double unfiltered = judgePicture(rect(""), 16, 16).askedPasses;
	const struct
	{
		const char* attributes;
		bool filtered;
	} cases[] = {
	    {R"svg(filter="url(#m)")svg", true},
	    {R"svg(style="/**/filter: url(#m)")svg", true},
	    {R"svg(style="filter: url(#m) /* none */")svg", true},
	    {R"svg(style="filter: none; filter: url(#m)")svg", true},
	    {R"svg(filter="none" style="filter: url(#m)")svg", true},
	    {R"svg(style="content: 'a;b'; filter: url(#m)")svg", true},
	    {R"svg(filter="url(#m)" style="filter: none")svg", false},
	    {R"svg(filter="url(#m)" style="filter: bogus")svg", false},
	    {R"svg(style="filter: url(#m); filter: bogus")svg", false},
	    {R"svg(style="filter: url(#m); filter: none !imp")svg", false},
	    {R"svg(style="fil/**/ter: url(#m)")svg", false},
	    {R"svg(style="/* filter: none; filter: url(#m)")svg", false},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.attributes);
		const std::string svg = rect(c.attributes);
		IPtr<Graphics::IPlatformBitmap> bitmap = render(svg, 16, 16);
		ASSERT_TRUE(bitmap);
		const bool drawn = pixel(bitmap, 8, 8) == 0xffff0000;
		EXPECT_EQ(drawn, c.filtered);
		if(drawn)
			EXPECT_GT(judgePicture(svg, 16, 16).askedPasses, unfiltered);
	}
	// A wide morphology written so counts as written plainly, and is drawn smaller.
	const std::string plain = picture(2048, morphology("200") + R"svg(<rect width="64" height="64" filter="url(#m)"/>)svg", R"svg(viewBox="0 0 64 64")svg");
	const std::string styled = picture(2048, morphology("200") + R"svg(<rect width="64" height="64" style="/**/filter: url(#m)"/>)svg", R"svg(viewBox="0 0 64 64")svg");
	EXPECT_EQ(judgePicture(styled, 2048, 2048).askedPasses, judgePicture(plain, 2048, 2048).askedPasses);
	EXPECT_LT(judgePicture(styled, 2048, 2048).scale, 1);
	// A paint or marker librsvg cannot read takes the parent's, as the counting does.
	const std::string servers = morphology("8") + R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="256" height="256"><rect width="256" height="256" filter="url(#m)"/></pattern><marker id="k" markerUnits="userSpaceOnUse" markerWidth="256" markerHeight="256"><rect width="256" height="256" filter="url(#m)"/></marker>)svg";
	auto painted = [&](const std::string& attributes) {
		const std::string svg = picture(256, servers + R"svg(<g fill="url(#p)" marker-start="url(#k)"><path d="M0 0 H256 V256" )svg" + attributes + "/></g>");
		return judgePicture(svg, 256, 256).askedPasses;
	};
	const double inheriting = painted("");
	EXPECT_LT(painted(R"svg(fill="#00f" marker-start="none")svg"), inheriting);
	for(const char* unreadable : {R"svg(fill="bogus" marker-start="bogus")svg", R"svg(style="fill: rgb(x); marker-start: nothing")svg"})
		EXPECT_GE(painted(unreadable), inheriting) << unreadable;
	// A font shorthand sizes a text's glyphs, and so its box, as its font-size does.
	auto text = [&](const std::string& attributes) {
		const std::string svg = picture(256, morphology("0.05", R"svg(primitiveUnits="objectBoundingBox")svg") +
		                                         "<text y=\"200\" filter=\"url(#m)\" " + attributes + ">WWW</text>");
		return judgePicture(svg, 256, 256).askedPasses;
	};
	const double sized = text(R"svg(font-size="400")svg");
	EXPECT_GT(sized, text(R"svg(font-size="4")svg"));
	for(const char* shorthand : {R"svg(font-size="4" style="font: bold 400px/2 sans-serif")svg", R"svg(style="font: italic 300pt serif")svg"})
		EXPECT_GE(text(shorthand), sized) << shorthand;
}

// References nest at most 64 deep, whatever the tree's own levels: a filtered shape deep in
// groups is drawn as asked, a chain of 65 uses is refused for its references.
TEST(PictureCostTest, ReferencesNestAtMost64DeepWhateverTheTreesLevels)
{
	auto nested = [](int levels, const std::string& inside) {
		std::string groups;
		for(int i = 0; i < levels; i++)
			groups += "<g>";
		groups += inside;
		for(int i = 0; i < levels; i++)
			groups += "</g>";
		return groups;
	};
	const std::string filtered = morphology("1") + nested(200, R"svg(<rect width="16" height="16" filter="url(#m)"/>)svg");
	const PictureVerdict deep = judgePicture(picture(16, filtered), 16, 16);
	EXPECT_EQ(deep.scale, 1) << deep.refusal;
	auto uses = [](int count) {
		std::string chain = R"svg(<defs><rect id="u0" width="16" height="16"/>)svg";
		for(int i = 1; i <= count; i++)
			chain += "<use id=\"u" + std::to_string(i) + "\" xlink:href=\"#u" + std::to_string(i - 1) + "\"/>";
		return chain + "</defs><use xlink:href=\"#u" + std::to_string(count) + "\"/>";
	};
	EXPECT_EQ(judgePicture(picture(16, uses(63)), 16, 16).scale, 1);
	const PictureVerdict chain = judgePicture(picture(16, uses(64)), 16, 16);
	EXPECT_EQ(chain.scale, 0);
	EXPECT_NE(chain.refusal.find("deeper than 64"), std::string::npos) << chain.refusal;
}

// Counting reads each element's data once, however often the element is drawn: a long path
// used with five hundred different markers, a text's spans each filtered in the units of its box
// (each span's box once took walking all the spans in it), a long dash array handed down to a
// thousand shapes, a long filter list drawn in five hundred contexts. The steps stay within the
// document's bytes, where reading the path again for each use, the spans for each box, or the
// dash array or filter list for each drawing, takes hundreds.
TEST(PictureCostTest, CountingTakesStepsLinearInTheDocument)
{
	std::string path = "<path id=\"p\" d=\"M0 0";
	for(int i = 0; i < 20000; i++)
		path += " L" + std::to_string(i % 97) + " " + std::to_string(i % 89);
	path += "\"/>";
	std::string markers, uses;
	for(int i = 0; i < 500; i++)
	{
		markers += "<marker id=\"m" + std::to_string(i) + "\"><rect width=\"1\" height=\"1\"/></marker>";
		uses += "<use xlink:href=\"#p\" marker-start=\"url(#m" + std::to_string(i) + ")\"/>";
	}
	const std::string marked = picture(64, "<defs>" + path + markers + "</defs>" + uses);

	std::string spans = R"svg(<filter id="f" primitiveUnits="objectBoundingBox"><feMorphology radius="0.01"/></filter><text>)svg";
	for(int i = 0; i < 20; i++)
		spans += R"svg(<tspan filter="url(#f)">)svg";
	for(int i = 0; i < 15000; i++)
		spans += "<tspan/>";
	for(int i = 0; i < 20; i++)
		spans += "</tspan>";
	const std::string filteredSpans = picture(64, spans + "</text>");

	std::string dashes = R"svg(<g stroke="black" stroke-dasharray=")svg";
	for(int i = 0; i < 10000; i++)
		dashes += "1 ";
	dashes += "\">";
	for(int i = 0; i < 1000; i++)
		dashes += R"svg(<rect width="1" height="1"/>)svg";
	const std::string dashedRectangles = picture(64, dashes + "</g>");

	std::string filters = R"svg(<defs><g id="g" filter=")svg";
	for(int i = 0; i < 3000; i++)
		filters += "blur() ";
	filters += R"svg("><rect width="1" height="1"/></g></defs>)svg";
	for(int i = 0; i < 500; i++)
		filters += "<use xlink:href=\"#g\" marker-start=\"url(#m" + std::to_string(i) + ")\"/>";
	const std::string filteredUses = picture(64, filters);

	for(const std::string* svg : {&marked, &filteredSpans, &dashedRectangles, &filteredUses})
	{
		const PictureVerdict verdict = judgePicture(*svg, 64, 64);
		EXPECT_EQ(verdict.refusal.find("too long to count"), std::string::npos) << verdict.refusal;
		EXPECT_GT(verdict.countingSteps, 0);
		EXPECT_LT(verdict.countingSteps, double(svg->size())) << svg->size() << " bytes";
	}
}

// The same steps at sizes of everyday pictures are drawn as asked.
TEST(PictureCostTest, SmallPicturesWithFiltersAreDrawnAsAsked)
{
	const std::string dilated = picture(64, morphology("1") + R"svg(<g transform="scale(2)"><rect x="10" y="10" width="4" height="4" fill="#c04" filter="url(#m)"/></g>)svg");
	const PictureVerdict verdict = judgePicture(dilated, 128, 128);
	EXPECT_EQ(verdict.scale, 1);
	EXPECT_TRUE(verdict.leftOut.empty());
	IPtr<Graphics::IPlatformBitmap> bitmap = render(dilated, 64, 64);
	ASSERT_TRUE(bitmap);
	// Dilated by two pixels beyond the rectangle (20 to 28), and no further.
	EXPECT_NE(pixel(bitmap, 19, 24) >> 24, 0u);
	EXPECT_EQ(pixel(bitmap, 16, 24) >> 24, 0u);

	// A text's box is bounded by what places and sizes its glyphs: a pattern in its units draws.
	const std::string text = picture(256, R"svg(<pattern id="p" width="0.25" height="0.5"><rect width="4" height="4" fill="#08f"/></pattern><g fill="url(#p)" font-size="24"><text x="10" y="40">Label<tspan dx="4">more</tspan></text></g>)svg");
	EXPECT_EQ(judgePicture(text, 256, 256).scale, 1);

	const std::string ordinary = picture(256, R"svg(<filter id="f"><feGaussianBlur stdDeviation="3"/><feOffset dx="2" dy="2"/></filter><pattern id="p" width="0.25" height="0.25"><rect width="8" height="8" fill="#08f"/></pattern><g transform="rotate(10 128 128)"><rect width="200" height="200" fill="url(#p)" filter="url(#f)"/></g>)svg");
	EXPECT_EQ(judgePicture(ordinary, 512, 512).scale, 1);
}

std::string pngOfColour(int side, double red, double green, double blue)
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
	cairo_t* cr = cairo_create(surface);
	cairo_set_source_rgb(cr, red, green, blue);
	cairo_paint(cr);
	cairo_destroy(cr);
	std::string png;
	cairo_surface_write_to_png_stream(
	    surface,
	    [](void* closure, const unsigned char* data, unsigned int length) {
		    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
		    return CAIRO_STATUS_SUCCESS;
	    },
	    &png);
	cairo_surface_destroy(surface);
	return png;
}

std::string jpegOfColour(int side, uint32 colour)
{
	GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, side, side);
	gdk_pixbuf_fill(pixbuf, colour << 8 | 0xFF);
	gchar* buffer = nullptr;
	gsize size = 0;
	gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", nullptr, nullptr);
	std::string jpeg(buffer ? buffer : "", size);
	g_free(buffer);
	g_object_unref(pixbuf);
	return jpeg;
}

// An embedded image is counted at the size it is decoded to, read from its header before anything
// is decoded; one that would exceed the bound, or that the header reader does not know, is left
// out and the picture drawn without it, with the cause in the log.
TEST(PictureCostTest, EmbeddedImagesCountAtTheSizeTheyAreDecodedTo)
{
	const std::string inner = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill="red"/></svg>)svg";
	const struct
	{
		const char* what;
		std::string svg;
		const char* cause;
	} cases[] = {
	    {"a PNG of 16,384 by 16,384 pixels", pictureOfImage(64, dataUrl("image/png", onePng(16384, 16384))), "16384 x 16384"},
	    {"a PNG of 30,000 by 30,000 pixels", pictureOfImage(64, dataUrl("image/png", onePng(30000, 30000))), "30000 x 30000"},
	    {"a JPEG of 20,000 by 20,000 pixels", pictureOfImage(64, dataUrl("image/jpeg", jpegHeader(20000, 20000))), "20000 x 20000"},
	    {"a JPEG of 20,000 scans", pictureOfImage(64, dataUrl("image/jpeg", jpegHeader(1000, 1000, 20000))), "20000 scans"},
	    {"a GIF whose frame is larger than its screen", pictureOfImage(64, dataUrl("image/gif", gifHeader(16, 16, 20000, 20000))), "20000 x 20000"},
	    {"a PNG named a GIF", pictureOfImage(64, "data:image/gif;base64," + base64(onePng(16384, 16384))), "16384 x 16384"},
	    {"an SVG document", pictureOfImage(64, dataUrl("image/svg+xml", inner)), "SVG"},
	    {"a bitmap of another format", pictureOfImage(64, dataUrl("image/bmp", "BM" + std::string(60, '\0'))), "format"},
	    {"a broken data URL", pictureOfImage(64, "data:image/png;base64,%%%"), "data"},
	    {"another document used", picture(64, "<use xlink:href=\"" + dataUrl("image/svg+xml", inner) + "#r\"/>"), "another document"},
	    {"another document's pattern", picture(64, "<rect width=\"64\" height=\"64\" fill=\"url(" + dataUrl("image/svg+xml", inner) + "#p)\"/>"), "another document"},
	};
	for(const auto& c : cases)
		for(int display = 1; display <= 2; display++)
		{
			SCOPED_TRACE(std::string(c.what) + " at display scale " + std::to_string(display));
			const PictureVerdict verdict = judgePicture(c.svg, 64 * display, 64 * display);
			EXPECT_EQ(verdict.scale, 1);
			ASSERT_EQ(verdict.leftOut.size(), 1u);
			EXPECT_NE(verdict.leftOut[0].find(c.cause), std::string::npos) << verdict.leftOut[0];
			expectWithinTheBound(verdict);
		}

	// Drawn without the image, at once and in little memory (decoded, it took 1.8 GB), and the
	// log says why.
	using namespace ResidentMemory;
	const bool measured = kSystemAllocator && resetPeakMemory();
	const int64 before = residentBytes("VmRSS:");
	testing::internal::CaptureStderr();
	IPtr<Graphics::IPlatformBitmap> bitmap = render(cases[0].svg, 64, 64);
	const std::string log = testing::internal::GetCapturedStderr();
	const int64 peak = residentBytes("VmHWM:");
	ASSERT_TRUE(bitmap);
	EXPECT_EQ(pixel(bitmap, 32, 32), 0u);
	EXPECT_NE(log.find("16384 x 16384"), std::string::npos) << log;
	if(measured && before > 0 && peak > 0)
		EXPECT_LE(peak - before, int64(64) << 20) << (peak - before) / (1 << 20) << " MiB";
}

TEST(PictureCostTest, SmallEmbeddedImagesAreDrawn)
{
	const struct
	{
		const char* what;
		std::string href;
		uint32 colour;
	} cases[] = {
	    {"PNG", dataUrl("image/png", pngOfColour(4, 0, 1, 0)), 0xFF00FF00u},
	    {"PNG of one bit a pixel", dataUrl("image/png", onePng(300, 200, 0x0000FF)), 0xFF0000FFu},
	    {"JPEG", dataUrl("image/jpeg", jpegOfColour(16, 0xFF0000)), 0xFFFE0000u},
	    {"GIF", dataUrl("image/gif", tinyGif(0xFFFFFF)), 0xFFFFFFFFu},
	    {"PNG without a type, in base64 broken by blanks", "data:;base64, " + base64(pngOfColour(4, 0, 1, 0)).insert(8, "\n  "), 0xFF00FF00u},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::string svg = pictureOfImage(8, c.href);
		const PictureVerdict verdict = judgePicture(svg, 8, 8);
		EXPECT_EQ(verdict.scale, 1);
		EXPECT_TRUE(verdict.leftOut.empty()) << (verdict.leftOut.empty() ? "" : verdict.leftOut[0]);
		IPtr<Graphics::IPlatformBitmap> bitmap = render(svg, 8, 8);
		ASSERT_TRUE(bitmap);
		const uint32 drawn = pixel(bitmap, 4, 4);
		for(int shift = 0; shift < 32; shift += 8)
			EXPECT_NEAR(double((drawn >> shift) & 0xFF), double((c.colour >> shift) & 0xFF), 2.0) << std::hex << drawn;
	}
}

} // namespace PictureCostTestDetail

} // namespace Quillmark::PictureMill
