// The colour component adaptors and strip: when the gradient is remade, the HSV and LAB
// strips' columns, empty sizes, the widget's gradient and handle rectangles and colours, and an
// adaptor that outlives the provider's last other holder.

#include "AppUIWidgetTestSupport.h"

#include "graphics/gtk/PixelIterator.h"
#include "gui/appui/colors/ColorComponentControlAdaptor.h"
#include "gui/appui/widgets/ColorComponentWidget.h"
#include "gui/values/UColorValue.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::Widgets {
namespace {

using namespace WidgetTesting;

// Offers "hue" adaptors and counts the strips it makes.
class TestProvider : public FController, public Colors::IColorComponentProvider
{
public:
	// The updates are immediate because the tests count strips straight after source->changed(). A
	// destroyed flag, when given, must outlive the provider, whose destructor writes to it.
	explicit TestProvider(bool* destroyed = nullptr) : destroyed(destroyed)
	{
		source = owned(new UColorValue);
		source->setImmediateUpdate(true);
	}
	~TestProvider() override
	{
		if(destroyed)
			*destroyed = true;
	}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == Colors::IColorComponentProvider::iid)
		{
			// The caller receives a reference of its own. The cast matters as well: with two base
			// classes the interface part may lie at another address than the object, so a bare
			// this would be wrong in a void pointer.
			addRef();
			*obj = static_cast<Colors::IColorComponentProvider*>(this);
			return ResultOk;
		}
		return FController::queryInterface(iid, obj);
	}
	// Both bases share FController's count, so a reference taken through the provider interface
	// keeps the whole object alive. The last test depends on this.
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }
	uint8 getPopupStyle() override { return 0; }
	IPtr<UColorValue> getSourceColorValue() override { return source; }
	GTK::Color getCurrentColor() override { return GTK::Color(0xFFFF0000u); }
	// No component values come from here; the tests pass their control value to connectControl()
	// or to the control themselves.
	Binding::Value* findComponentValue(const char8*) override { return nullptr; }
	Binding::Value* getHueValue() override { return nullptr; }
	Binding::Value* getSatValue() override { return nullptr; }
	Binding::Value* getValValue() override { return nullptr; }
	Core::ReferencePtr<Colors::ColorComponentControlAdaptor> createComponentAdaptor(const char8* name) override
	{
		// The name must not be null, as string_view would read through it. Any name but "hue"
		// gives an empty pointer, which leaves the widget of the "unknown" node without an
		// adaptor.
		if(std::string_view(name) != "hue")
			return {};
		return Core::ReferencePtr<Colors::ColorComponentControlAdaptor>::adopt(new Colors::HueComponentControlAdaptor(this));
	}
	IPtr<UBitmap> makeHueStrip(const Point& size) override
	{
		// Counting the hue strips is enough, since hue adaptors are the only ones made here.
		strips++;
		return Colors::makeHsvHueStrip(size, getCurrentColor());
	}
	IPtr<UBitmap> makeSatStrip(const Point& size) override { return Colors::makeHsvSatStrip(size, getCurrentColor()); }
	IPtr<UBitmap> makeValStrip(const Point& size) override { return Colors::makeHsvValStrip(size, getCurrentColor()); }
	// Green, unlike the red current colour, so the handle's colour check shows which of the two
	// was used.
	uint32 getHueColor() override { return 0xFF00FF00u; }
	uint32 getSatColor() override { return 0; }
	uint32 getValColor() override { return 0; }

	IPtr<UColorValue> source;
	int32 strips = 0;
	bool* destroyed;
};

// Neither the name nor the custom-draw of the second strip is one that the provider offers.
const char* const kColorSkin = "<container name='nodes'>"
                               "<color-strip name='hue' custom-draw='hue'/>"
                               "<color-strip name='unknown' custom-draw='chroma'/>"
                               "</container>";

class ColorComponents : public WidgetTest
{
protected:
	void SetUp() override
	{
		WidgetTest::SetUp();
		registerTypes({"color-strip"});
		// A fatal failure in SetUp keeps the test body from running, so no test works on a skin
		// that failed to load.
		ASSERT_TRUE(skin.load());
	}
	// A colour strip built from the node with the provider as its controller.
	IPtr<WidgetControl> makeColorStrip(ColorComponentWidget*& widget, TestProvider* provider, Binding::Value* value,
	                                   const char8* nodeName, const Rect& gadget)
	{
		widget = new ColorComponentWidget;
		// The widget ends up with two owners: the reference from new is given up once the control
		// has taken its own, and this one belongs to the caller, who must release it.
		widget->retain();
		auto* control = new WidgetControl(value);
		control->setRect(Rect(0, 0, gadget.right, gadget.bottom), true);
		control->createDefaults();
		auto* gadgetPart = new PartRenderer(Renderers::kGadgetPart);
		control->addRenderer(gadgetPart);
		gadgetPart->release();
		control->addRenderer(widget);
		widget->release();
		CreatorParams params(node(nodeName), provider);
		// Runs after both renderers are added, so that the widget is there to receive the node and
		// the provider and can get its adaptor.
		control->setup(params);
		// Clears every state flag first, so that each control starts as enabled and nothing else.
		control->setStateDirect(~0u, false);
		control->setStateDirect(kStateEnabled, true);
		control->setPartRect(Renderers::kGadgetPart, gadget);
		control->setPartRect(Renderers::kWidgetPart, gadget);
		control->addDirtyFlags(0x200);
		update(control, *widget);
		// Hands over the reference from new; resetting the returned pointer therefore lets the
		// control go, as the last test does.
		return owned(control);
	}
	TestSkin skin{kColorSkin};
};

TEST_F(ColorComponents, TheStripIsRemadeForNewSizesAndPickedColoursOnly)
{
	auto provider = owned(new TestProvider);
	auto adaptor = Colors::createComponentAdaptor(provider.get(), "hue");
	ASSERT_TRUE(adaptor);
	EXPECT_FALSE(Colors::createComponentAdaptor(nullptr, "hue"));
	// Neither creating the adaptor nor connecting a control makes a strip; the first size does.
	EXPECT_EQ(adaptor->getStrip(), nullptr);
	auto control = percent(10);
	control->setImmediateUpdate(true);
	adaptor->connectControl(control);
	adaptor->setStripSize(Point(40, 6));
	// The same size again must not remake the strip: the count stays at 1.
	adaptor->setStripSize(Point(40, 6));
	EXPECT_EQ(provider->strips, 1);
	ASSERT_NE(adaptor->getStrip(), nullptr);
	EXPECT_EQ(adaptor->getStrip()->getWidth(), 40);
	// Moves the handle's value from 10 to 20. Updates are immediate, so a needless remake would
	// already show in the count.
	control->setValue(20);
	EXPECT_EQ(provider->strips, 1) << "the control value alone";
	provider->source->changed(FObject::kChanged);
	EXPECT_EQ(provider->strips, 2) << "the picked colour";
	// A negative size counts as 0: an empty bitmap.
	adaptor->setStripSize(Point(-5, 6));
	EXPECT_EQ(adaptor->getStripSize(), Point(0, 6));
	ASSERT_NE(adaptor->getStrip(), nullptr);
	EXPECT_EQ(adaptor->getStrip()->getWidth(), 0);
}

// The packed colour of the strip's pixel at the column of its last row.
uint32 columnColor(UBitmap& strip, uint32 column)
{
	// Scale 1.0 makes one pixel of the bitmap one column of the strip. A column outside the strip
	// ends in 0, which cannot pass for a colour of an opaque strip.
	GTK::BitmapRepresentation pixels = strip.getRepresentationForScale(1.0);
	const uint32 row = uint32(strip.getHeight() - 1);
	for(GTK::PixelIterator it(pixels.bitmap, Graphics::kLockRead); it.isValid(); it.next())
		if(it.getX() == column && it.getY() == row)
			return uint32(it.alpha()) << 24 | uint32(it.red()) << 16 | uint32(it.green()) << 8 | it.blue();
	return 0u;
}

TEST_F(ColorComponents, HueColumnsTruncateTheirSinglePrecisionQuotient)
{
	IPtr<UBitmap> strip = Colors::makeHsvHueStrip(Point(360, 2), GTK::Color(0xFFFF0000u));
	ASSERT_EQ(strip->getWidth(), 360);
	auto hue = [](int32 h) { return GTK::Color().setHSV(h, 100, 100).toARGB() | 0xFF000000u; };
	// Exactly, column 113 of 360 would have hue 113. In single precision 113 / 360 is rounded
	// down, and times 360 it gives about 112.99999, which truncates to 112.
	EXPECT_EQ(columnColor(*strip, 113), hue(112));
	// Guards the check above: if both hues packed to the same colour, it could not tell truncating
	// from rounding.
	EXPECT_NE(hue(112), hue(113));
	EXPECT_EQ(columnColor(*strip, 0), hue(0));
	for(int32 width : {0, -5})
	{
		IPtr<UBitmap> empty = Colors::makeHsvHueStrip(Point(width, 4), GTK::Color(0xFFFF0000u));
		ASSERT_NE(empty, nullptr);
		EXPECT_EQ(empty->getWidth(), 0) << width;
	}
}

TEST_F(ColorComponents, LabStripsRunTheirComponentFromOneEndToTheOther)
{
	using Builder = IPtr<UBitmap> (*)(const Point&, const Colors::LAB::Color&, uint16, uint16);
	// Half transparent: every strip is opaque all the same.
	const Colors::LAB::Color color{300, 50, 50, 0.5f};
	struct Case
	{
		const char* name;
		Builder build;
		// The component's values at the two ends, where from may be the larger. A column stands
		// for from + (to - from) * column / width: 40 + 360 * 170 / 360 = 210 in the first row,
		// 100 - 100 * 25 / 100 = 75 in the last.
		uint16 from, to;
		int32 width, column;
		// In the order hue, chroma, lightness, alpha; only the strip's own component differs from
		// the colour passed in, besides the alpha of 1.
		Colors::LAB::Color expected;
	};
	const Case cases[] = {
	    {"hue over the pickers' turn", Colors::makeLabHueStrip, 40, 400, 360, 170, {210, 50, 50, 1}},
	    {"hue at its start", Colors::makeLabHueStrip, 40, 400, 360, 0, {40, 50, 50, 1}},
	    {"chroma", Colors::makeLabChromaStrip, 0, 100, 100, 80, {300, 80, 50, 1}},
	    {"lightness", Colors::makeLabLightnessStrip, 0, 100, 50, 10, {300, 50, 20, 1}},
	    {"lightness backwards", Colors::makeLabLightnessStrip, 100, 0, 100, 25, {300, 50, 75, 1}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		IPtr<UBitmap> strip = c.build(Point(c.width, 3), color, c.from, c.to);
		ASSERT_EQ(strip->getWidth(), c.width);
		EXPECT_EQ(columnColor(*strip, uint32(c.column)), Colors::labToRgb(c.expected));
	}
	// A literal for the first row's colour. The loop compares the strips with labToRgb(), so an
	// error in that conversion alone would go unnoticed there.
	EXPECT_EQ(columnColor(*Colors::makeLabHueStrip(Point(360, 1), color, 40, 400), 170), 0xFF008BA0u);
	for(Builder build : {Colors::makeLabHueStrip, Colors::makeLabChromaStrip, Colors::makeLabLightnessStrip})
		for(Point size : {Point(0, 4), Point(-5, 4), Point(10, -2)})
		{
			IPtr<UBitmap> empty = build(size, color, 0, 100);
			ASSERT_NE(empty, nullptr);
			// The product covers an empty width and an empty height alike; a negative side must
			// count as 0 here too.
			EXPECT_EQ(empty->getWidth() * empty->getHeight(), 0);
		}
}

TEST_F(ColorComponents, TheWidgetPlacesItsGradientAndHandleAndFallsBackWithoutColour)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	auto provider = owned(new TestProvider);
	auto value = percent(50);
	value->setImmediateUpdate(true);
	// Gadget 60 high: track 12 high (60 / 2.5 = 24 off), handle 27.
	ColorComponentWidget* widget = nullptr;
	IPtr<WidgetControl> control = makeColorStrip(widget, provider, value, "hue", Rect(0, 0, 200, 60));
	ASSERT_NE(widget->getAdaptor(), nullptr);
	Rect track;
	widget->getRect(kStripTrackPart, track);
	ASSERT_EQ(track.getHeight(), 12);
	EXPECT_EQ(widget->getGradientRect(), Rect(track.left + 6, track.top, track.right - 6, track.bottom));
	// The strip is made as large as the gradient rectangle: the track less 6 at either end.
	EXPECT_EQ(widget->getAdaptor()->getStripSize(), Point(track.getWidth() - 12, 12));
	// Handle 27: down by 1, grown by 9.
	const Rect handle = toIntegerRect(widget->getHandleRect());
	// The growth equals a third of the handle's height in whole numbers: 27 / 3 = 9 here, and 22 /
	// 3 = 7 for the smaller handle below.
	EXPECT_EQ(widget->getHandleGlyphRect(), Rect(handle.left - 9, handle.top + 1 - 9, handle.right + 9, handle.bottom + 1 + 9));
	EXPECT_EQ(widget->getHandleColor(), 0xFF00FF00u);
	EXPECT_EQ(widget->getOuterBorderColor(), idColor(46));
	GTK::Bitmap target(200, 60, 0, 1.0);
	drawInto(target, *widget);
	keepPicture(target, "appui-color-strip");
	// Two columns into the gradient, at half the gadget's height. With the value at 50 the handle
	// stands well away from here, so the opaque pixel comes from the gradient.
	EXPECT_EQ(ViewTesting::pixelOf(target, widget->getGradientRect().left + 2, 30) >> 24, 0xFFu) << "the gradient";

	// Gadget 50 high: handle 22.5, truncated to 22: not moved, grown by 7.
	ColorComponentWidget* second = nullptr;
	IPtr<WidgetControl> other = makeColorStrip(second, provider, value, "hue", Rect(0, 0, 200, 50));
	const Rect small = toIntegerRect(second->getHandleRect());
	ASSERT_EQ(small.getHeight(), 22);
	EXPECT_EQ(second->getHandleGlyphRect(), Rect(small.left - 7, small.top - 7, small.right + 7, small.bottom + 7));

	// A disabled control value: the fallback colours, no gradient.
	value->setEnabled(false);
	update(control, *widget);
	update(control, *widget);
	EXPECT_EQ(widget->getHandleColor(), idColor(39));
	EXPECT_EQ(widget->getOuterBorderColor(), 0u);
	// A fresh bitmap, as the gradient drawn into the first one would still be there to be read.
	GTK::Bitmap disabled(200, 60, 0, 1.0);
	drawInto(disabled, *widget);
	EXPECT_EQ(ViewTesting::pixelOf(disabled, widget->getGradientRect().left + 2, 30), 0u);

	// No adaptor for an unknown name: nothing drawn.
	ColorComponentWidget* none = nullptr;
	IPtr<WidgetControl> third = makeColorStrip(none, provider, value, "unknown", Rect(0, 0, 200, 60));
	EXPECT_EQ(none->getAdaptor(), nullptr);
	// Gives back the references that makeColorStrip() kept for the caller; the controls still hold
	// their widgets until the test ends.
	widget->release();
	second->release();
	none->release();
}

TEST_F(ColorComponents, AnAdaptorKeepsItsProviderAliveAfterTheControllerLetsGo)
{
	bool destroyed = false;
	// A plain pointer, because the test itself drops this reference, the controller's, at a chosen
	// moment.
	auto* provider = new TestProvider(&destroyed);
	// Held separately, so that a change can still be sent once the provider pointer is no longer
	// the test's to use.
	IPtr<UColorValue> source = provider->getSourceColorValue();
	auto value = percent(50);
	ColorComponentWidget* widget = nullptr;
	IPtr<WidgetControl> control = makeColorStrip(widget, provider, value, "hue", Rect(0, 0, 200, 60));
	// The picker's window releases its controller before its views.
	provider->release();
	EXPECT_FALSE(destroyed);
	// The change makes the adaptor ask its provider for a new strip, a call into a dead object if
	// the adaptor held no reference.
	source->changed(FObject::kChanged);
	ASSERT_NE(widget->getAdaptor()->getStrip(), nullptr);
	widget->release();
	// The last owner of the widget goes, and with it the adaptor and its reference to the
	// provider. The flag then shows that no reference is left over, for instance through a cycle
	// between the two.
	control = nullptr;
	EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace Quillmark::AppUI::Widgets
