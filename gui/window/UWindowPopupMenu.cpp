/*
 * Opens a platform popup menu at a rectangle of this window, rounding the floating-point geometry
 * to the integers the menu call takes.
 */
#include "gui/window/UWindow.h"

#include "ui/platform/IPlugView.h"

#include <algorithm>

#include <cmath>

namespace Quillmark {

tresult UWindow::popupMenu(const IPtr<UI::Platform::IPopupMenu>& menu, Geometry::VRect<double> rect,
                           const UI::Platform::DefaultMenuItem& defaultItem)
{
	void* native = getNativeWindow();
	if(!native)
		return 4;
	if(!menu)
		return ResultInvalidArgument;
	auto toInt = [](double value) {
		if(!std::isfinite(value))
			return int32(0);
		return int32(std::lround(std::clamp(value, -2147483648.0, 2147483647.0)));
	};
	// The cast to uint32 stops a negative x from sign-extending over y's upper half: x -1 and y 2
	// pack to 0x00000002FFFFFFFF.
	const uint64 point = uint64(uint32(toInt(rect.origin.x))) | uint64(uint32(toInt(rect.origin.y))) << 32;
	UI::Platform::PopupOptions options;
	options.positionTag = defaultItem.tag;
	IPtr<UWindow> keep(this);
	return menu->popup(native, kPlatformTypeNSView, point, std::max(toInt(rect.size.width), 0), options);
}

} // namespace Quillmark
