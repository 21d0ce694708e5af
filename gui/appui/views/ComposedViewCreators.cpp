/*
 * Builds views from the parameters of a skin node by giving a ViewBuilder a state, a layout and a
 * set of renderers. Both captions go through buildCaption and the label and title types through
 * createTextView, so a change there reaches all of them. The banner, the decor, the symbol and the
 * tile are put together on their own. Where a part is optional, the layout and the renderers are
 * chosen by the same condition and have to change together.
 */
#include "gui/appui/views/ComposedViewCreators.h"

#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/gadgets/CaptionGadget.h"
#include "gui/appui/gadgets/SwitchGadget.h"
#include "gui/appui/gadgets/ValueGadget.h"
#include "gui/appui/layouts/FullGadgetLayouts.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/MultiLineRenderers.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/symbols/Symbol.h"
#include "gui/appui/views/ViewBuilder.h"

#include <cstring>

namespace Quillmark::AppUI::Views {

namespace composedviews_detail {

using Controls::makePart;
using Controls::makeRenderer;
using Controls::makeTextStyle;

// Above it a titled symbol tile puts its title beside the square, else below.
constexpr double kGoldenRatio = 1.61803398875;

// The two captions differ in sizePercent alone, which goes into the title's text style: 85 for the
// smaller one, 0 where no reduction is asked for.
UView* buildCaption(const CreatorParams& params, uint8 sizePercent)
{
	ViewBuilder builder(params);
	builder.setState(kStateEnabled, true);
	// The pointer from makePart is a temporary that ends with this statement, so the layout lives
	// on only through a reference taken inside the call. The same holds for the renderers passed
	// this way.
	builder.setLayout(makePart<Layouts::TitleDivider>().get());
	builder.addRenderer(makeRenderer<Gadgets::CaptionGadget>().get());
	builder.addRenderer(makeRenderer<Strings::Title>(makeTextStyle(1, Strings::kAlignLeft, 30, 31, sizePercent)).get());
	builder.applyValueTitle();
	return builder.getView();
}

// Any node's "symbol", not only a control node's: the views' nodes are view nodes.
bool namesSymbol(const CreatorParams& params) { return *params.getAttribute("symbol") != 0; }

// Takes the symbol's data from the node together with default colour ids. The banner asks
// namesSymbol before calling this; createSymbolView calls it in any case.
Renderers::RendererPtr makeNodeSymbol(const CreatorParams& params)
{
	return makeRenderer<Symbols::Symbol>(Symbols::createSymbolDataFromNode(params, Symbols::SymbolColorIds()));
}

} // namespace composedviews_detail

using namespace composedviews_detail;

UView* createCaption(const CreatorParams& params) { return buildCaption(params, 0); }

UView* createSubCaption(const CreatorParams& params) { return buildCaption(params, 85); }

// The fixed text types are calls of this with their own style and colour: fontStyle 1 makes the
// bold titles, 2 the italic label and 0 the plain texts.
UView* createTextView(const CreatorParams& params, bool block, uint32 fontStyle, uint16 colorId)
{
	ViewBuilder builder(params);
	builder.setState(kStateEnabled | kStateLegacySpacer, true);
	builder.setLayout(makePart<Layouts::Title>().get());
	Strings::TextStyle style = makeTextStyle(fontStyle, params.getTitleJust(Strings::kAlignLeft), colorId, 31);
	if(block)
	{
		// Word wrap is added to the alignment bits rather than replacing them, so the
		// justification the node asked for still applies to a block.
		style.alignment |= Strings::kAlignWordWrap;
		builder.addRenderer(makeRenderer<Strings::TitleLines>(style).get());
		// Only a block follows its text's height, because wrapping can change the number of lines;
		// a single-line text keeps the height it was given.
		builder.setState(kStateAutoHeight, true);
	}
	else
		builder.addRenderer(makeRenderer<Strings::Title>(style).get());
	builder.applyValueTitle();
	return builder.getView();
}

UView* createTextLabel(const CreatorParams& params) { return createTextView(params, false, 2, 141); }

UView* createTextLabelBlock(const CreatorParams& params) { return createTextView(params, true, 0, 141); }

UView* createTextTitle(const CreatorParams& params) { return createTextView(params, false, 0, 30); }

UView* createTextTitleBlock(const CreatorParams& params) { return createTextView(params, true, 0, 30); }

UView* createTextTitleBold(const CreatorParams& params) { return createTextView(params, false, 1, 30); }

UView* createTextTitleBoldBlock(const CreatorParams& params) { return createTextView(params, true, 1, 30); }

UView* createTextBanner(const CreatorParams& params)
{
	ViewBuilder builder(params);
	builder.setState(kStateEnabled, true);
	// Asked once and used twice, so that the layout with a place for a symbol and the symbol
	// renderer come together or not at all.
	const bool withSymbol = namesSymbol(params);
	if(withSymbol)
		builder.setLayout(makePart<Layouts::GadgetSymbolAndTitle>().get());
	else
		builder.setLayout(makePart<Layouts::GadgetTitle>().get());
	builder.addRenderer(makeRenderer<Gadgets::TextBannerGadget>().get());
	if(withSymbol)
		builder.addRenderer(makeNodeSymbol(params).get());
	builder.addRenderer(makeRenderer<Strings::Title>(makeTextStyle(1, params.getTitleJust(Strings::kAlignRight), 181, 31)).get());
	builder.applyValueTitle();
	return builder.getView();
}

UView* createRenderedDecor(const CreatorParams& params)
{
	ViewBuilder builder(params);
	// The comparison is exact and minds upper and lower case. For another name the builder's view
	// goes back without a state, layout or renderer from here.
	if(std::strcmp(params.getValueName(), "value-display") == 0)
	{
		builder.setState(kStateEnabled, true);
		builder.setLayout(makePart<Layouts::Gadget>().get());
		builder.addRenderer(makeRenderer<Gadgets::ValueGadget>().get());
	}
	return builder.getView();
}

UView* createSymbolView(const CreatorParams& params)
{
	ViewBuilder builder(params);
	builder.setState(kStateEnabled | kStateLegacySpacer, true);
	builder.setLayout(makePart<Layouts::Symbol>().get());
	builder.addRenderer(makeNodeSymbol(params).get());
	return builder.getView();
}

UView* createSymbolTile(const CreatorParams& params)
{
	ViewBuilder builder(params);
	if(params.hasTitle())
	{
		// The comparison is strict: a tile of 200 by 100 has the ratio 2 and gets its title beside
		// the square, one of 150 by 100 has 1.5 and gets it below.
		const bool beside = double(builder.getAspectRatio()) > kGoldenRatio;
		if(beside)
			builder.setLayout(makePart<Layouts::TitleGadgetSquare>().get());
		else
			builder.setLayout(makePart<Layouts::GadgetSquareOverTitle>().get());
		// Only the default depends on the layout, left beside the square and 0 below it; it is
		// what getTitleJust falls back on.
		const int32 justification = params.getTitleJust(beside ? int32(Strings::kAlignLeft) : 0);
		builder.addRenderer(
		    makeRenderer<Strings::Title>(makeTextStyle(0, justification, 30, 31, builder.percentPerUnit(0))).get());
	}
	else
		builder.setLayout(makePart<Layouts::GadgetSquare>().get());
	// Kept in a named pointer, unlike the other renderers, because the symbol is added to it after
	// the builder has received it.
	const Renderers::RendererPtr gadget = makeRenderer<Gadgets::SymbolTileGadget>();
	builder.addRenderer(gadget.get());
	// Into the tile, not beside it: the gadget draws and places its symbol.
	gadget->addRenderer(makeRenderer<Symbols::Symbol>(Symbols::SymbolColorIds()));
	builder.setState(kStateEnabled | kStateLegacySpacer, true);
	return builder.getView();
}

} // namespace Quillmark::AppUI::Views
