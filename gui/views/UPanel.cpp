#include "gui/views/UPanel.h"

#include "gui/view/UScheme.h"

namespace Quillmark {

UPanel::UPanel(const Rect& frame, int32 style, const char16* title) : UWindow(frame, uint32(style), title)
{
	setCanBecomeMain(false);
	setCanBecomeKey(true);
}

CmObject* UPanel::clone() const
{
	auto* copy = new UPanel(getFrameRect(), int32(getStyle()), getTitle().text16());
	copy->setName(getName().text16());
	return copy;
}

GTK::Color UPanel::getBackgroundColor() const
{
	if(hasOwnBackgroundColor())
		return UWindow::getBackgroundColor();
	return getScheme()->getColor(kPanelBackColor).getColor();
}

} // namespace Quillmark
