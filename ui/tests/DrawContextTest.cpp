/*
 * Draws through a framework draw context into a small offscreen, then judges the result by single
 * pixels or by the pen, brush and font left on that offscreen. Canvas ties a bitmap, its offscreen
 * and a context together, so a call on the context shows up in the other two. Bitmap sources come
 * in two kinds, framework objects and a bare foreign object, while polygons are made through the
 * class factory. The last tests take a component draw device from the context, or build one over a
 * recording target, and check that releasing it hands back the state it changed.
 */
#include "components/HostClasses.h"
#include "graphics/UBitmap.h"
#include "graphics/UFont.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/RecordingDrawDevice.h"
#include "ui/plugin/ComponentDrawDevice.h"
#include "ui/plugin/UDrawContext.h"
#include "ui/plugin/UHostPolygon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Quillmark {
namespace {

// Pixels are compared as ARGB with alpha in the top byte. Clear is 0, the value a canvas holds
// before anything is drawn.
constexpr uint32 kContextRed = 0xFFFF0000;
constexpr uint32 kContextBlue = 0xFF0000FF;
constexpr uint32 kContextClear = 0;

// A 100 × 100 offscreen (transparent at first) with a draw context over it.
struct Canvas
{
	// adopt takes over the reference that new gives, so the canvas itself accounts for one count
	// on the offscreen and the context for another.
	Canvas() : offscreen(Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&bitmap))), context(offscreen.get())
	{
	}

	uint32 at(int32 x, int32 y) { return GTK::Testing::pixelAt(bitmap.getDefaultRepresentation().bitmap, x, y); }

	// The order of these members matters: the offscreen takes the address of the bitmap and the
	// context takes the offscreen, and members are built in order of declaration and destroyed in
	// reverse.
	GTK::Bitmap bitmap{100, 100, 0, 1.0};
	Core::ReferencePtr<GTK::Offscreen> offscreen;
	UDrawContext context;
};

// A framework bitmap of 10 × 10 points filled with one colour.
IPtr<UBitmap> filledBitmap(uint32 argb)
{
	IPtr<UBitmap> bitmap = owned(UBitmap::create(10, 10, 1.0));
	// The offscreen is only a tool for filling and goes away on return; the bitmap keeps the
	// pixels.
	auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(bitmap.get()));
	offscreen->setBrush(GTK::Brush(GTK::Color(argb)));
	offscreen->fillRect(Rect(0, 0, 10, 10));
	return bitmap;
}

// An object that knows nothing of the framework and answers only the platform bitmap interface.
class ForeignBitmap : public FUnknown
{
public:
	explicit ForeignBitmap(Graphics::IPlatformBitmap* pixels) : pixels(pixels) {}

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		// Even a query for FUnknown is refused, so code that draws this object has to ask for the
		// platform bitmap directly.
		if(iid != Graphics::IPlatformBitmap::iid)
			return ResultNoInterface;
		// The caller receives a reference of its own to the platform bitmap, not to this wrapper,
		// and will release it there.
		pixels->addRef();
		*obj = pixels.get();
		return ResultOk;
	}
	// Constant counts suit an object that lives on the stack of a test: no release can bring the
	// count to zero or free it.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }

private:
	IPtr<Graphics::IPlatformBitmap> pixels;
};

// The raw pointer is cast without a further query, so Interface must be the type the factory hands
// out for this class id. A failed creation gives an empty pointer, which callers can test.
template <class Interface>
IPtr<Interface> createByClassId(const FUID& classId)
{
	IPtr<IHostClasses> classes = owned(LocalHostClasses::create());
	void* made = nullptr;
	if(classes->createInstance(classId, &made) != ResultOk || !made)
		return {};
	// The reference returned by createInstance passes to the result, so no addRef is needed.
	return owned(static_cast<Interface*>(made));
}

TEST(DrawContexts, RectanglesAndEllipsesDrawInEachMode)
{
	struct Case
	{
		int32 mode;
		uint32 edge;
		uint32 inside;
	};
	// Mode 3 is none of the named modes and must leave both probes clear.
	const Case cases[] = {
	    {IDrawContext::kFrame, kContextRed, kContextClear},
	    {IDrawContext::kFill, kContextBlue, kContextBlue},
	    {IDrawContext::kFillAndFrame, kContextRed, kContextBlue}, // the frame comes last
	    {3, kContextClear, kContextClear},
	};
	// The middle of 10 to 51 is 30.5, the centre of pixel 30. Pixel (10, 30) therefore touches the
	// leftmost point of the ellipse as well as the left side of the rectangle, and one probe
	// serves both shapes.
	const Rect shape(10, 10, 51, 51);
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.mode);
		Canvas rect;
		rect.context.setPen(kContextRed, 1, 1.0f);
		rect.context.setBrush(kContextBlue, 1.0f);
		rect.context.drawRect(&shape, c.mode);
		EXPECT_EQ(rect.at(10, 30), c.edge);
		EXPECT_EQ(rect.at(30, 30), c.inside);
		EXPECT_EQ(rect.at(60, 30), kContextClear);

		Canvas ellipse;
		ellipse.context.setPen(kContextRed, 1, 1.0f);
		ellipse.context.setBrush(kContextBlue, 1.0f);
		ellipse.context.drawEllipse(&shape, c.mode);
		EXPECT_EQ(ellipse.at(10, 30), c.edge);
		EXPECT_EQ(ellipse.at(30, 30), c.inside);
		EXPECT_EQ(ellipse.at(12, 12), kContextClear); // outside the ellipse, inside the rectangle
	}
}

TEST(DrawContexts, PolygonsComeFromTheClassFactoryAndOtherObjectsDrawNothing)
{
	IPtr<IPolygon2> polygon = createByClassId<IPolygon2>(IPolygon2::iid);
	ASSERT_TRUE(polygon);
	// The id of the older interface is accepted by the factory too.
	EXPECT_TRUE(createByClassId<IPolygon2>(IPolygon::iid));
	// The three points form a triangle whose long side is the line x + y = 100. Pixel (20, 20)
	// lies inside it and (80, 80) beyond it. One point goes in through addPointF, so both ways of
	// adding feed the same outline.
	polygon->addPoint(Point(10, 10));
	polygon->addPointF(90, 10);
	polygon->addPoint(Point(10, 90));

	Canvas canvas;
	canvas.context.setBrush(kContextBlue, 1.0f);
	canvas.context.drawPolygon(polygon, IDrawContext::kFill);
	EXPECT_EQ(canvas.at(20, 20), kContextBlue);
	EXPECT_EQ(canvas.at(80, 80), kContextClear);

	Canvas other;
	other.context.setBrush(kContextBlue, 1.0f);
	IPtr<UBitmap> notAPolygon = filledBitmap(kContextRed);
	// A bitmap answers queries but is no polygon, so the context has to find that out by asking
	// and draw nothing; null is accepted in the same way.
	other.context.drawPolygon(static_cast<IDependent*>(notAPolygon.get()), IDrawContext::kFill);
	other.context.drawPolygon(nullptr, IDrawContext::kFill);
	other.context.drawPolyline(static_cast<IDependent*>(notAPolygon.get()));
	EXPECT_EQ(other.at(20, 20), kContextClear);

	polygon->clear();
	Canvas cleared;
	cleared.context.drawPolygon(polygon, IDrawContext::kFill);
	EXPECT_EQ(cleared.at(20, 20), kContextClear);
}

TEST(DrawContexts, APolylineLeavesThePenExactlyAsItWas)
{
	IPtr<IPolygon2> line = createByClassId<IPolygon2>(IPolygon2::iid);
	line->addPoint(Point(0, 50));
	line->addPoint(Point(100, 50));
	for(bool antialias : {false, true})
	{
		Canvas canvas;
		// The pen goes directly onto the offscreen, because the context's setPen takes colour,
		// width and alpha but no antialias flag.
		canvas.offscreen->setPen(GTK::Pen(GTK::Color(kContextRed), 3, antialias));
		GTK::Pen before = canvas.offscreen->getPen();
		canvas.context.drawPolyline(line);
		EXPECT_TRUE(canvas.offscreen->getPen() == before);
		// Antialias is compared separately, so the check does not depend on whether pen equality
		// covers it.
		EXPECT_EQ(canvas.offscreen->getPen().getAntialias(), antialias);
		EXPECT_NE(canvas.at(50, 50), kContextClear);
	}
}

TEST(DrawContexts, TextIsMeasuredInTheCurrentFont)
{
	Canvas canvas;
	canvas.context.setFont(u"DejaVu Sans", 12, 0, 1.0f);
	// Starting at -1 makes an out argument that was never written fail the next check.
	int32 small = -1;
	canvas.context.getStringWidth(u"Wide text", &small);
	EXPECT_GT(small, 0);
	EXPECT_EQ(small, canvas.offscreen->getFont().getStringWidth(u"Wide text"));

	// An empty family keeps the font and changes size, style and alpha only.
	canvas.context.setTextColor(kContextRed);
	canvas.context.setFont(u"", 24, 1, 0.5f);
	const GTK::Font& font = canvas.offscreen->getFont();
	EXPECT_EQ(toStdU16String(font.getName()), u"DejaVu Sans");
	EXPECT_EQ(font.getStyle(), 1);
	EXPECT_EQ(font.getColor().red, 0xFF00);
	// Alpha is scaled to 16 bits and truncated: 0.5 × 65535 = 32767.5 becomes 32767.
	EXPECT_EQ(font.getColor().alpha, int32(0.5f * 65535.0));
	int32 large = -1;
	canvas.context.getStringWidth(u"Wide text", &large);
	// Doubling the size should roughly double the width. Asking for more than one and a half times
	// leaves room for hinting and rounding: a width of 60 has to grow beyond 90.
	EXPECT_GT(large, small * 3 / 2);

	canvas.context.setTextColor(kContextRed);
	const Rect box(0, 0, 100, 40);
	canvas.context.drawString(u"WWWW", &box, 0, 0);
	// Where glyphs land depends on the font renderer, so one touched pixel anywhere in the box is
	// enough, and the search stops there.
	bool inked = false;
	for(int32 x = 0; x < 100 && !inked; x++)
		for(int32 y = 0; y < 40 && !inked; y++)
			inked = canvas.at(x, y) != kContextClear;
	EXPECT_TRUE(inked);

	IPtr<UFont> object = owned(new UFont(GTK::Font(u"DejaVu Sans", 0, 0, 30, 1.0f)));
	canvas.context.setFontObject(static_cast<IDependent*>(object.get()));
	EXPECT_EQ(canvas.offscreen->getFont().getSize(), object->getSize());
}

TEST(DrawContexts, BitmapsDrawFromFrameworkAndForeignObjects)
{
	IPtr<UBitmap> red = filledBitmap(kContextRed);
	ForeignBitmap foreign(red->getDefaultRepresentation().bitmap);
	const Point at(20, 20);
	const Rect source(0, 0, 10, 10);
	// The 10 × 10 source grows fourfold to 40 × 40. Pixel (85, 85) is red only if it was
	// stretched, since an unscaled copy would end at 60.
	const Rect stretched(50, 50, 90, 90);

	Canvas canvas;
	canvas.context.drawBitmapAt(static_cast<IDependent*>(red.get()), &at);
	canvas.context.drawBitmap(&foreign, &source, &stretched);
	EXPECT_EQ(canvas.at(25, 25), kContextRed);
	// The bitmap placed at 20 covers up to 30, so this pixel is just past its corner.
	EXPECT_EQ(canvas.at(31, 31), kContextClear);
	EXPECT_EQ(canvas.at(85, 85), kContextRed);

	// Half coverage at alpha 128: premultiplied red of half opacity.
	Canvas blended;
	const Rect half(0, 0, 10, 10);
	// In premultiplied form the red channel shrinks together with alpha: 255 × 128 / 255 = 128 in
	// both, with green and blue at zero.
	blended.context.alphaBlend(static_cast<IDependent*>(red.get()), &source, &half, 128);
	uint32 pixel = blended.at(5, 5);
	EXPECT_NEAR(double(pixel >> 24), 128, 1);
	EXPECT_NEAR(double((pixel >> 16) & 0xFF), 128, 1);
	EXPECT_EQ(pixel & 0xFFFF, 0u);

	// Objects that are no bitmap of either kind draw nothing.
	Canvas none;
	IPtr<IPolygon2> polygon = createByClassId<IPolygon2>(IPolygon2::iid);
	none.context.drawBitmapAt(polygon, &at);
	none.context.drawBitmap(nullptr, &source, &stretched);
	none.context.alphaBlend(polygon, &source, &half, 255);
	EXPECT_EQ(none.at(25, 25), kContextClear);
	EXPECT_EQ(none.at(5, 5), kContextClear);
}

TEST(DrawContexts, TheClipLimitsDrawingAndIsReadBack)
{
	Canvas canvas;
	const Rect clip(0, 0, 50, 50);
	canvas.context.setClipRect(&clip);
	// The -1 values show that the 50s below were written by getClipRect.
	Rect read(-1, -1, -1, -1);
	canvas.context.getClipRect(&read);
	EXPECT_EQ(read.right, 50);
	EXPECT_EQ(read.bottom, 50);
	canvas.context.setBrush(kContextBlue, 1.0f);
	const Rect all(0, 0, 100, 100);
	canvas.context.drawRect(&all, IDrawContext::kFill);
	EXPECT_EQ(canvas.at(40, 40), kContextBlue);
	EXPECT_EQ(canvas.at(60, 60), kContextClear);
}

TEST(DrawContexts, WithoutATargetNothingHappensAndOutArgumentsStay)
{
	UDrawContext context;
	// No measured width is negative, so -7 surviving proves that the argument was left alone.
	int32 width = -7;
	context.getStringWidth(u"text", &width);
	EXPECT_EQ(width, -7);
	Rect clip(1, 2, 3, 4);
	context.getClipRect(&clip);
	EXPECT_EQ(clip.left, 1);
	EXPECT_EQ(clip.bottom, 4);
	// A non-null start value shows that a refused query writes null instead of leaving the pointer
	// as it was.
	void* device = reinterpret_cast<void*>(1);
	EXPECT_EQ(context.queryInterface(Graphics::IDrawDevice::iid, &device), ResultNoInterface);
	EXPECT_EQ(device, nullptr);

	// Dropping the target leaves the context without one; the old target is not kept.
	Canvas canvas;
	// retain returns the new count and serves here to read it; the release that follows puts it
	// back.
	EXPECT_EQ(canvas.offscreen->retain(), 3); // the canvas, the context and this call
	canvas.offscreen->release();
	EXPECT_EQ(canvas.context.setOffscreen(nullptr), ResultFalse);
	// Two now means the canvas and this call, so the context has given up its reference.
	EXPECT_EQ(canvas.offscreen->retain(), 2);
	canvas.offscreen->release();
	canvas.context.setBrush(kContextBlue, 1.0f);
	const Rect all(0, 0, 100, 100);
	canvas.context.drawRect(&all, IDrawContext::kFill);
	canvas.context.getStringWidth(u"text", &width);
	EXPECT_EQ(width, -7);
	EXPECT_EQ(canvas.at(50, 50), kContextClear);
	EXPECT_EQ(canvas.context.setOffscreen(canvas.offscreen.get()), ResultOk);
	// The brush belongs to the offscreen, so the one set while there was no target was lost and
	// has to be set again.
	canvas.context.setBrush(kContextBlue, 1.0f);
	canvas.context.drawRect(&all, IDrawContext::kFill);
	EXPECT_EQ(canvas.at(50, 50), kContextBlue);
}

TEST(DrawContexts, AlphaOutsideZeroToOneIsBroughtIntoRange)
{
	Canvas canvas;
	struct Case
	{
		float alpha;
		uint16 expected;
	};
	// NaN is listed because it compares false with everything, which can carry it through a simple
	// range check, and converting it to an integer is undefined. It has to come out as 0.
	const Case cases[] = {{0.5f, uint16(int32(0.5f * 65535.0))}, {2.0f, 0xFFFF}, {-1.0f, 0}, {NAN, 0}};
	for(const Case& c : cases)
	{
		canvas.context.setBrush(kContextBlue, c.alpha);
		EXPECT_EQ(canvas.offscreen->getBrush().getColor().alpha, c.expected) << c.alpha;
	}
}

// ---- the component draw device ----

TEST(ComponentDrawDevices, DrawIntoTheSameOffscreenAndGiveTheStateBack)
{
	Canvas canvas;
	void* answer = nullptr;
	ASSERT_EQ(canvas.context.queryInterface(Graphics::IDrawDevice::iid, &answer), ResultOk);
	auto* device = static_cast<Graphics::IDrawDevice*>(answer);
	device->concatTransform({1, 0, 0, 1, 40, 40});
	// The clip is given in the shifted coordinates: 0 to 20 becomes 40 to 60 on the canvas. The
	// fill would reach 140, so (45, 45) is painted and (65, 65) is cut off.
	device->setClipRect({0, 0, 20, 20});
	device->setFillColor(kContextRed);
	device->drawRect({0, 0, 100, 100}, Graphics::kDrawFill);
	// Releasing the device is what restores the offscreen, so it has to happen before the context
	// draws again.
	device->release();
	EXPECT_EQ(canvas.at(45, 45), kContextRed);
	EXPECT_EQ(canvas.at(65, 65), kContextClear);

	// A rectangle drawn afterwards lands where it would have before: no offset, no clip.
	canvas.context.setBrush(kContextBlue, 1.0f);
	const Rect corner(0, 0, 10, 10);
	const Rect far(90, 90, 100, 100);
	canvas.context.drawRect(&corner, IDrawContext::kFill);
	canvas.context.drawRect(&far, IDrawContext::kFill);
	EXPECT_EQ(canvas.at(5, 5), kContextBlue);
	EXPECT_EQ(canvas.at(95, 95), kContextBlue);
}

TEST(ComponentDrawDevices, AnswerTheFactoryAndDrawFrameworkBitmapsIntoTheWrappedDevice)
{
	Canvas canvas;
	void* answer = nullptr;
	ASSERT_EQ(canvas.context.queryInterface(Graphics::IDrawDevice::iid, &answer), ResultOk);
	IPtr<Graphics::IDrawDevice> device = owned(static_cast<Graphics::IDrawDevice*>(answer));

	void* factory = nullptr;
	ASSERT_EQ(device->queryInterface(Graphics::IFactory::iid, &factory), ResultOk);
	EXPECT_EQ(factory, GTK::Testing::loadedFactory());
	// A successful query adds a reference, even to the shared factory, and it must be given back.
	static_cast<Graphics::IFactory*>(factory)->release();
	EXPECT_EQ(device->queryInterface(Graphics::IFactory::iid, nullptr), ResultInvalidArgument);

	void* drawing = nullptr;
	ASSERT_EQ(device->queryInterface(Graphics::Plugin::IHiDPIBitmapDrawing::iid, &drawing), ResultOk);
	IPtr<Graphics::Plugin::IHiDPIBitmapDrawing> bitmaps = owned(static_cast<Graphics::Plugin::IHiDPIBitmapDrawing*>(drawing));

	IPtr<UBitmap> red = filledBitmap(kContextRed);
	// The cast names the base through which the bitmap is passed as FUnknown.
	FUnknown* redObject = static_cast<IDependent*>(red.get());
	// The 5 × 5 section lands on 10 to 15, whereas the whole bitmap would have reached 20 and
	// covered (16, 16).
	EXPECT_EQ(bitmaps->drawBitmapSection(redObject, {0, 0, 5, 5}, {10, 10}, 1.0), ResultOk);
	EXPECT_EQ(canvas.at(12, 12), kContextRed);
	EXPECT_EQ(canvas.at(16, 16), kContextClear); // only the 5 × 5 section
	EXPECT_EQ(bitmaps->drawBitmapInRect(redObject, {50, 50, 40, 40}, 1.0), ResultOk);
	EXPECT_EQ(canvas.at(85, 85), kContextRed);
	// With 0.0 as the last argument the call still succeeds but leaves no visible trace.
	EXPECT_EQ(bitmaps->drawBitmapSection(redObject, {0, 0, 10, 10}, {30, 30}, 0.0), ResultOk);
	EXPECT_EQ(canvas.at(35, 35), kContextClear);

	ForeignBitmap foreign(red->getDefaultRepresentation().bitmap);
	EXPECT_EQ(bitmaps->drawBitmapSection(nullptr, {0, 0, 10, 10}, {30, 30}, 1.0), ResultInvalidArgument);
	// Here the foreign object is refused with an error, although the context's own drawBitmap
	// accepts it: this interface takes framework bitmaps only.
	EXPECT_EQ(bitmaps->drawBitmapInRect(&foreign, {30, 30, 10, 10}, 1.0), ResultInvalidArgument);
	EXPECT_EQ(canvas.at(35, 35), kContextClear);
}

TEST(ComponentDrawDevices, OfferAnExtensionOnlyWhenTheTargetHasIt)
{
	GTK::Testing::RecordingDrawDevice target; // has the second extension, no gradients
	auto* device = new Graphics::ComponentDrawDevice(&target, 3, 4);
	// The constructor saves the target's state, moves the origin by (3, 4) and saves again. take
	// also empties the record, so each later check sees only what came since.
	EXPECT_EQ(target.take(), (std::vector<std::string>{"save", "concat 1,1,3,4", "save"}));
	void* answer = reinterpret_cast<void*>(1);
	EXPECT_EQ(device->queryInterface(Graphics::IDrawDeviceGradient::iid, &answer), ResultNoInterface);
	EXPECT_EQ(answer, nullptr);
	// Calling the gradient method without the query is answered with an error, and nothing reaches
	// the target.
	EXPECT_EQ(device->fillLinearGradient({0, 0, 1, 1}, {0, 0}, {1, 1}, 0, 0), ResultNotImplemented);
	ASSERT_EQ(device->queryInterface(Graphics::IDrawDeviceExt2::iid, &answer), ResultOk);
	static_cast<FUnknown*>(answer)->release();
	EXPECT_TRUE(target.take().empty());
	device->release();
	// One restore answers each of the two saves, and the wrapper's references to the target are
	// gone as well.
	EXPECT_EQ(target.take(), (std::vector<std::string>{"restore", "restore"}));
	EXPECT_EQ(target.references, 1u);
}

} // namespace
} // namespace Quillmark
