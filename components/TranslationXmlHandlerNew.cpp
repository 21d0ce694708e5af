/*
 * Turns XML element events into addLanguage and addTranslation calls by way of a small state
 * machine. startElement moves the state inward and remembers the language code, or the key and
 * context; characterData collects text; endElement delivers it and moves the state back out.
 * Within a String element the child's tag name is the language code: a child named de under the
 * Key "Open" is passed on as language "de" for that key.
 */
#include "components/TranslationXmlHandlerNew.h"

#include "base/String.h"
#include "components/ITranslator.h"

#include <cstring>

namespace Quillmark {

namespace {

const char8* findAttribute(const char8** attributes, const char8* name)
{
	if(!attributes)
		return nullptr;
	// Names and values alternate up to a null pointer. The comparison respects case: language
	// entries carry "key", String entries "Key".
	for(int32 i = 0; attributes[i] && attributes[i + 1]; i += 2)
		if(std::strcmp(attributes[i], name) == 0)
			return attributes[i + 1];
	return nullptr;
}

std::u16string translationFromUtf8(const std::string& text)
{
	return convertUtf8ToUtf16(text.data(), text.size());
}

// Backslash-n and backslash-t are the only escapes of the format.
std::u16string unescape(const std::u16string& text)
{
	std::u16string out;
	out.reserve(text.size());
	for(size_t i = 0; i < text.size(); i++)
	{
		// Other backslashes stay as they are, so C:\dir is unchanged. A doubled backslash is not
		// special either: two backslashes and an n give one backslash and a line break.
		if(text[i] == u'\\' && i + 1 < text.size() && (text[i + 1] == u'n' || text[i + 1] == u't'))
		{
			out.push_back(text[i + 1] == u'n' ? u'\n' : u'\t');
			i++;
		}
		else
			out.push_back(text[i]);
	}
	return out;
}

} // namespace

TranslationXmlHandlerNew::TranslationXmlHandlerNew(ITranslationReceiver* receiver, int32 acceptLanguages)
: receiver(receiver), acceptLanguages(acceptLanguages)
{
}

void TranslationXmlHandlerNew::startElement(INewXmlParser* parser, const char8* name, const char8** attributes)
{
	// This test comes first because any tag inside a String is a language name. Clearing here
	// drops the white space collected since the previous tag.
	if(state == kInString)
	{
		characters.clear();
		return;
	}
	if(std::strcmp(name, "LanguageTable") == 0)
		state = kInLanguageTable;
	else if(std::strcmp(name, "StringTable") == 0)
		state = kInStringTable;
	else if(std::strcmp(name, "language") == 0)
	{
		const char8* code = state == kInLanguageTable ? findAttribute(attributes, "key") : nullptr;
		if(!code)
		{
			parser->stop();
			return;
		}
		languageCode = code;
		state = kInLanguage;
	}
	else if(std::strcmp(name, "String") == 0 && state == kInStringTable)
	{
		const char8* contextText = findAttribute(attributes, "Context");
		const char8* keyText = findAttribute(attributes, "Key");
		context = contextText ? convertUtf8ToUtf16(contextText, std::strlen(contextText)) : std::u16string();
		hasKey = keyText != nullptr;
		key = keyText ? unescape(convertUtf8ToUtf16(keyText, std::strlen(keyText))) : std::u16string();
		state = kInString;
	}
}

void TranslationXmlHandlerNew::characterData(INewXmlParser*, const char8* text, int32 length)
{
	// The parser may deliver one element's text in several pieces, so they are joined here and
	// converted once at the end tag.
	if((state == kInLanguage || state == kInString) && text && length > 0)
		characters.append(text, size_t(length));
}

void TranslationXmlHandlerNew::endElement(INewXmlParser* parser, const char8* name)
{
	// Handled apart from the switch, which would otherwise take "String" for a language code.
	if(std::strcmp(name, "String") == 0 && state == kInString)
	{
		state = kInStringTable;
		hasKey = false;
		characters.clear();
		return;
	}
	std::u16string text = translationFromUtf8(characters);
	characters.clear();
	switch(state)
	{
		case kInLanguage:
			if(std::strcmp(name, "language") != 0)
			{
				parser->stop();
				return;
			}
			if(acceptLanguages == 1 && receiver && !languageCode.empty() && !text.empty())
				receiver->addLanguage(languageCode.c_str(), text.c_str());
			state = kInLanguageTable;
			break;
		case kInString:
			if(hasKey && !text.empty() && receiver)
			{
				std::u16string value = unescape(text);
				if(receiver->addTranslation(key.c_str(), context.c_str(), name, value.c_str()) == kTranslationStopReading)
					parser->stop();
			}
			break;
		case kInLanguageTable:
		case kInStringTable:
			state = kOutside;
			break;
		default:
			break;
	}
}

} // namespace Quillmark
