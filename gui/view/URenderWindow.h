#pragma once
// A window that is never shown: it renders views that have no window of their own, and it
// counts as live, so that input dispatched in it goes on past a child that did not take it.

#include "gui/window/UWindow.h"

namespace Quillmark {

class URenderWindow : public UWindow
{
public:
	SW_OBJECT_CLASS(URenderWindow, UWindow)
	SW_CLASS_RECORD

	URenderWindow() = default;
	URenderWindow(const Rect& rect, uint32 style, const char16* title) : UWindow(rect, style, title) {}

	bool isWindowLive() const override { return true; }
	// Never shown: opening attaches the views and marks the whole window dirty, closing
	// detaches them; no platform window is made and the window holds no reference on itself.
	bool open() override;
	bool close() override;
	// A new render window with this one's frame, style, title, background and render scale.
	CmObject* clone() const override;
};

} // namespace Quillmark
