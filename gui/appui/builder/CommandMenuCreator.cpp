/*
 * Builds the command menu in one pass: the aspect ratio picks a narrow or a wide form, and the
 * node's symbol and title pick the layout within it. One ValueGadget serves every form; it is
 * added to the control and then filled with a symbol, a value text or the menu mark. For example,
 * 40 wide by 25 high gives 1.6 and the narrow form, 50 by 25 gives 2.0 and the wide one.
 */
#include "gui/appui/builder/CommandMenuCreator.h"

#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/controls/PopupBehaviorBase.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/gadgets/ValueGadget.h"
#include "gui/appui/layouts/BoundedGadgetLayouts.h"
#include "gui/appui/layouts/FullGadgetLayouts.h"
#include "gui/appui/layouts/OptionalPartLayouts.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/strings/ValueBase.h"
#include "gui/appui/symbols/Symbol.h"
#include "gui/appui/widgets/GlyphWidgets.h"
#include "gui/controls/UControl.h"

namespace Quillmark::AppUI::Controls {

UControl* createCommandMenu(const CreatorParams& params)
{
	ControlBuilder builder(params, nullptr);
	builder.setBehavior(makePart<Behaviors::CommandMenu>().get());
	builder.setState(kStateForced2, true);
	builder.setClearedState(kStateValueOn, true);
	const bool hasSymbol = params.hasSymbol();
	const bool hasTitle = params.hasTitle();
	const Symbols::SymbolColorIds symbolColors{137, 138, 139};
	// Below 1.75 narrow; 1.75, above and NaN wide.
	const bool narrow = builder.getAspectRatio() < 1.75f;
	const Renderers::RendererPtr gadget = makeRenderer<Gadgets::ValueGadget>();
	auto addValueText = [&] {
		gadget->addRenderer(makeRenderer<Strings::Value>(makeTextStyle(0, params.getValueJust(1), 30, 31)));
	};
	// The narrow form ignores a title and shows no value text; a symbol takes the place of the
	// menu mark.
	if(narrow)
	{
		if(hasSymbol)
		{
			builder.setLayout(makePart<Layouts::GadgetSymbol>().get());
			builder.addRenderer(gadget.get());
			gadget->addRenderer(makeRenderer<Symbols::Symbol>(symbolColors));
		}
		else
		{
			builder.setLayout(makePart<Layouts::GadgetSpaceWidget>().get());
			builder.addRenderer(gadget.get());
			gadget->addRenderer(makeRenderer<Widgets::OptionMenuWidget>());
		}
	}
	else
	{
		// The title is tested first, so a node with both is laid out without its symbol before the
		// error below replaces the control.
		if(hasTitle)
		{
			builder.setLayout(makePart<Layouts::TitleGadgetValueWidget>().get());
			builder.addRenderer(makeRenderer<Strings::Title>(makeTextStyle(0, params.getTitleJust(1), 30, 31)).get());
			builder.addRenderer(gadget.get());
			addValueText();
		}
		else if(hasSymbol)
		{
			builder.setLayout(makePart<Layouts::OptTitleGadgetOptSymbolValueWidget>(true, false).get());
			builder.addRenderer(gadget.get());
			addValueText();
			gadget->addRenderer(makeRenderer<Symbols::Symbol>(symbolColors));
		}
		else
		{
			builder.setLayout(makePart<Layouts::GadgetValueWidget>().get());
			builder.addRenderer(gadget.get());
			addValueText();
		}
		gadget->addRenderer(makeRenderer<Widgets::OptionMenuWidget>());
		// Narrow nodes with both are accepted, as the title is not used there. Here the error
		// makes getControl release the assembled control and return a report control.
		if(hasSymbol && hasTitle)
			builder.reportError("Symbol AND title? - not allowed!");
	}
	return asCreatedControl(builder.getControl());
}

} // namespace Quillmark::AppUI::Controls
