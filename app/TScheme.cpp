#include "app/TScheme.h"

#include "gui/USkinBitmapCollection.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/core/ControlDesc.h"
#include "gui/controls/UControl.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/UBitmapScrollBar.h"

#include <cstdlib>

namespace Quillmark::WQD {

namespace tscheme_detail {

constexpr const char8* kNativeScrollbarsDefinition = "Use Native Scrollbars";
constexpr const char8* kScrollBarResource = "scrollbar";
constexpr const char8* kScrollBarWidthMetric = "scrollbarwidth";

} // namespace tscheme_detail

int32 TScheme::getNativeScrollbarsDefinition()
{
	UIWizard* wizard = UIWizard::getInstance();
	UIDescription* description = wizard ? wizard->peekDescription() : nullptr;
	const char8* text = description ? description->getDefinition(tscheme_detail::kNativeScrollbarsDefinition) : nullptr;
	return text ? int32(std::strtol(text, nullptr, 10)) : 0;
}

USkinBitmapCollection& TScheme::getScrollBarBitmaps()
{
	// Made once; a collection whose wizard went (the framework's teardown) is made again for
	// the wizard that took its place.
	static IPtr<USkinBitmapCollection> collection;
	if(!collection || collection->getWizard() != UIWizard::getInstance())
		collection = owned(new USkinBitmapCollection(tscheme_detail::kScrollBarResource));
	return *collection;
}

bool TScheme::usesBitmapScrollBars()
{
	return getNativeScrollbarsDefinition() == 0 && getScrollBarBitmaps().getCount() >= kLeastScrollBarBitmaps;
}

void TScheme::describeTextButton(AppUI::ControlDesc& desc, const Rect& rect, Binding::Value* value,
                                 const char16* title)
{
	if(title)
		desc.title.assign(title);
	desc.value = value;
	desc.rect = rect;
	if(rect.isEmpty())
	{
		desc.minUnitSize[0] = 3.0;
		desc.minUnitSize[1] = 1.0;
	}
}

UView* TScheme::createControl(int32 type, const Rect& rect, int32 style, Binding::Value* value, const char16* title)
{
	// The dialog button takes its title when it is built: one that gets its name only later
	// (the skin's buttons of the alert box) is the scheme's own.
	if(type == kTextButton && title && *title)
	{
		AppUI::ControlDesc desc(AppUI::kDialogButtonType);
		describeTextButton(desc, rect, value, title);
		if(UView* button = AppUI::createControlFromDesc(desc))
		{
			// Like the platform's buttons it stands for, it takes the keyboard focus.
			if(auto* control = castTo<UControl>(button))
				control->setFocusEnabled(true);
			return button;
		}
	}
	if(type == kScrollBar && usesBitmapScrollBars())
		return new UBitmapScrollBar(rect, value, style, &getScrollBarBitmaps());
	return UScheme::createControl(type, rect, style, value, title);
}

bool TScheme::resetMetrics()
{
	if(getNativeScrollbarsDefinition() != 0)
		return UScheme::resetMetrics();
	setMetric(findMetricIndex(tscheme_detail::kScrollBarWidthMetric), kBitmapScrollBarWidth);
	return true;
}

} // namespace Quillmark::WQD
