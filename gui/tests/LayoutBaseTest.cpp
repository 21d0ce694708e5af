// The layouts' common base: the measurements of a pass (insets from the texts' fonts and
// justification, narrow controls, held sizes), the value-text width from the locale or the
// property bag, bounded gadgets' value range, and the null and empty layouts.

#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/ProductImpl.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/layouts/LayoutNull.h"
#include "gui/appui/renderers/ISymbolAccessor.h"
#include "gui/appui/renderers/ITextAccessor.h"
#include "gui/appui/renderers/IWidgetAccessor.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/XmlAttributeList.h"
#include "gui/view/UView.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quillmark::AppUI::Layouts {
namespace {

// A text with fixed measurements: 40 wide, three lines, 14 high. Font size and justification are
// given by the test, and fitted counts the calls of updateFontSize.
class TextStub : public ITextAccessor
{
public:
	TextStub(float fontSize, uint32 alignment) : fontSize(fontSize), alignment(alignment) {}
	void updateFontSize(IProduct*) override { ++fitted; }
	void updateText(IProduct*) override {}
	float getFontSize() override { return fontSize; }
	uint8 getFontSizePercent() override { return 100; }
	uint32 getAlignment() override { return alignment; }
	void setAlignment(uint32 value) override { alignment = value; }
	int32 getTextWidth() override { return 40; }
	// All or nothing: a width of 39 shows no text, 40 or more shows the full 40.
	int32 fitToWidth(int32 width) override { return width < 40 ? 0 : 40; }
	int32 getShownWidth() override { return 40; }
	bool isTruncated() override { return false; }
	int32 getLineCount() override { return 3; }
	int32 getTextHeight() override { return 14; }
	int32 getLineSpacing() override { return 2; }

	float fontSize;
	uint32 alignment;
	int32 fitted = 0;
};

struct SymbolStub : ISymbolAccessor
{
	bool hasSymbol() override { return true; }
};

struct WidgetStub : IWidgetAccessor
{
};

// A view that is its own product, as the unified control is.
class ProductView : public UView, public ProductImpl
{
public:
	explicit ProductView(const Rect& rect) : UView(rect, nullptr) { createDefaults(); }
	// Hands out the product side of the object and leaves other interfaces to UView.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IProduct::iid || iid == IConnect::iid)
		{
			// The caller gets a reference of its own and has to release it. The cast in the next
			// line matters because IProduct lies in the second base, at another address than the
			// view.
			addRef();
			*obj = static_cast<IProduct*>(this);
			return ResultOk;
		}
		return UView::queryInterface(iid, obj);
	}
	// Both bases declare reference counting; sending both calls to UView keeps a single count for
	// the one object.
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }
	UView* getView() override { return this; }
	Binding::Value* getValue() override { return nullptr; }
};

// Holds a part's rectangle and draws nothing. Layouts can store a rectangle for a part when the
// product has a renderer for it.
class PartRenderer : public Renderers::RendererBase
{
public:
	explicit PartRenderer(uint8 part) : part(part) {}
	uint16 getUpdateMask() const override { return 0; }
	uint8 getPart() const override { return part; }
	void draw(GTK::ViewDrawPort&) override {}

private:
	uint8 part;
};

// Makes a layout pass consist of the measuring alone, so the tests reach the base class without
// any placing.
class MeasuringLayout : public BoundedGadgetLayoutBase
{
public:
	void layout() override { metrics.measure(product); }
	uint16 getDirtyMask() override { return 0x3c1; }
	LayoutMetrics metrics;
};

// Takes over the reference that new gave, without adding another, so the object goes when the
// pointer does.
template <class T>
Core::ReferencePtr<T> adopt(T* object)
{
	return Core::ReferencePtr<T>::adopt(object);
}

// The expected insets are half a font size with the fraction dropped: 13 gives 6, 11 gives 5. A
// side without a text counts a font of half the height, so 40 high gives 20 and then 10. Narrow
// controls scale this: 25 high gives 6, times 0.8 is 4.8, which becomes 4.
TEST(LayoutBase, InsetsFollowTheTextsFontsAndNarrowControlsScaleThem)
{
	struct Case
	{
		const char* label;
		int32 width, height;
		float titleSize; // 0: no title
		uint32 titleJust;
		float valueSize; // 0: no value
		uint32 valueJust;
		int32 left, right;
	} cases[] = {
	    {"no texts, ratio 1.6: 6 scaled by 0.8", 40, 25, 0, 0, 0, 0, 4, 4},
	    {"no texts, very narrow: at least 1", 10, 25, 0, 0, 0, 0, 1, 1},
	    {"no height: no scaling", 40, 0, 0, 0, 0, 0, 0, 0},
	    {"right title sets R, left value then L", 200, 40, 13, 2, 11, 1, 5, 6},
	    {"a left value replaces a left title's L", 200, 40, 13, 1, 11, 1, 5, 10},
	    {"a centred value takes R", 200, 40, 13, 0x21, 11, 0, 6, 5},
	    {"sizes held within 2^24", std::numeric_limits<int32>::max(), 40, 0, 0, 0, 0, 10, 10},
	};
	for(const Case& c : cases)
	{
		// A new product for each row, so that accessors set for one row don't reach the next.
		auto product = owned(new ProductView(Rect(0, 0, c.width, c.height)));
		TextStub title(c.titleSize, c.titleJust), value(c.valueSize, c.valueJust);
		if(c.titleSize > 0)
			product->setTitleAccessor(&title);
		if(c.valueSize > 0)
			product->setValueAccessor(&value);
		LayoutMetrics metrics;
		metrics.measure(product.get());
		EXPECT_EQ(metrics.leftInset, c.left) << c.label;
		EXPECT_EQ(metrics.rightInset, c.right) << c.label;
		EXPECT_EQ(metrics.insets, c.left + c.right) << c.label;
		// The last row passes the largest int32 as its width, which the measuring has to cut down.
		EXPECT_LE(metrics.width, LayoutMetrics::kMaxSize) << c.label;
		// Without a title the font size falls back to half the control's height, 12.5 for a height
		// of 25.
		EXPECT_EQ(metrics.titleFontSize, c.titleSize > 0 ? c.titleSize : 0.5f * float(c.height)) << c.label;
		// The count shows that measuring fits the title's font exactly once, and not at all when
		// the product has no title accessor.
		EXPECT_EQ(title.fitted, c.titleSize > 0 ? 1 : 0) << "the font is fitted first: " << c.label;
	}

	// The parts' readings, with and without accessors.
	auto product = owned(new ProductView(Rect(0, 0, 100, 25)));
	TextStub title(13, 1);
	SymbolStub symbol;
	WidgetStub widget;
	product->setTitleAccessor(&title);
	product->setSymbolAccessor(&symbol);
	product->setWidgetAccessor(&widget);
	LayoutMetrics metrics;
	metrics.measure(product.get());
	EXPECT_TRUE(metrics.hasTitle && metrics.hasSymbol && metrics.hasWidget() && !metrics.hasValue);
	// The stub merely says that there is a symbol, without a size; the 25 matches the height of
	// the control.
	EXPECT_EQ(metrics.getSymbolWidth(), 25);
	EXPECT_EQ(metrics.widgetWidth, 25);
	EXPECT_EQ(metrics.widgetHeight, 25);
	// 30 is less than the stub's 40, so nothing of the title fits.
	EXPECT_EQ(metrics.fitTitle(30), 0) << "hidden";
	EXPECT_EQ(metrics.getTitleHeight(50), 14);
	EXPECT_EQ(metrics.getLineCount(), 3);
	EXPECT_EQ(metrics.getValueJust(), 1u) << "no value text";
	EXPECT_EQ(metrics.getValueHeight(50), 0);
	EXPECT_EQ(metrics.fitValue(50), 0);
	// Measuring without a product forgets the earlier one: the line count goes from 3 back to 1
	// and the symbol width from 25 to 0.
	metrics.measure(nullptr);
	EXPECT_EQ(metrics.getLineCount(), 1);
	EXPECT_EQ(metrics.getSymbolWidth(), 0);
}

// A unit is 25 pixels, so 2.5 units make 62.5. The locale's width is rounded up to 63, while the
// property's stays 62.5.
TEST(LayoutBase, TheValueTextWidthAndTheGadgetsRangeComeFromTheNode)
{
	// The locale's unit width rounded up, the property's not.
	FControlNode node;
	CreatorParams params(&node, nullptr);
	LocaleData locale;
	// The flag marks which field of the locale data is given.
	locale.flags = LocaleData::kValueTextUnitWidth;
	locale.valueTextUnitWidth = 2.5;
	params.setLocaleData(locale);
	auto product = owned(new ProductView(Rect(0, 0, 100, 25)));
	auto layout = adopt(new MeasuringLayout);
	layout->attach(product.get());
	layout->setup(params);
	EXPECT_EQ(layout->getValueTextWidth(), 63.0);
	auto* property = new FPropertyNode;
	XmlAttributeList list;
	XmlAttributeList::setValue(list, "name", "value-text-unit-width");
	XmlAttributeList::setValue(list, "value", "2.5");
	property->readAttributes(list);
	node.addChild(property);
	auto bag = adopt(Properties::create(node));
	product->setProperties(bag.get());
	// The second setup reads the width again. The params still carry the locale's 2.5 units, so
	// 62.5 instead of 63 shows that the property bag goes before the locale.
	layout->setup(params);
	EXPECT_EQ(layout->getValueTextWidth(), 62.5);

	const int32 kMax = std::numeric_limits<int32>::max();
	// With "2,8" the bounds are 2 * 25 = 50 and 8 * 25 = 200: 10 is raised to 50, 100 stays and
	// 300 is cut to 200. A range that is not in force leaves all three values as they are. For
	// "1e300,2e300" both bounds are held at the largest int32, so every value becomes that.
	struct Case
	{
		const char* range;
		bool inForce;
		int32 clamped[3]; // 10, 100 and 300 pixels
	} cases[] = {
	    {"2,8", true, {50, 100, 200}},
	    {" 2, 8", true, {50, 100, 200}},
	    {"0,8", false, {10, 100, 300}},
	    {"3", false, {10, 100, 300}},
	    {"2;8", false, {10, 100, 300}},
	    {"nan,inf", false, {10, 100, 300}},
	    {"1e300,2e300", true, {kMax, kMax, kMax}},
	};
	for(const Case& c : cases)
	{
		FControlNode ranged;
		ranged.setAttribute("value-unit-range", c.range);
		auto bounded = adopt(new MeasuringLayout);
		// No product is attached here, so the range works from the node alone.
		bounded->setup(CreatorParams(&ranged, nullptr));
		EXPECT_EQ(bounded->hasRange(), c.inForce) << c.range;
		EXPECT_EQ(bounded->clampToRange(10), c.clamped[0]) << c.range;
		EXPECT_EQ(bounded->clampToRange(100), c.clamped[1]) << c.range;
		EXPECT_EQ(bounded->clampToRange(300), c.clamped[2]) << c.range;
	}

	// A range of 0 to n sets only the maximum; a minimum set before puts it in force.
	auto bounded = adopt(new MeasuringLayout);
	// Assigned and not added, so the unit width flag set above no longer holds.
	locale.flags = LocaleData::kValueDisplayUnitRange;
	locale.valueDisplayUnitRange[0] = 0;
	locale.valueDisplayUnitRange[1] = 4;
	params.setLocaleData(locale);
	bounded->setup(params);
	EXPECT_FALSE(bounded->hasRange());
	// The 0 given as maximum leaves the earlier 4 alone, so 300 is cut to 4 * 25 = 100.
	bounded->setRange(1, 0);
	EXPECT_TRUE(bounded->hasRange());
	EXPECT_EQ(bounded->clampToRange(300), 100);
}

TEST(LayoutBase, NullAndEmptyLayoutsPlaceNothingAndFollowSizeChanges)
{
	auto product = owned(new ProductView(Rect(0, 0, 100, 25)));
	// The title part has a renderer, so the empty rectangles expected below come from the layouts
	// and not from a missing part.
	product->addRenderer(adopt(new PartRenderer(Renderers::kTitlePart)).get());
	for(ILayout* layout : {static_cast<ILayout*>(new LayoutNull), static_cast<ILayout*>(new LayoutEmpty)})
	{
		layout->attach(product.get());
		layout->layout();
		// An unusual size, so that a layout which writes to it while returning false is noticed.
		Point size(7, 7);
		EXPECT_FALSE(layout->getWishSize(size));
		EXPECT_EQ(size, Point(7, 7));
		EXPECT_EQ(layout->getPrimaryPart(), 0);
		EXPECT_EQ(layout->getDirtyMask(), 0x200);
		EXPECT_EQ(static_cast<LayoutBase*>(layout)->getPartRect(Renderers::kTitlePart), Rect(0, 0, 0, 0));
		layout->release();
	}

	auto layout = adopt(new MeasuringLayout);
	EXPECT_EQ(layout->getPrimaryPart(), 5);
	// Set before attach, this rectangle has nowhere to go and is lost; the same call after attach
	// is kept.
	layout->setPartRect(Renderers::kTitlePart, Rect(1, 2, 3, 4));
	layout->attach(product.get());
	EXPECT_EQ(layout->getPartRect(Renderers::kTitlePart), Rect(0, 0, 0, 0)) << "nothing without a product";
	layout->setPartRect(Renderers::kTitlePart, Rect(1, 2, 3, 4));
	EXPECT_EQ(layout->getPartRect(Renderers::kTitlePart), Rect(1, 2, 3, 4));
	// The product has a renderer for the title part only, so the value part reads as an empty
	// rectangle.
	EXPECT_EQ(layout->getPartRect(Renderers::kValuePart), Rect(0, 0, 0, 0));
}

} // namespace
} // namespace Quillmark::AppUI::Layouts
