#include "app/RodaridManagerWindowView.h"

#include "gui/app/UController.h"

namespace Quillmark::WQD {

RodaridManagerWindowView::RodaridManagerWindowView(const Rect& rect, int32 windowStyle) : UBaseView(rect, windowStyle) {}

void RodaridManagerWindowView::closeWindow()
{
	// The quit closes every window, this one among them, once the application agreed.
	UController::instance().quit(false);
}

} // namespace Quillmark::WQD
