#pragma once
// What the placing layouts are fed with in the tests, the fuzz target and the benchmark: texts
// whose natural width, shortest shown width, justification and lines are given, a symbol, a
// widget of a given size, a view that is its own product with one renderer per part, whose
// rectangles start at a mark so that a part a layout leaves alone shows, and every layout class.

#include "gui/appui/builder/NavTabLayouts.h"
#include "gui/appui/core/ProductImpl.h"
#include "gui/appui/layouts/BoundedGadgetLayouts.h"
#include "gui/appui/layouts/FullGadgetLayouts.h"
#include "gui/appui/layouts/OptionalPartLayouts.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/layouts/WidgetTitleLayouts.h"
#include "gui/appui/renderers/ISymbolAccessor.h"
#include "gui/appui/renderers/ITextAccessor.h"
#include "gui/appui/renderers/IWidgetAccessor.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/view/UView.h"

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Layouts::LayoutTesting {

// Fitted into x it shows its natural width when that fits, else x when x reaches the shortest
// width it can be shortened to (-1: it cannot), else nothing.
class TextFixture : public ITextAccessor
{
public:
	TextFixture(int32 width = 40, uint32 alignment = 1, float fontSize = 13) : width(width), alignment(alignment), fontSize(fontSize) {}

	void updateFontSize(IProduct*) override {}
	void updateText(IProduct*) override {}
	float getFontSize() override { return fontSize; }
	uint8 getFontSizePercent() override { return 100; }
	uint32 getAlignment() override { return alignment; }
	void setAlignment(uint32 value) override { alignment = value; }
	int32 getTextWidth() override { return width; }
	int32 fitToWidth(int32 available) override
	{
		lastFit = available;
		shown = width > 0 && available >= width ? width : (shortest >= 0 && available >= shortest ? available : 0);
		return shown;
	}
	int32 getShownWidth() override { return shown; }
	bool isTruncated() override { return shown < width; }
	int32 getLineCount() override { return lines; }
	int32 getTextHeight() override { return lines * lineHeight; }
	int32 getLineSpacing() override { return 0; }

	int32 width;
	uint32 alignment;
	float fontSize;
	int32 shortest = -1;
	int32 lines = 1;
	int32 lineHeight = 15;
	int32 lastFit = -1;
	int32 shown = 0;
};

struct SymbolFixture : ISymbolAccessor
{
	bool hasSymbol() override { return holds; }
	bool holds = true;
};

struct WidgetFixture : IWidgetAccessor
{
	int32 getWidgetWidth() override { return width; }
	int32 getWidgetHeight() override { return height; }
	int32 width = 25;
	int32 height = 25;
};

// Holds the rectangle of one part.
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

// The parts the layouts place, in the order they are written out.
inline constexpr uint8 kParts[] = {3, 4, 5, 6, 7, 8, 10};
inline constexpr char kPartLetters[] = "TVGWHSE";
// What every part holds before a pass.
inline const Rect kUnset(-7, -7, -7, -7);

// A view that is its own product, as the unified control is, with a renderer for every part.
class LayoutProductView : public UView, public ProductImpl
{
public:
	// With renderers of the parts given, else of every part.
	explicit LayoutProductView(const Rect& rect, std::initializer_list<uint8> parts = {}) : UView(rect, nullptr)
	{
		createDefaults();
		setStateDirect(kStateBuilding, false);
		const std::vector<uint8> given = parts.size() ? std::vector<uint8>(parts) : std::vector<uint8>(std::begin(kParts), std::end(kParts));
		for(uint8 part : given)
		{
			auto* renderer = new PartRenderer(part);
			addRenderer(renderer);
			renderer->release();
		}
	}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IProduct::iid || iid == IConnect::iid)
		{
			addRef();
			*obj = static_cast<IProduct*>(this);
			return ResultOk;
		}
		return UView::queryInterface(iid, obj);
	}
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }
	UView* getView() override { return this; }
	Binding::Value* getValue() override { return value; }

	void markParts()
	{
		for(uint8 part : kParts)
			setPartRect(part, kUnset);
	}
	// "T(l,t,r,b) V(...)" for every part that left the mark, in the order of kParts.
	std::string describeParts()
	{
		std::string out;
		for(size_t i = 0; i < sizeof kParts; i++)
		{
			Rect rect;
			getPartRect(kParts[i], rect);
			if(rect == kUnset)
				continue;
			if(!out.empty())
				out += ' ';
			out += kPartLetters[i];
			out += "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) +
			       "," + std::to_string(rect.bottom) + ")";
		}
		return out;
	}

	Binding::Value* value = nullptr; // not held
};

// A layout of the class with its reference for the caller.
template <class Layout>
ILayout* makeLayout()
{
	return new Layout;
}

// Every placing layout, made with the flags its creators may give (bits 0 and 1; the title
// placement is the whole byte).
struct LayoutKind
{
	const char* name;
	ILayout* (*make)(uint8 flags);
};

template <class Layout>
ILayout* makeLayoutIgnoring(uint8)
{
	return new Layout;
}

inline const std::vector<LayoutKind>& allLayouts()
{
	static const std::vector<LayoutKind> kinds = {
	    {"Title", &makeLayoutIgnoring<Title>},
	    {"Value", &makeLayoutIgnoring<Value>},
	    {"Info", &makeLayoutIgnoring<Info>},
	    {"TitleDivider", &makeLayoutIgnoring<TitleDivider>},
	    {"ValueBlock", &makeLayoutIgnoring<ValueBlock>},
	    {"Symbol", &makeLayoutIgnoring<Symbol>},
	    {"SymbolTitle", &makeLayoutIgnoring<SymbolTitle>},
	    {"Gadget", &makeLayoutIgnoring<Gadget>},
	    {"GadgetMeter", &makeLayoutIgnoring<GadgetMeter>},
	    {"GadgetSymbol", &makeLayoutIgnoring<GadgetSymbol>},
	    {"GadgetSquare", &makeLayoutIgnoring<GadgetSquare>},
	    {"TitleGadgetSquare", &makeLayoutIgnoring<TitleGadgetSquare>},
	    {"GadgetSquareOverTitle", &makeLayoutIgnoring<GadgetSquareOverTitle>},
	    {"WidgetTitle", &makeLayoutIgnoring<WidgetTitle>},
	    {"WidgetTitleBlock", &makeLayoutIgnoring<WidgetTitleBlock>},
	    {"TitleWidget", &makeLayoutIgnoring<TitleWidget>},
	    {"WidgetTitleGadget", &makeLayoutIgnoring<WidgetTitleGadget>},
	    {"GadgetValueWidget", &makeLayoutIgnoring<GadgetValueWidget>},
	    {"GadgetValue", &makeLayoutIgnoring<GadgetValue>},
	    {"GadgetTitle", &makeLayoutIgnoring<GadgetTitle>},
	    {"GadgetTitleWidget", &makeLayoutIgnoring<GadgetTitleWidget>},
	    {"GadgetWidget", &makeLayoutIgnoring<GadgetWidget>},
	    {"GadgetSpaceWidget", &makeLayoutIgnoring<GadgetSpaceWidget>},
	    {"GadgetSymbolWidget", &makeLayoutIgnoring<GadgetSymbolWidget>},
	    {"GadgetWidgetSymbol", &makeLayoutIgnoring<GadgetWidgetSymbol>},
	    {"GadgetWidgetTitleSymbol", &makeLayoutIgnoring<GadgetWidgetTitleSymbol>},
	    {"GadgetTitleAndSymbol", &makeLayoutIgnoring<GadgetTitleAndSymbol>},
	    {"GadgetSymbolAndTitle", &makeLayoutIgnoring<GadgetSymbolAndTitle>},
	    {"GadgetSymbolTitle", &makeLayoutIgnoring<GadgetSymbolTitle>},
	    {"GadgetOptSymbolValue", &makeLayoutIgnoring<GadgetOptSymbolValue>},
	    {"GadgetSymbolTitleWidget", &makeLayoutIgnoring<GadgetSymbolTitleWidget>},
	    {"GadgetTitleValue", &makeLayoutIgnoring<GadgetTitleValue>},
	    {"GadgetSymbolTitleValue", &makeLayoutIgnoring<GadgetSymbolTitleValue>},
	    {"GadgetValueOverWidget", &makeLayoutIgnoring<GadgetValueOverWidget>},
	    {"TitleGadgetValue", &makeLayoutIgnoring<TitleGadgetValue>},
	    {"TitleEmptyGadget", &makeLayoutIgnoring<TitleEmptyGadget>},
	    {"EmptyGadgetTitle", &makeLayoutIgnoring<EmptyGadgetTitle>},
	    {"TitleGadgetMeter", &makeLayoutIgnoring<TitleGadgetMeter>},
	    {"TitleGadgetValueWidget", &makeLayoutIgnoring<TitleGadgetValueWidget>},
	    {"TitleGadgetValueOverWidget", &makeLayoutIgnoring<TitleGadgetValueOverWidget>},
	    {"TitleGadgetWidgetHoriz", &makeLayoutIgnoring<TitleGadgetWidgetHoriz>},
	    {"GadgetWidgetOverTitle", &makeLayoutIgnoring<GadgetWidgetOverTitle>},
	    {"GadgetWidgetTitle", &makeLayoutIgnoring<GadgetWidgetTitle>},
	    {"TitleGadgetWidget", &makeLayoutIgnoring<TitleGadgetWidget>},
	    {"SpaceGadgetTitle", &makeLayoutIgnoring<SpaceGadgetTitle>},
	    {"OptTitleGadgetOptSymbolWidgetOptValue",
	     [](uint8 flags) -> ILayout* { return new OptTitleGadgetOptSymbolWidgetOptValue(flags); }},
	    {"OptTitleGadgetWidgetOverOptSymbol",
	     [](uint8 flags) -> ILayout* { return new OptTitleGadgetWidgetOverOptSymbol(flags); }},
	    {"OptTitleGadgetOptSymbolValueWidget",
	     [](uint8 flags) -> ILayout* { return new OptTitleGadgetOptSymbolValueWidget(flags & 1, (flags & 2) != 0); }},
	    {"GadgetOptSymbolOptTitleValueWidget",
	     [](uint8 flags) -> ILayout* { return new GadgetOptSymbolOptTitleValueWidget(flags & 1); }},
	    {"GadgetOptSymbolOptTitleValueOverWidget", &makeLayoutIgnoring<GadgetOptSymbolOptTitleValueOverWidget>},
	    {"GadgetOptWidgetOptTitleOptSymbol",
	     [](uint8 flags) -> ILayout* { return new GadgetOptWidgetOptTitleOptSymbol(flags & 1); }},
	    {"NavTabTopLayout", &makeLayoutIgnoring<Controls::NavTabTopLayout>},
	    {"NavTabSideLayout", &makeLayoutIgnoring<Controls::NavTabSideLayout>},
	};
	return kinds;
}

} // namespace Quillmark::AppUI::Layouts::LayoutTesting
