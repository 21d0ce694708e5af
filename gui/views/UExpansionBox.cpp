/*
 * Draws a plus or minus sign box of nine by nine units, centred in its view, and builds such boxes
 * from skin nodes. The skin's words and colours become a style and two colours at creation; at
 * draw time the style or the bound value picks the sign and the current scheme paints it, so
 * without a scheme nothing is drawn.
 */
#include "gui/views/UExpansionBox.h"

#include "base/values/Value.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

#include <cstring>

namespace Quillmark {

UExpansionBox::UExpansionBox(const Rect& rect, Binding::Value* value, int32 boxStyle, int32 switchFlags)
: USwitchBase(rect, value, nullptr, switchFlags), boxStyle(boxStyle)
{
}

bool UExpansionBox::showsExpanded()
{
	// Plus is tested before minus, so it wins when both bits are set.
	if(boxStyle & kAlwaysPlus)
		return false;
	if(boxStyle & kAlwaysMinus)
		return true;
	Binding::Value* bound = getValue();
	// The minimum, not zero, counts as collapsed: with a range of 1 to 3, the value 1 shows a plus
	// and 2 a minus. An unbound box shows a plus.
	return bound && bound->getValue() > bound->getMin();
}

int32 UExpansionBox::draw(const Rect& updateRect)
{
	UScheme* scheme = UScheme::getCurrent(getScheme());
	if(!scheme)
		return 1;
	const Rect bounds = getClientBounds();
	// A view 15 wide puts the box at 3; one narrower than the box gives a start of zero or less.
	const int32 left = (bounds.getWidth() - kBoxSide) / 2;
	const int32 top = (bounds.getHeight() - kBoxSide) / 2;
	GTK::PortDevice port(this);
	scheme->drawExpansionBox(port, Rect(left, top, left + kBoxSide, top + kBoxSide), showsExpanded(), penColor, backColor,
	                         !(boxStyle & kTransparent));
	return 1;
}

UView* UExpansionBox::createFromSkin(FViewNode* node, IController* controller)
{
	UIWizard* wizard = UIWizard::getActiveWizard();
	if(!node || !wizard)
		return nullptr;
	IPtr<Binding::Value> value = owned(*node->getName() ? wizard->findIntValue(node->getName(), controller) : nullptr);
	const char8* words = node->findAttribute("boxStyle");
	const std::string text = words ? words : "";
	const bool transparent = text.find("transparent") != std::string::npos;
	int32 boxStyle = transparent ? kTransparent : kOpaque;
	if(text.find("plus") != std::string::npos)
		boxStyle |= kAlwaysPlus;
	else if(text.find("minus") != std::string::npos)
		boxStyle |= kAlwaysMinus;
	auto* box = new UExpansionBox(node->getRect(), value.get(), boxStyle, kImmediate);
	// A fixed sign shows without toggling anything.
	if(!(boxStyle & (kAlwaysMinus | kAlwaysPlus)))
		box->setStyle((box->getStyle() & ~kTypeMask) | kOnOff);
	GTK::Color color;
	if(!transparent)
		if(const char8* back = node->findAttribute("backCol"); back && *back && UIWizard::getColor(back, color, box->backColor))
			box->backColor = color;
	if(const char8* pen = node->findAttribute("penCol"); pen && *pen && UIWizard::getColor(pen, color, box->penColor))
		box->penColor = color;
	return box;
}

} // namespace Quillmark
