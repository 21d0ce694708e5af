/*
 * Picks a colour from a list by the step of a watched value and pulls it into a band of perceived
 * luminance. setup fills the list and points the guard at the value; getColorForValue reads the
 * value afresh at each call and stores no result. Throughout, 0 means no colour.
 */
#include "gui/appui/symbols/StateColors.h"

#include "base/values/Value.h"
#include "graphics/gtk/Color.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/LumaRange.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/ValueText.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/ValueProxy.h"

#include <algorithm>
#include <string>

namespace Quillmark::AppUI {

namespace {

// Also the smallest ARGB number with full alpha, so a colour below it is not fully opaque.
constexpr uint32 kOpaque = 0xFF000000u;

// The skin's colour of the name, else the colour text; transparent black when neither.
uint32 lookUpColor(const std::string& name)
{
	GTK::Color color;
	UIWizard::getColor(name.c_str(), color, GTK::Color(0, 0, 0, 0));
	return color.toARGB();
}

// Hue and saturation kept, the HSV value moved into the band; black is lightened too (the band's
// own apply leaves 0 alone).
uint32 limitLuminance(uint32 argb)
{
	int32 hue, saturation, value;
	GTK::Color(argb | kOpaque).getHSV(hue, saturation, value);
	const int32 low = GTK::LumaRange::findValueForLuma(hue, saturation, 25, 0, 100);
	const int32 high = GTK::LumaRange::findValueForLuma(hue, saturation, 65, 0, 100);
	// With a band of 30 to 80, a value of 100 becomes 80 and a black of 0 becomes 30.
	const int32 clamped = std::max(low, std::min(value, high));
	GTK::Color result;
	result.setHSV(hue, saturation, clamped);
	return result.toARGB() | kOpaque;
}

} // namespace

void StateColors::parse(std::string_view text)
{
	if(text.empty())
		return;
	if(text == "none")
	{
		colors.push_back(0);
		return;
	}
	size_t start = 0;
	while(start <= text.size())
	{
		// "a|none||b" gives three entries, as the empty piece adds nothing; after the last piece
		// start lies past the end and the loop stops.
		size_t end = text.find('|', start);
		if(end == std::string_view::npos)
			end = text.size();
		const std::string_view piece = text.substr(start, end - start);
		if(piece == "none")
			colors.push_back(0);
		else if(!piece.empty())
			colors.push_back(lookUpColor(std::string(piece)));
		start = end + 1;
	}
}

void StateColors::setup(IProduct& product, std::string_view text, uint64 selectorKey, Mode mode)
{
	parse(text);
	Binding::Value* own = product.getValue();
	if(!own)
		return;
	if(mode == kWatchOwnValue)
		guard.setValue(own);
	IProperties* properties = product.getProperties();
	if(!properties)
		return;
	IPtr<IController> controller = GTK::queryInterfaceOf<IController>(own->getListener());
	if(!controller)
		return;
	const std::string name(properties->findExtendedValueByHash(selectorKey));
	if(name.empty())
		return;
	Binding::Value* selector = controller->getValue(name.c_str());
	if(!selector)
		return;
	guard.setValue(selector);
	// The product outlives the renderer that owns these colours, and the guard dies with them.
	IProduct* target = &product;
	guard.callback = [target](FObject* changed) {
		Binding::Value* current = target->getValue();
		// A selector that is the control's own value has already reported the change, so it is not
		// told again.
		if(current && static_cast<FObject*>(current) != changed)
			current->changed(FObject::kChanged);
	};
}

Binding::Value* StateColors::getStateValue() const { return static_cast<Binding::Value*>(guard.getValue()); }

uint32 StateColors::getColorAt(int32 index) const
{
	return index >= 0 && index < getCount() ? colors[static_cast<size_t>(index)] : 0;
}

uint32 StateColors::getColorForValue(Binding::Value* value) const
{
	if(!value)
		return 0;
	if(auto* proxy = castTo<Binding::ValueProxy>(value))
		if(!Values::isAuxValueProxy(value->asUnknown()))
			if(Binding::Value* target = proxy->getTarget())
				value = target;
	const uint32 integer = static_cast<uint32>(value->getValue());
	uint32 color = 0;
	if(integer > 15)
	{
		// A number above 15 is not a step but can be a colour: 0xFF336699 in a UColorValue is
		// taken and then limited, while 16 gives 0.
		if(!value->isTypeOf("UColorValue", false) || integer < kOpaque)
			return 0;
		color = integer;
	}
	else
	{
		const int32 n = getCount();
		if(n == 0)
			return 0;
		const Values::ValueText state(value);
		// Equal counts match colours to steps one by one. Otherwise step 0 takes the first colour
		// and later steps the last: two colours for five steps give colour 0 for step 0 and colour
		// 1 for steps 1 to 4.
		if(state.count == n)
			color = getColorAt(state.index);
		else if(n > 1)
			color = colors[state.index != 0 ? size_t(n - 1) : 0];
		else
			color = colors[0];
		// Has to come before the limiting, which forces full alpha and lightens black: the 0 of a
		// "none" entry would come out as a visible colour.
		if(color < kOpaque)
			return 0;
	}
	return limitLuminance(color);
}

} // namespace Quillmark::AppUI
