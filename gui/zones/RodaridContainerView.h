#pragma once
// Holds the selected item's view in a tab zone; for models that size their window, the window
// follows that view's size.

#include "gui/view/UView.h"

namespace Quillmark::ZoneViews {

class RodaridContainerView : public UView
{
public:
	SW_OBJECT_CLASS(RodaridContainerView, UView)

	// The margin right and below the client area of a window-sizing container.
	static constexpr int32 kSizeWindowMargin = 10;

	RodaridContainerView(const Rect& frame, bool sizeWindow) : UView(frame, nullptr), sizeWindow(sizeWindow) {}

	bool setChildViewRect(UView* view, const Rect& rect, bool invalidate) override;
	void updateClientRect() override;

private:
	bool sizeWindow;
};

} // namespace Quillmark::ZoneViews
