#include "gui/undo/GMaxUndoValue.h"

#include "base/String.h"

namespace Quillmark {

void GMaxUndoValue::toString(String& text)
{
	if(getValue() != getMax())
	{
		IntValue::toString(text);
		return;
	}
	text.assign(u"\u221E");
}

void GMaxUndoValue::fromString(const char16* text)
{
	if(text && *text >= u'0' && *text <= u'9')
		IntValue::fromString(text);
	else
		performEdit(getMax());
}

} // namespace Quillmark
