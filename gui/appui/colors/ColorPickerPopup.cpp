#include "gui/appui/colors/ColorPickerPopup.h"

#include "gui/values/UColorValue.h"

namespace Quillmark::AppUI::Colors::Pickers {

Params::Params() : color(0, 0, 0, 0), position(kNoPosition, 0) {}

Params::~Params() = default;
Params::Params(const Params& other) = default;
Params& Params::operator=(const Params& other) = default;

void Params::setColor(const GTK::Color& start)
{
	if(start.toARGB() == 0 || value)
		return;
	value = owned(new UColorValue);
	value->setColor(start, false);
	color = start;
}

void Params::setValue(UColorValue* colorValue)
{
	value = colorValue;
	color = GTK::Color(0, 0, 0, 0);
}

int32 runPopup(const Params&, ResultFunction onResult)
{
	// No picker window exists yet: the popup counts as cancelled.
	if(onResult)
		onResult(std::nullopt);
	return 0;
}

} // namespace Quillmark::AppUI::Colors::Pickers
