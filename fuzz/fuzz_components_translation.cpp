// Feeds outside bytes to the translation readers (the XML form and the older tag form, chosen
// by the text's start as for any translation file). The first byte picks the receiver: a
// translator in German or in the pseudo language, the placeholder checker, or none.
#include "components/TranslationChecker.h"
#include "components/TranslationReadRequest.h"
#include "components/Translator.h"

#include <cstdint>
#include <vector>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0 || size > 0x7FFFFFF)
		return 0;
	uint8 mode = data[0];
	std::vector<char8> text(data + 1, data + size);
	TranslationReadRequest request;
	request.data = text.data();
	request.size = static_cast<int32>(text.size());
	request.acceptLanguages = (mode & 0x10) ? 1 : 0;
	switch(mode % 4)
	{
	case 0:
	case 1:
	{
		Translator translator;
		translator.setLanguageAndLoadFile(mode % 4 == 0 ? "de" : "xx", nullptr);
		request.receiver = &translator;
		readTranslationText(request, false);
		translator.translateInContext(u"", u"Cancel");
		break;
	}
	case 2:
	{
		String error;
		int32 line = 0;
		TranslationChecker::checkTranslationText(request.data, request.size, error, line);
		break;
	}
	default:
		readTranslationText(request, false);
		break;
	}
	return 0;
}
