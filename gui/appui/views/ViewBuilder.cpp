/*
 * Makes a UniView, keeps it with its product while a creator fills it in, and applies the node's
 * own words at the end. The destructor calls finish, so a creator normally just lets the builder
 * go out of scope; the finished flag turns a second call into nothing.
 */
#include "gui/appui/views/ViewBuilder.h"

#include "base/values/Value.h"
#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Posture.h"
#include "gui/appui/views/UniView.h"
#include "gui/skin/IController.h"

namespace Quillmark::AppUI::Views {

ViewBuilder::ViewBuilder(const CreatorParams& params) : BuilderBase(params)
{
	UniView* made = new UniView;
	setView(made);
}

ViewBuilder::~ViewBuilder()
{
	if(view && product)
		finish();
}

void ViewBuilder::setView(UView* newView)
{
	view = newView;
	// Cleared before attaching, so that the former view's product is not kept for the new view.
	product = nullptr;
	attach(view);
}

void ViewBuilder::applyValueTitle()
{
	IController* controller = params.getController();
	const char8* name = params.getValueName();
	if(!view || !*name || !controller)
		return;
	Binding::Value* value = controller->getValue(name);
	if(!value)
		return;
	String text;
	value->toString(text);
	if(!text.isEmpty())
		view->setName(text.text16());
}

void ViewBuilder::finish()
{
	if(finished)
		return;
	// Set before the work, so that a finish that stops at initView is not tried again by the
	// destructor.
	finished = true;
	if(!params.initView(view) || !product)
		return;
	if(const char8* posture = params.getAttribute("posture"); *posture)
		product->setPosture(parsePosture(posture));
	if(const char8* autoSize = params.getAttribute("auto-size"); *autoSize)
		if(const uint32 bits = parseAutoSize(autoSize))
			product->setState(bits, true);
	// The toast words count on control nodes only; a view's product ignores them anyway.
	if(params.hasAttribute("toast-position"))
		product->setToastPosition(parsePlacement(params.getAttribute("toast-position")));
	double toastWidth = 0, toastHeight = 0;
	if(params.hasAttribute("toast-unit-size") &&
	   Controls::parseToastUnitSize(params.getAttribute("toast-unit-size"), toastWidth, toastHeight))
		product->setToastUnitSize(toastWidth, toastHeight);
	// Last, so that posture, state bits and toast settings are in place when the product sets
	// itself up.
	product->setup(params);
}

} // namespace Quillmark::AppUI::Views
