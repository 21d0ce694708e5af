#pragma once
// A window that is never shown: it renders views that have no window of their own, keeps its
// invalidations in its own dirty list for its offscreen passes, and it counts as live, so that
// input dispatched in it goes on past a child that did not take it.

#include "gui/window/UWindow.h"

namespace Quillmark {

class URenderWindow : public UWindow
{
public:
	SW_OBJECT_CLASS(URenderWindow, UWindow)
	SW_CLASS_RECORD

	// Open from the start like any view, as before windows opened only through `open`.
	URenderWindow()
	{
		setFlag(kOpen, true);
		keepDirtyList(true);
		initMinimumSize({0, 0});
	}
	URenderWindow(const Rect& rect, uint32 style, const char16* title) : UWindow(rect, style, title)
	{
		setFlag(kOpen, true);
		keepDirtyList(true);
		// It renders views of any size; nobody resizes it by hand.
		initMinimumSize({0, 0});
	}

	bool isWindowLive() const override { return true; }
	// Never shown: opening attaches the views and marks the whole window dirty, closing
	// detaches them; no platform window is made and the window holds no reference on itself.
	bool open() override;
	bool close() override;
	// A new render window with this one's frame, style, title, background and render scale.
	CmObject* clone() const override;
};

} // namespace Quillmark
