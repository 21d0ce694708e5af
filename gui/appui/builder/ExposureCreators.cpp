#include "gui/appui/builder/ExposureCreators.h"

#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/appui/views/ExclusiveGroupLegacy.h"
#include "gui/appui/views/Exposures.h"

namespace Quillmark::AppUI::Controls {

// The controls hold their own references to the value; a null value gives the control base's
// default one.
UControl* createExclusiveGroup(const CreatorParams& params)
{
	IPtr<Binding::Value> value = Values::createControlValue(params);
	return new ExclusiveGroup(value);
}

UControl* createExposure(const CreatorParams& params)
{
	IPtr<Binding::Value> value = Values::createControlValue(params);
	return new Exposure(value);
}

UControl* createExclusiveGroupLegacy(const CreatorParams& params)
{
	IPtr<Binding::Value> value = Values::createControlValue(params);
	auto* group = new ExclusiveGroupLegacy(Rect(), value);
	params.initView(group);
	group->setAttachFlags(group->getAttachFlags() | UView::kAttachLeft | UView::kAttachRight);
	return group;
}

} // namespace Quillmark::AppUI::Controls
