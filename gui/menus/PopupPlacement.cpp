#include "gui/menus/PopupPlacement.h"

#include "base/Saturate.h"
#include "gui/dialogs/UMonitors.h"

namespace Quillmark::PopupPlacement {

void moveInto(Rect& rect, const Rect& area)
{
	const int64 width = int64(rect.right) - rect.left;
	const int64 height = int64(rect.bottom) - rect.top;
	int64 left = rect.left;
	int64 top = rect.top;
	if(left + width > area.right)
		left = int64(area.right) - width;
	if(left < area.left)
		left = area.left;
	if(top + height > area.bottom)
		top = int64(area.bottom) - height;
	if(top < area.top)
		top = area.top;
	rect = Rect(saturateInt32(left), saturateInt32(top), saturateInt32(left + width), saturateInt32(top + height));
}

bool keepOnMonitor(Rect& rect, const Point& anchor, int32 margin)
{
	UI::IMonitors* monitors = UMonitors::instance();
	if(!monitors)
		return false;
	const int32 count = monitors->getCount();
	for(int32 index = 0; index < count; index++)
	{
		Rect screen;
		if(monitors->getMonitorRect(index, false, screen) != 0 || !screen.pointInside(anchor))
			continue;
		const Rect area(saturateInt32(int64(screen.left) + margin), saturateInt32(int64(screen.top) + margin),
		                saturateInt32(int64(screen.right) - margin), saturateInt32(int64(screen.bottom) - margin));
		moveInto(rect, area);
		return true;
	}
	return false;
}

} // namespace Quillmark::PopupPlacement
