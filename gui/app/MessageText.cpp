/*
 * Both functions work on UTF-16 copies, so the caller's strings stay unchanged, and a null pattern
 * or missing text is treated as an empty string.
 */
#include "gui/app/MessageText.h"

#include "core/AlertDialog.h"

namespace Quillmark::MessageText {

String withValue(const char16* pattern, const String& value)
{
	String message(pattern ? pattern : u"");
	message.toWideString();
	String text(value);
	text.toWideString();
	message.replace(u"%s", text.text16() ? text.text16() : u"");
	return message;
}

void showError(const String& message)
{
	String text(message);
	text.toWideString();
	Alert::showError(text.text16() ? text.text16() : u"");
}

} // namespace Quillmark::MessageText
