#include "gui/appui/core/DialogButton.h"

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/controls/UPlatformControl.h"
#include "gui/view/UScheme.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Quillmark::AppUI {

namespace dialogbutton_detail {

constexpr int32 kButtonHeightMetric = 1;

int32 unitsToPixels(double units, int32 unit)
{
	const double pixels = std::ceil(std::clamp(units, 0.0, 1000.0) * unit);
	return int32(pixels);
}

} // namespace dialogbutton_detail

UView* createDialogButton(const CreatorParams& params)
{
	using namespace dialogbutton_detail;
	String title = params.title;
	if(params.getNode() && title.isEmpty())
		title.assign(params.getAttribute("title"));
	const char16* titleText = title.isEmpty() ? nullptr : title.text16();
	Rect rect = params.getRect();
	const bool sizeItself = rect.isEmpty() && params.width <= 0 && params.height <= 0;
	if(rect.isEmpty() && !sizeItself)
		rect = Rect(rect.left, rect.top, rect.left + int32(std::max(params.width, 0.0)),
		            rect.top + int32(std::max(params.height, 0.0)));
	auto* button = new UPlatformTextButton(rect, params.value, titleText);
	if(!sizeItself)
		return button;
	button->sizeToFit(0, 0);
	UScheme* scheme = button->getScheme();
	const int32 unit = scheme ? scheme->getMetric(kButtonHeightMetric) : 0;
	Rect frame = button->getFrameRect();
	const int32 width = std::max(frame.getWidth(), unitsToPixels(params.minimumWidthUnits, unit));
	const int32 height = std::max(frame.getHeight(), unitsToPixels(params.minimumHeightUnits, unit));
	button->setRect(Rect(frame.left, frame.top, frame.left + width, frame.top + height), false);
	return button;
}

void registerDialogButton()
{
	static std::once_flag once;
	std::call_once(once, [] {
		registerAppView(kDialogButtonType, &createDialogButton, [] { return static_cast<FTagNode*>(new AppControlNode); });
	});
}

} // namespace Quillmark::AppUI
