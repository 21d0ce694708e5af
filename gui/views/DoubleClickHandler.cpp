/*
 * Pairs presses by time: the first is only remembered and answered as unhandled, the second goes
 * to UView's own handling.
 */
#include "gui/views/DoubleClickHandler.h"

#include "core/ProcessClock.h"
#include "gui/app/UController.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/UPropertyCollection.h"

namespace Quillmark {

DoubleClickHandler::DoubleClickHandler(const Rect& rect, const char16* name, bool clickThrough)
: UView(rect, name), clickThrough(clickThrough)
{
}

bool DoubleClickHandler::onMouseDown(const Point& where)
{
	const uint32 now = Time::getProcessMilliseconds();
	// With a double click time of 500, a press at 10000 pairs with one at 10499 but not at 10500.
	if(lastPress != 0 && now < lastPress + UController::instance().getDoubleClickTime())
	{
		// 0 means no press is pending, so a third quick press starts a new pair.
		lastPress = 0;
		const bool handled = UView::onMouseDown(where);
		return clickThrough ? false : handled;
	}
	lastPress = now;
	return false;
}

UView* DoubleClickHandler::createFromSkin(FViewNode* node, IController* controller)
{
	if(!node)
		return nullptr;
	const char8* property = UPropertyCollection::getPropertyValue(*node, "clickthrough", 0);
	const bool through = property ? parseSkinBool(property) : true;
	return new DoubleClickHandler(node->getRect(), node->getTitle().getUtf16(), through);
}

} // namespace Quillmark
