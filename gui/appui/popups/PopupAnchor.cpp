/*
 * Finds the rectangle a control's popups open at, trying ever larger parts until one is not empty,
 * then moves it to screen coordinates.
 */
#include "gui/appui/popups/PopupAnchor.h"

#include "base/Saturate.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI::Popups {

Rect getPopupAnchor(IConnect& connect)
{
	Rect anchor;
	connect.getPartRect(Renderers::kGadgetPart, anchor);
	if(anchor.isEmpty())
		connect.getPartRect(Renderers::kValuePart, anchor);
	if(anchor.isEmpty())
	{
		const Point size = connect.getSize();
		anchor = Rect(0, 0, size.x, size.y);
	}
	Point origin(0, 0);
	if(UView* view = connect.getView())
		view->localToScreen(origin);
	// The sums are taken in 64 bits so they cannot overflow before saturateInt32; without a view
	// the origin stays 0, 0.
	return Rect(saturateInt32(int64(anchor.left) + origin.x), saturateInt32(int64(anchor.top) + origin.y),
	            saturateInt32(int64(anchor.right) + origin.x), saturateInt32(int64(anchor.bottom) + origin.y));
}

} // namespace Quillmark::AppUI::Popups
