#pragma once
// A window embedded in something else: either in a native parent view that the host hands in
// (plug-in editors) or in a parent view of our own tree. In our own tree it takes the native
// view of the window it sits in as its parent, and it is listed by the desktop only while it is
// attached there, so moving it between parents registers it again. Its own platform window draws
// it; its parent's pass does not, except while it is rendered into a bitmap.

#include "gui/window/UWindow.h"

namespace Quillmark {

class UChildWindow : public UWindow
{
public:
	SW_OBJECT_CLASS(UChildWindow, UWindow)
	SW_CLASS_RECORD

	// No parent handle, a stored size of 800 by 600 and no size limits.
	UChildWindow();
	// Inside the native parent view (may be null), with the rectangle's size as the stored size.
	UChildWindow(void* parentHandle, const Rect& rect, uint32 style, const char16* title);

	// A copy of the view part, the parent handle and the stored size, with a window
	// implementation of its own and no platform window.
	CmObject* clone() const override;

	int32 getWindowType() const override { return kChildWindow; }
	// Without a parent handle the window opens as a plain view inside its parent.
	bool open() override;
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;
	// The parent pass draws the window only while it is rendered into a bitmap.
	void willRenderIntoBitmap() override { setParentDrawn(true); }
	void didRenderIntoBitmap() override { setParentDrawn(false); }
	// The window's own platform window draws it as its root.
	void willDraw(const std::vector<Geometry::Rect>& rects) override;
	void didDraw() override;

	// The native view the window is embedded in, null when none.
	void* getParentHandle() const { return parentHandle; }
	// Keeps the left and top corner and takes the size; an equal size changes nothing. True.
	bool setStoredSize(int32 width, int32 height);
	int32 getStoredWidth() const { return storedWidth; }
	int32 getStoredHeight() const { return storedHeight; }

private:
	// Makes the platform window inside the parent handle when there is none yet and follows the
	// scales of the window the child sits in.
	void realizeEmbedded(uint8 openFlag);
	void followHostScales();

	void* parentHandle = nullptr;
	int32 storedWidth = 800;
	int32 storedHeight = 600;
	bool drawingOwnPass = false;
};

} // namespace Quillmark
