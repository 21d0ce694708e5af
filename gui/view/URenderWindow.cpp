#include "gui/view/URenderWindow.h"

namespace Quillmark {

SW_DEFINE_CLASS(URenderWindow, UWindow)

CmObject* URenderWindow::clone() const
{
	auto* copy = new URenderWindow(getFrameRect(), getStyle(), getTitle().text16());
	copy->setBackgroundBrush(getBackgroundBrush());
	copy->setRenderScaleFactor(getRenderScaleFactor());
	return copy;
}

} // namespace Quillmark
