#pragma once
// The reader of "translation.xml": element events of the expat-based parser turned into
// languages and translations for a receiver.

#include "archive/xml/FXmlParser2.h"

#include <string>

namespace Quillmark {

class ITranslationReceiver;

class TranslationXmlHandlerNew : public XmlHandler
{
public:
	SW_OBJECT_CLASS(TranslationXmlHandlerNew, XmlHandler)

	enum State : int32
	{
		kOutside = 0,
		kInLanguageTable = 1,
		kInLanguage = 2,
		kInStringTable = 3,
		kInString = 4
	};

	TranslationXmlHandlerNew(ITranslationReceiver* receiver, int32 acceptLanguages);

	void startElement(INewXmlParser* parser, const char8* name, const char8** attributes) override;
	void endElement(INewXmlParser* parser, const char8* name) override;
	void characterData(INewXmlParser* parser, const char8* text, int32 length) override;

	int32 getState() const { return state; }

private:
	ITranslationReceiver* receiver;
	int32 acceptLanguages;
	int32 state = kOutside;
	std::string characters;
	std::string languageCode;
	std::u16string key;
	bool hasKey = false;
	std::u16string context;
};

} // namespace Quillmark
