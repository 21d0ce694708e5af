/*
 * Builds a platform text button from the creator parameters and, when the node gives no rectangle,
 * lets the button measure itself before applying the minimum size. Registration ties this function
 * to the type name, together with a factory for the nodes.
 */
#include "gui/appui/core/DialogButton.h"

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/controls/UPlatformControl.h"
#include "gui/skin/FViewNode.h"
#include "gui/view/UScheme.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Quillmark::AppUI {

namespace dialogbutton_detail {

constexpr int32 kButtonHeightMetric = 1;

int32 unitsToPixels(double units, int32 unit)
{
	if(!std::isfinite(units))
		return 0;
	// Rounded up so that the minimum is never undercut: 1.5 units of 25 pixels are 37.5 and become
	// 38. Negative units count as 0.
	const double pixels = std::ceil(std::clamp(units, 0.0, 1000.0) * unit);
	return int32(pixels);
}

} // namespace dialogbutton_detail

UView* createDialogButton(const CreatorParams& params)
{
	using namespace dialogbutton_detail;
	const char16* titleText = params.hasTitle() ? params.getTitle() : nullptr;
	const Rect rect = params.getRect();
	auto* button = new UPlatformTextButton(rect, nullptr, titleText);
	if(!rect.isEmpty())
		return button;
	// No rectangle: sized to the title, at least the node's minimum units of the scheme's
	// standard control height.
	double minimum[2] = {0, 0};
	const auto* node = dynamic_cast<const FViewNode*>(params.getNode());
	if(!node || !node->getMinUnitSize(minimum))
		minimum[0] = minimum[1] = 0;
	// Has to precede reading the frame, which supplies the fitted size compared below.
	button->sizeToFit(0, 0);
	UScheme* scheme = button->getScheme();
	// Without a scheme the unit is 0, both minimums vanish and the fitted size stands.
	const int32 unit = scheme ? scheme->getMetric(kButtonHeightMetric) : 0;
	Rect frame = button->getFrameRect();
	const int32 width = std::max(frame.getWidth(), unitsToPixels(minimum[0], unit));
	const int32 height = std::max(frame.getHeight(), unitsToPixels(minimum[1], unit));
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
