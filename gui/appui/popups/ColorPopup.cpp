#include "gui/appui/popups/ColorPopup.h"

#include "base/ConstString.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/values/UColorValue.h"
#include "gui/values/ValueProxy.h"
#include "gui/view/UView.h"

#include <string>

namespace Quillmark::AppUI::Popups {

namespace ColorPopupDetail {

// The bound value when it is a colour value, else the final target of a proxy that is one.
UColorValue* colorValueOf(Binding::Value* value)
{
	if(auto* own = castTo<UColorValue>(value))
		return own;
	if(auto* proxy = castTo<Binding::ValueProxy>(value))
		return castTo<UColorValue>(proxy->getFinalTarget());
	return nullptr;
}

bool containsIgnoringCase(const char8* text, const char8* word)
{
	return text && ConstString(text).findNext(0, ConstString(word), -1, kCaseInsensitive) >= 0;
}

bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// The gadget in screen coordinates; all zero without one.
Rect screenGadget(IConnect& connect)
{
	Rect gadget;
	connect.getPartRect(Renderers::kGadgetPart, gadget);
	Point origin(0, 0);
	if(UView* view = connect.getView())
		view->localToScreen(origin);
	return Rect(gadget.left + origin.x, gadget.top + origin.y, gadget.right + origin.x, gadget.bottom + origin.y);
}

} // namespace ColorPopupDetail

Colors::Pickers::Params makeColorPopupParams(IConnect& connect)
{
	using namespace ColorPopupDetail;
	using Colors::Pickers::Params;
	Binding::Value* bound = connect.getValue();
	UColorValue* colorValue = colorValueOf(bound);
	const uint32 start = colorValue || !bound ? 0u : uint32(bound->getValue());

	const Rect gadget = screenGadget(connect);
	const char8* typeName = connect.getTypeName();
	Params params;
	params.setValue(colorValue);
	params.setColor(GTK::Color(start));
	if(containsIgnoringCase(typeName, "selector"))
	{
		params.position = Point(gadget.left + 5, gadget.top + 5);
		params.style = 1;
		params.modelKind = Params::kHsvModel;
	}
	else if(containsIgnoringCase(typeName, "adjuster"))
	{
		params.position = Point(gadget.left, gadget.bottom + 2);
		params.style = 2;
		params.modelKind = Params::kLabModel;
	}
	else
		params.position = Point(gadget.left + (gadget.right - gadget.left) / 2, gadget.top + (gadget.bottom - gadget.top) / 2);

	if(IProperties* attributes = connect.getProperties())
	{
		// Exact words anywhere in the text: a missing "scope" shows no component.
		const std::string_view scope = attributes->findValue("scope");
		params.components = uint8((contains(scope, "hue") ? Params::kHue : 0) |
		                          (contains(scope, "sat") ? Params::kSaturation : 0) |
		                          (contains(scope, "val") ? Params::kValue : 0));
		const std::string_view templateName = attributes->findValue("template");
		if(!templateName.empty())
			params.templateName = std::string(templateName);
	}
	return params;
}

int32 runColorPopup(IConnect& connect)
{
	using ColorPopupDetail::colorValueOf;
	const Colors::Pickers::Params params = makeColorPopupParams(connect);
	// Only a colour value of the control hears the pick; a private one made from the start
	// colour dies with the picker.
	IPtr<UColorValue> written(colorValueOf(connect.getValue()));
	return Colors::Pickers::runPopup(params, [written](std::optional<GTK::Color> picked) {
		if(picked && written)
			written->performEdit(int32(picked->toARGB()));
	});
}

} // namespace Quillmark::AppUI::Popups
