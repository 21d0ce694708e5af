/*
 * Prepares a picker's parameters and opens its popup: runPopup builds the model from them, a
 * controller on the model and then the controller's window, and the outcome reaches the caller
 * through a callback when that window closes.
 */
#include "gui/appui/colors/ColorPickerPopup.h"

#include "gui/appui/colors/pickers/Model.h"
#include "gui/appui/colors/pickers/PopupWindow.h"
#include "gui/appui/colors/pickers/ViewController.h"
#include "gui/values/UColorValue.h"

namespace Quillmark::AppUI::Colors::Pickers {

Params::Params() : color(0, 0, 0, 0), position(kNoPosition, 0) {}

Params::~Params() = default;
Params::Params(const Params& other) = default;
Params& Params::operator=(const Params& other) = default;

void Params::setColor(const GTK::Color& start)
{
	if(start.toARGB() == 0 || source)
		return;
	source = owned(new UColorValue);
	source->setColor(start, false);
	color = start;
}

void Params::setValue(IPtr<UColorValue> colorValue)
{
	source = std::move(colorValue);
	color = GTK::Color(0, 0, 0, 0);
}

bool runPopup(const Params& params, ResultFunction onResult)
{
	IPtr<IModel> model = Model::create(params);
	IPtr<ViewController> controller = owned(new ViewController(model));
	IPtr<PopupWindow> window = owned(controller->openPopupWindow());
	if(!window)
		return false;
	// Registered before the popup opens so that no close is missed. The callback's own reference
	// keeps the controller alive to be asked for its colour.
	if(onResult)
		addWindowCloseCallback(window, [controller, result = std::move(onResult)]() {
			if(controller->isAccepted())
				result(controller->getCurrentColor());
			else
				result(std::nullopt);
		});
	window->openPopup();
	return true;
}

} // namespace Quillmark::AppUI::Colors::Pickers
