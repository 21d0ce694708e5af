#include "gui/appui/controls/TextEntry.h"

#include "gui/appui/controls/ValueHorizScaler.h"
#include "gui/view/UScheme.h"

namespace Quillmark::AppUI::Controls::Behaviors {

void startTextCapture(TextCapture::Agent& agent, BehaviorCommon& behavior)
{
	UScheme* scheme = UScheme::getDefault();
	startTextEdit(agent, behavior, scheme ? scheme->getFont(1) : GTK::Font());
}

} // namespace Quillmark::AppUI::Controls::Behaviors
