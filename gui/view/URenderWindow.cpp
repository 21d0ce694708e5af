#include "gui/view/URenderWindow.h"

namespace Quillmark {

SW_DEFINE_CLASS(URenderWindow, UWindow)

bool URenderWindow::open()
{
	if(isOpen() && isAttached())
		return true;
	// Open but not yet attached counts as not opened: the view's open attaches the tree.
	setFlag(kOpen, false);
	UView::open();
	invalidRect(getClientBounds());
	return true;
}

bool URenderWindow::close()
{
	if(!isOpen())
		return true;
	UView::close();
	clearDirtyRects();
	// Closing is this window's end as far as those waiting for it are concerned.
	notifyClosed();
	return true;
}

CmObject* URenderWindow::clone() const
{
	auto* copy = new URenderWindow(getFrameRect(), getStyle(), getTitle().text16());
	copy->setBackgroundBrush(getBackgroundBrush());
	copy->setRenderScaleFactor(getRenderScaleFactor());
	return copy;
}

} // namespace Quillmark
