#include "gui/appui/builder/ControlTypeCreators.h"

#include "base/values/IntValue.h"
#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "core/WeakAddressRef.h"
#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/ControlComposition.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/builder/ValueTextComposition.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/LocaleData.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/appui/views/Substitutes.h"
#include "gui/appui/views/VariantHandle.h"
#include "gui/controls/URadioGroup.h"
#include "gui/controls/URadioGroupContainer.h"
#include "gui/skin/FViewNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quillmark::AppUI::Controls {

namespace controltypecreators_detail {

constexpr double kPixelsPerUnit = 25.0;
constexpr double kSpacingPerUnit = 5.0;
constexpr double kMaxPixels = 32767.0;

bool contains(const char8* text, const char8* word) { return text && std::strstr(text, word) != nullptr; }

// The group shows its value's state once the queue runs: the value it holds then, which a
// later binding may have replaced. Nothing happens when the group died meanwhile.
void postFirstUpdate(UControl* group)
{
	auto alive =
	    Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(group->Core::WeakGuard::address()));
	Model::JobPtr job = Model::makeJob([alive = std::move(alive), group] {
		if(!alive->isAlive())
			return;
		group->update(group->getValue(), 1);
	});
	if(Model::IEventQueue* queue = Model::getEventQueue())
		queue->post(job);
}

} // namespace controltypecreators_detail

using namespace controltypecreators_detail;

int32 radioGroupPixels(double unit, double pixelsPerUnit)
{
	if(!std::isfinite(unit) || !(unit > 0.0))
		unit = 1.0;
	return int32(std::clamp(unit * pixelsPerUnit, 0.0, kMaxPixels));
}

UControl* createRadioButton(const CreatorParams& params) { return createRadioButtonControl(params, false); }

UControl* createRadioButtonBlock(const CreatorParams& params) { return createRadioButtonControl(params, true); }

UControl* createStripValueSlider(const CreatorParams& params) { return createStripValueSliderControl(params, false); }

UControl* createTextValue(const CreatorParams& params) { return createTextValueControl(params, false, false); }

UControl* createTextValueBlock(const CreatorParams& params) { return createTextValueControl(params, true, false); }

UControl* createTextValueBold(const CreatorParams& params) { return createTextValueControl(params, false, true); }

UControl* createValueBox(const CreatorParams& params) { return createValueBoxControl(params, false, true); }

UControl* createWheelBox(const CreatorParams& params) { return createValueBoxControl(params, false, false); }

UControl* createNoControl(const CreatorParams&) { return nullptr; }

UControl* createWarningText(const CreatorParams& params)
{
	ControlBuilder builder(params, nullptr);
	builder.reportError("Deprecated Control!");
	return asCreatedControl(builder.getControl());
}

UControl* createSubstitute(const CreatorParams& params)
{
	if(auto* node = dynamic_cast<FViewNode*>(params.getNode()))
		calcViewRect(*node, params.getLocaleData());
	return new Substitute(params);
}

UControl* createVariantHandle(const CreatorParams& params)
{
	IPtr<Binding::Value> value = Values::createControlValue(params);
	return new VariantHandle(value);
}

UControl* createRadioGroupContainer(const CreatorParams& params)
{
	IPtr<Binding::Value> value = Values::createControlValue(params);
	auto* intValue = castTo<Binding::IntValue>(value.get());
	auto* container = new URadioGroupContainer(params.getTitle(), intValue);
	if(intValue)
		postFirstUpdate(container);
	return container;
}

UControl* createRadioGroup(const CreatorParams& params)
{
	IPtr<Binding::Value> value = Values::createControlValue(params);
	auto* intValue = castTo<Binding::IntValue>(value.get());
	const bool horizontal = contains(params.getAttribute("direction"), "horizontal");
	const LocaleData& locale = params.getLocaleData();
	const double unit = locale.has(LocaleData::kUnitSize) ? locale.unitHeight : 1.0;
	int32 style = horizontal ? int32(URadioGroup::kArrangeHorizontal) : int32(URadioGroup::kArrangeVertical);
	if(intValue)
		style |= int32(URadioGroup::kRangeFromChoices);
	auto* group = new URadioGroup(params.getRect(), params.getTitle(), intValue, style,
	                              radioGroupPixels(unit, kPixelsPerUnit));
	params.initView(group);
	if(contains(params.getAttribute("distribution"), "compact"))
		group->setSpacing(0, 0, 0, 0);
	else
	{
		const int32 spacing = radioGroupPixels(unit, kSpacingPerUnit);
		group->setSpacing(0, 0, horizontal ? spacing : 0, horizontal ? 0 : spacing);
	}
	if(intValue)
		postFirstUpdate(group);
	return group;
}

} // namespace Quillmark::AppUI::Controls
