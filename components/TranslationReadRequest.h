#pragma once
// What a translation text reader is given: the text, the receiver to feed, and where to put
// the error of a failed read.

#include "base/String.h"

namespace Quillmark {

class ITranslationReceiver;

struct TranslationReadRequest
{
	// Null: the translations are only counted.
	ITranslationReceiver* receiver = nullptr;
	const char8* data = nullptr;
	int32 size = 0;
	// Only 1 lets language entries through to addLanguage.
	int32 acceptLanguages = 0;
	String errorText;
	int32 errorLine = -1;
};

// Reads the request's text, feeding its receiver; true on success. With reportErrors a failure
// is shown to the user.
using TranslationTextReader = bool (*)(TranslationReadRequest& request, bool reportErrors);

} // namespace Quillmark

namespace Quillmark {

// The one reader of translation texts: "translation.xml" or the older tag format, chosen by
// the text's start.
bool readTranslationText(TranslationReadRequest& request, bool reportErrors);

} // namespace Quillmark
