#pragma once
// The ordinary top-level window of a document: the kind the desktop looks for as the first
// document window, and one that may become main.

#include "gui/window/UWindow.h"

namespace Quillmark {

class UDocWindow : public UWindow
{
public:
	SW_OBJECT_CLASS(UDocWindow, UWindow)
	SW_CLASS_RECORD

	UDocWindow() : UDocWindow(Rect(), 0, nullptr) {}
	// An empty rectangle places the frame at 50, 50, 500, 400; the client keeps the size of
	// the rectangle given.
	UDocWindow(const Rect& rect, uint32 style, const char16* title);

	// A copy of the view part, with a window implementation of its own and no platform window.
	CmObject* clone() const override;

	int32 getWindowType() const override { return kDocumentWindow; }

protected:
	// The name, the attributes and the flags that are no window state go to a copy.
	void copyAttributesInto(UWindow& copy) const;
};

} // namespace Quillmark
