/*
 * Turns template nodes into controls that show or edit text. The node's data passes through a
 * ComposingBuilder, which takes behaviour, layout and renderers and hands out the control at the
 * end. Where a gadget is used it is added first, and what belongs inside it is then added with the
 * gadget as parent. The status lines and the plain text entries share helpers that take what
 * differs between them as an argument.
 */
#include "gui/appui/builder/DisplayCreators.h"

#include "base/ToUtf8String.h"
#include "base/values/Value.h"
#include "gui/appui/builder/ComposingBuilder.h"
#include "gui/appui/builder/ValueTextComposition.h"
#include "gui/appui/controls/EmptyBehavior.h"
#include "gui/appui/controls/PopupBehaviorBase.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"
#include "gui/appui/controls/SearchField.h"
#include "gui/appui/controls/TextCaptureParams.h"
#include "gui/appui/controls/TextEntry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/gadgets/SwitchGadget.h"
#include "gui/appui/gadgets/ValueGadget.h"
#include "gui/appui/layouts/FullGadgetLayouts.h"
#include "gui/appui/layouts/OptionalPartLayouts.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/MultiLineRenderers.h"
#include "gui/appui/strings/TextEntryNullRenderer.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/strings/ValueBase.h"
#include "gui/appui/widgets/GlyphWidgets.h"
#include "gui/controls/UControl.h"
#include "gui/skin/UIWizard.h"

#include <string>

namespace Quillmark::AppUI {

const TranslatedString& searchText()
{
	// Built on the first call and kept for the rest of the process, so the returned reference
	// stays valid.
	static const TranslatedString text(u"Search", "AppUI");
	return text;
}

namespace Controls {

namespace displaycreators_detail {

constexpr Symbols::SymbolColorIds kDefaultSymbolColors{137, 138, 139};
constexpr int32 kTextValueType = 3;

// The node's title with the skin's variables put in, as far as a wizard is building.
std::string substitutedTitle(const CreatorParams& params)
{
	const char16* title = params.getTitle();
	std::string text = utf16ToUtf8(title, std::char_traits<char16>::length(title));
	// Without a current wizard the raw text is returned, so a title made of one variable counts as
	// not empty; with a wizard it is judged by what the variable expands to.
	if(UIWizard* wizard = UIWizard::getCurrentWizard())
		text = wizard->substituteVariables(text.c_str(), false);
	return text;
}

// Both status-line variants run through here; the flag picks the behaviour and whether the
// value-on state is cleared. The symbol decides the layout and where the state text's colours come
// from.
UControl* createStatusLine(const CreatorParams& params, bool push)
{
	ComposingBuilder builder(params);
	if(push)
	{
		builder.makeBehavior<Behaviors::PushSwitch>();
		builder.setClearedState(kStateValueOn, true);
	}
	else
		builder.makeBehavior<Behaviors::OnOffSwitch>();
	// Must come before hasTitle(), because a title that comes from a value counts as well.
	builder.bindTitle();
	const bool hasTitle = builder.hasTitle();
	const bool hasSymbol = builder.hasSymbol();
	// The caller still gets a control here, with its behaviour but without layout or renderers.
	if(!hasTitle)
	{
		builder.reportErrors({"No Symbols?", "No Title?"});
		return builder.createControl();
	}
	// The leading 1 makes the state text bold, while the title below passes 0 and stays plain.
	Strings::TextStyle stateStyle = makeTextStyle(1, 1, 30, 31);
	if(hasSymbol)
		builder.makeLayout<Layouts::GadgetSymbolTitleValue>();
	else
	{
		builder.makeLayout<Layouts::GadgetTitleValue>();
		// Read only when there is no symbol; with one, the state text keeps colours 30 and 31
		// whatever "string-color" says.
		Strings::parseColorList(params.getAttribute("string-color"), stateStyle.colors);
	}
	const Renderers::RendererPtr gadget = builder.addNew<Gadgets::SwitchGadget>();
	builder.addTitle(makeTextStyle(0, 1, 30, 31), gadget.get());
	builder.add(makeRenderer<Strings::StateValue>(stateStyle), gadget.get());
	if(hasSymbol)
		builder.addSymbol(kDefaultSymbolColors, gadget.get());
	return builder.createControl();
}

// The caller must keep the behaviour referenced until this returns. A temporary from makePart in
// the argument list does so, as it lives to the end of the full expression.
UControl* createTextEntryWith(const CreatorParams& params, Behaviors::IBehavior* behavior)
{
	ComposingBuilder builder(params);
	builder.setBehavior(behavior);
	buildTextEntryBody(params, builder, false);
	return builder.createControl();
}

} // namespace displaycreators_detail

// Chooses between three looks by symbol, value type and title. With a symbol, a text value wins
// over the title, a title comes next, and the symbol stands alone when neither is there.
UControl* createStateSymbol(const CreatorParams& params)
{
	ComposingBuilder builder(params);
	builder.makeBehavior<Behaviors::EmptyBehavior>();
	// The substituted text counts here: a title whose variables expand to nothing gives the layout
	// with the symbol alone.
	const bool titleEmpty = displaycreators_detail::substitutedTitle(params).empty();
	const Symbols::SymbolColorIds symbolColors{134, 135, 136};
	const Strings::TextStyle style = makeTextStyle(2, params.getTitleJust(1), 30, 31);
	Binding::Value* value = builder.getValue();
	const bool hasSymbol = builder.hasSymbol();
	// The title is not consulted in this case: a node with a symbol, the title "Mode" and a value
	// of type 3 shows the value's text and not "Mode".
	if(hasSymbol && value && value->getType() == displaycreators_detail::kTextValueType)
	{
		builder.makeLayout<Layouts::SymbolTitle>();
		builder.addSymbol(symbolColors);
		builder.addNew<Strings::Value>(style);
	}
	else if(!hasSymbol)
		builder.reportError("No Symbol?");
	else if(titleEmpty)
	{
		builder.makeLayout<Layouts::Symbol>();
		builder.addSymbol(symbolColors);
	}
	else
	{
		builder.makeLayout<Layouts::SymbolTitle>();
		builder.addSymbol(symbolColors);
		builder.addNew<Strings::Title>(style);
	}
	// Set on every path, also after the missing symbol was reported.
	builder.setState(kStateLegacySpacer, true);
	return builder.createControl();
}

UControl* createStateTextValue(const CreatorParams& params)
{
	ComposingBuilder builder(params);
	builder.makeBehavior<Behaviors::EmptyBehavior>();
	builder.makeLayout<Layouts::Value>();
	builder.addNew<Strings::StateValue>(makeTextStyle(0, params.getValueJust(2), 71, 72));
	return builder.createControl();
}

UControl* createStatusLineDisplay(const CreatorParams& params)
{
	return displaycreators_detail::createStatusLine(params, true);
}

UControl* createStatusLineOnoffDisplay(const CreatorParams& params)
{
	return displaycreators_detail::createStatusLine(params, false);
}

UControl* createTextDisplay(const CreatorParams& params)
{
	ComposingBuilder builder(params);
	builder.makeBehavior<Behaviors::EmptyBehavior>();
	builder.makeLayout<Layouts::OptTitleGadgetOptSymbolValueWidget>(false, false);
	builder.bindTitle();
	if(builder.hasTitle())
		builder.addTitle(makeTextStyle(0, params.getTitleJust(1), 30, 31));
	// Symbol and value text become children of this gadget, whereas the title above stays at the
	// root beside it.
	const Renderers::RendererPtr gadget = builder.addNew<Gadgets::DisplayValueGadget>();
	if(builder.hasSymbol())
		builder.addSymbol(displaycreators_detail::kDefaultSymbolColors, gadget.get());
	builder.add(makeRenderer<Strings::Value>(makeTextStyle(0, params.getValueJust(1), 30, 31)), gadget.get());
	return builder.createControl();
}

UControl* createTextDisplayBlock(const CreatorParams& params)
{
	ComposingBuilder builder(params);
	builder.makeBehavior<Behaviors::EmptyBehavior>();
	builder.makeLayout<Layouts::ValueBlock>();
	const Renderers::RendererPtr gadget = builder.addNew<Gadgets::DisplayValueGadget>();
	// The value's text is aligned by the title justification of the node. The top flag is added
	// afterwards, so it holds whatever justification comes back.
	const int32 alignment = params.getTitleJust(Strings::kAlignWordWrap) | Strings::kAlignTop;
	builder.add(makeRenderer<Strings::ValueLines>(makeTextStyle(0, alignment, 30, 31)), gadget.get());
	builder.setState(kStateForced1, true);
	return builder.createControl();
}

UControl* createTextDisplayMarkdownBlock(const CreatorParams& params)
{
	ComposingBuilder builder(params);
	// No behaviour is made for this control, unlike the other displays here, and the enabled state
	// is set directly.
	builder.setState(kStateEnabled, true);
	builder.makeLayout<Layouts::ValueBlock>();
	builder.addNew<Strings::ValueMarkdown>(makeTextStyle(0, 1, 30, 31));
	return builder.createControl();
}

UControl* createTextEntry(const CreatorParams& params)
{
	const auto entry = makePart<Behaviors::TextEntry>(focusCaptureParams(params));
	return displaycreators_detail::createTextEntryWith(params, entry.get());
}

// OptionCustom is made without capture parameters, so focusCaptureParams() is not called for this
// variant.
UControl* createTextEntryCustom(const CreatorParams& params)
{
	return displaycreators_detail::createTextEntryWith(params, makePart<Behaviors::OptionCustom>().get());
}

UControl* createTextEntryImmediate(const CreatorParams& params)
{
	TextCapture::Params capture = focusCaptureParams(params);
	// Added with OR after the node was read, so the options already taken from "focus" stay set
	// beside it.
	capture.options |= TextCapture::Params::kImmediateUpdate;
	return displaycreators_detail::createTextEntryWith(params, makePart<Behaviors::TextEntry>(capture).get());
}

// Builds a text entry with its own behaviour, a null-text renderer and a remove widget. The node's
// missing attributes are filled in first, then the builder is asked about the symbol and the
// renderers are added.
UControl* createTextSearch(const CreatorParams& params)
{
	TextCapture::Params capture = focusCaptureParams(params);
	capture.options |= TextCapture::Params::kImmediateUpdate;
	ComposingBuilder builder(params);
	builder.makeBehavior<Behaviors::SearchField>(capture);
	builder.setClearedState(kStateValueOn, true);

	// The parameters come constant; a copy writes into the same node.
	CreatorParams node(params);
	// Each default is written only when the node lacks the attribute, so a symbol, placeholder or
	// colour given in the template is kept.
	if(!params.hasSymbol())
		node.setAttribute("symbol", "widgetSearchGlyph%80");
	if(!params.hasAttribute("placeholder"))
	{
		const char16* placeholder = searchText().text();
		node.setAttribute("placeholder",
		                  utf16ToUtf8(placeholder, std::char_traits<char16>::length(placeholder)).c_str());
	}
	if(!params.hasAttribute("symbol-color"))
		node.setAttribute("symbol-color", "none|sequencer.warning");

	// Asked after the defaults were written, so that the glyph put in above counts as the node's
	// symbol. Asked earlier, a node without its own symbol would get none.
	const bool hasSymbol = builder.hasSymbol();
	builder.bindTitle();
	builder.makeLayout<Layouts::OptTitleGadgetOptSymbolValueWidget>(true, true);
	builder.addTitle(makeTextStyle(0, params.getTitleJust(1), 30, 31));
	const Renderers::RendererPtr gadget = builder.addNew<Gadgets::ValueGadget>();
	if(hasSymbol)
		builder.addSymbol(displaycreators_detail::kDefaultSymbolColors, gadget.get());
	builder.add(makeRenderer<Strings::Value>(makeTextStyle(0, 1, 30, 31)), gadget.get());
	// Shares the gadget with the value text, while the remove widget below goes to the root.
	builder.add(makeRenderer<Strings::TextEntryNullRenderer>(), gadget.get());
	builder.addNew<Widgets::RemoveWidget>();
	return builder.createControl();
}

} // namespace Controls
} // namespace Quillmark::AppUI
