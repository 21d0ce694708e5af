/*
 * Holds a packed colour and converts it to text and back. Parsed text ends in setColor, which
 * announces a colour only when it differs but commits whenever asked, so entering the same colour
 * again still commits.
 */
#include "gui/values/UColorValue.h"

#include "base/ToUtf8String.h"

namespace Quillmark {

MetaClass UColorValue::classRecord("UColorValue", newInstanceOf<UColorValue>, nullptr, &Binding::Value::classRecord);

UColorValue::UColorValue()
{
	flags = kEnabled | 2;
}

void UColorValue::setColor(uint32 argb, bool commitEdit)
{
	if(argb != color)
	{
		color = argb;
		changed(kChanged);
	}
	if(commitEdit)
		commit();
}

void UColorValue::toString(String& text)
{
	if(representationText(text))
		return;
	getGTKColor().toString(text);
}

void UColorValue::fromString(const char16* text)
{
	if(!text || representationParse(text))
		return;
	GTK::Color parsed;
	if(GTK::Color::fromString(toUtf8String(String(text)).c_str(), parsed))
		setColor(parsed, true);
}

} // namespace Quillmark
