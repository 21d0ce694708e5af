#include "gui/appui/values/ColorBlendValueProxy.h"

#include "graphics/gtk/Color.h"
#include "gui/appui/colors/AppColor.h"

#include <algorithm>

namespace Quillmark::AppUI::Values {

ColorBlendValueProxy::ColorBlendValueProxy(Binding::Value* target, uint16 colorId, int8 percent)
: ValueProxy(target), colorId(colorId), sceneColor(Colors::getAppColor(colorId)),
  amount(float(std::clamp<int32>(percent, 0, 100)) / 100.f)
{
	compute();
}

void ColorBlendValueProxy::compute()
{
	Binding::Value* final = getFinalTarget();
	if(!final)
		return;
	GTK::Color result(sceneColor);
	GTK::Color over(uint32(final->getValue()));
	over.alpha = uint16(double(amount) * 65535.0);
	result.blend(over);
	blended = result.toARGB();
}

void ColorBlendValueProxy::update(FUnknown* changed, int32 message)
{
	// Computed before the change is passed on, so that those told read the new colour. The
	// direct target passes its own target's changes on as its own.
	Binding::Value* final = getFinalTarget();
	if(message == kChanged && final && changed && (changed == final->asUnknown() || changed == target->asUnknown()))
		compute();
	ValueProxy::update(changed, message);
}

void ColorBlendValueProxy::onAppSceneChanged()
{
	sceneColor = Colors::getAppColor(colorId);
	compute();
	announceNow(kChanged);
}

IPtr<ColorBlendValueProxy> createColorBlendValueProxy(Binding::Value* target, uint16 colorId, int8 percent)
{
	return target ? owned(new ColorBlendValueProxy(target, colorId, percent)) : IPtr<ColorBlendValueProxy>();
}

} // namespace Quillmark::AppUI::Values
