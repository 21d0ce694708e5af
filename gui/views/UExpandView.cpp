#include "gui/views/UExpandView.h"

namespace Quillmark {

SW_DEFINE_CLASS(UExpandView, UView)

void UExpandView::setExpanded(bool on)
{
	if(expanded == on)
		return;
	expanded = on;
	invalidFrame();
}

} // namespace Quillmark
