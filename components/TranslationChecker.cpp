#include "components/TranslationChecker.h"

#include "components/TranslationReadRequest.h"

namespace Quillmark {

namespace {

bool isLetter(char16 c)
{
	return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

int32 TranslationChecker::addTranslation(const char16* key, const char8* language, const char16* text)
{
	return addTranslation(key, u"", language, text);
}

int32 TranslationChecker::addTranslation(const char16* key, const char16*, const char8*, const char16* text)
{
	if(!key || !text)
		return kTranslationStored;
	if(text[0] == u'=' && text[1] == 0)
		return kTranslationStored;
	// Each "%" of the key pairs with the next "%" of the translation after the one paired before.
	const char16* searchFrom = text;
	for(const char16* k = key; *k; k++)
	{
		if(*k != u'%')
			continue;
		const char16* paired = nullptr;
		if(searchFrom)
			for(const char16* t = searchFrom; *t; t++)
				if(*t == u'%')
				{
					paired = t;
					break;
				}
		char16 wanted = k[1];
		char16 found = paired ? paired[1] : 0;
		searchFrom = paired ? paired + 1 : nullptr;
		if(wanted != found && isLetter(wanted))
		{
			mismatch = true;
			return kTranslationStopReading;
		}
	}
	return kTranslationStored;
}

bool TranslationChecker::checkTranslationText(const void* data, int32 size, String& errorText, int32& errorLine)
{
	TranslationChecker checker;
	TranslationReadRequest request;
	request.receiver = &checker;
	request.data = static_cast<const char8*>(data);
	request.size = size;
	request.acceptLanguages = 1;
	bool read = readTranslationText(request, false);
	if(!read)
	{
		if(checker.mismatch)
			errorText.printf("printf mismatch at line %d", request.errorLine);
		else
			errorText = request.errorText;
	}
	errorLine = request.errorLine;
	return read;
}

TranslationChecker& TranslationChecker::getShared()
{
	static TranslationChecker* shared = new TranslationChecker;
	shared->mismatch = false;
	return *shared;
}

} // namespace Quillmark
