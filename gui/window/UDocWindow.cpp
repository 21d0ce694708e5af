/*
 * Sets up a document window's frame and client area separately, and clones it by building a new
 * window and copying over name, attributes and non-state flags.
 */
#include "gui/window/UDocWindow.h"

namespace Quillmark {

SW_DEFINE_CLASS(UDocWindow, UWindow)

UDocWindow::UDocWindow(const Rect& rect, uint32 style, const char16* title) : UWindow(Rect(), style, title)
{
	// A zero or negative width or height counts as empty: Rect() gives a frame of 450 by 350 at
	// 50, 50, while the client stays 0 by 0.
	const bool empty = rect.right <= rect.left || rect.bottom <= rect.top;
	setFrameRect(empty ? Rect(50, 50, 500, 400) : rect);
	setClientRect(Rect(0, 0, rect.getWidth(), rect.getHeight()));
	setCanBecomeMain(true);
	setCanBecomeKey(true);
}

CmObject* UDocWindow::clone() const
{
	// The copy is a window of its own: no platform window, not open, attached or listed.
	auto* copy = new UDocWindow(getFrameRect(), getStyle(), getTitle().text16());
	copyAttributesInto(*copy);
	return copy;
}

void UDocWindow::copyAttributesInto(UWindow& copy) const
{
	copy.setName(getName().text16());
	static_cast<FStrIDAttributeList&>(copy) = static_cast<const FStrIDAttributeList&>(*this);
	constexpr uint32 kWindowState = kOpen | kAttached | kRegisteredWithWindow;
	copy.setFlag(~kWindowState, false);
	copy.setFlag(getFlags() & ~kWindowState, true);
}

} // namespace Quillmark
