/*
 * Draws the switch through its base class and then puts one of two texts on top, picked anew at
 * each draw from the style and the current state. The choice also reports which look it is for, so
 * that the matching font is used. With a disabled value or another style, the base drawing stands
 * alone.
 */
#include "gui/controls/UStateTextSwitch.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/view/UScheme.h"

namespace Quillmark {

namespace UStateTextSwitchDetail {

constexpr int32 kDataXLFont = 8;

} // namespace UStateTextSwitchDetail

// The text rect starts as the whole switch in its own coordinates: a rect from 30,10 to 90,30
// gives 0,0 to 60,20.
UStateTextSwitch::UStateTextSwitch(const Rect& rect, UBitmap* stateBitmap, const char16* off, const char16* on, int32 style)
: USwitch(rect, stateBitmap, style), onText(on ? on : u""), offText(off ? off : u""),
  textRect(0, 0, rect.getWidth(), rect.getHeight())
{
	resetFonts();
}

UStateTextSwitch::UStateTextSwitch(const Rect& rect, UBitmap* stateBitmap, const char16* off, const char16* on,
                                   Binding::Value* value, int32 style)
: USwitch(rect, value, stateBitmap, style), onText(on ? on : u""), offText(off ? off : u""),
  textRect(0, 0, rect.getWidth(), rect.getHeight())
{
	resetFonts();
}

void UStateTextSwitch::resetFonts()
{
	UScheme* scheme = getScheme() ? getScheme() : UScheme::getDefault();
	for(UFont* font : {&onFont, &offFont})
	{
		*font = UFont(scheme->getFont(UStateTextSwitchDetail::kDataXLFont));
		font->setColor(GTK::Color(GTK::kBlackColor));
		font->setFlags(0);
	}
}

// With a value of 1 in 0..1 and no press, the push style gives the on text and the button style
// the off text, because a button looks on only while pressed. When the result is null, onLook is
// left as it was.
const String* UStateTextSwitch::chosenText(bool& onLook) const
{
	// The whole style word decides, not only its type.
	const int32 style = getStyle();
	Binding::Value* value = getValue();
	if(style == kOnOff || style == kOn)
	{
		const int32 frame = getFrameIndex();
		onLook = frame == 1 || frame == 2;
	}
	else if(style == kPush || style == kButton)
		onLook = isPressed() || (style == kPush && value->getValue() > value->getMin());
	else
		return nullptr;
	return onLook ? &onText : &offText;
}

int32 UStateTextSwitch::draw(const Rect& updateRect)
{
	const int32 result = USwitch::draw(updateRect);
	if(!getValue()->isEnabled())
		return result;
	bool onLook = false;
	const String* text = chosenText(onLook);
	if(!text)
		return result;
	GTK::PortDevice port(this);
	port.setFont(onLook ? onFont : offFont);
	port.drawStringInRect(text->text16(), textRect, UTextDisplay::deviceTextFlags(0), 0);
	return result;
}

} // namespace Quillmark
