#include "components/TranslationParserOld.h"

#include "base/StringConvert.h"
#include "components/ITranslator.h"

#include <cstring>

namespace Quillmark {

namespace {

bool isAsciiAlnum(char8 c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isSpace(char8 c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isJapanese(const std::string& code)
{
	return code.size() == 2 && (code[0] == 'j' || code[0] == 'J') && (code[1] == 'p' || code[1] == 'P');
}

// Decodes in a code page; bytes the code page does not take are read as Latin-1 so that a
// malformed text still arrives whole.
std::u16string decode(const std::string& bytes, uint32 codePage)
{
	std::u16string out;
	if(bytes.empty() || StringConvert::toUtf16(bytes.data(), bytes.size(), codePage, out))
		return out;
	out.clear();
	for(char8 c : bytes)
		out.push_back(static_cast<char16>(static_cast<uint8>(c)));
	return out;
}

} // namespace

TranslationParserOld::TranslationParserOld(ITranslationReceiver* receiver, const char8* data, int32 size,
                                           bool acceptLanguages)
: receiver(receiver), begin(data), end(data ? data + (size > 0 ? size : 0) : data), position(data),
  acceptLanguages(acceptLanguages)
{
}

void TranslationParserOld::advance()
{
	if(position >= end)
		return;
	char8 c = *position++;
	if(c == '\n' || c == '\r')
	{
		// "\r\n" and "\n\r" are one line break.
		if(lastBreak && lastBreak != c)
			lastBreak = 0;
		else
		{
			lineCount++;
			lastBreak = c;
		}
	}
	else
		lastBreak = 0;
}

void TranslationParserOld::skipSpace()
{
	while(position < end && isSpace(*position))
		advance();
}

bool TranslationParserOld::fail(const char8* message)
{
	return failAt(message, position, lineCount);
}

bool TranslationParserOld::failAt(const char8* message, const char8* at, int32 line)
{
	if(!failed)
	{
		failed = true;
		errorMessage = message;
		errorLine = line;
		buildErrorText(at);
	}
	return false;
}

void TranslationParserOld::buildErrorText(const char8* at)
{
	auto isBreak = [](char8 c) { return c == '\n' || c == '\r'; };
	if(at > end)
		at = end;
	const char8* start = at;
	while(start > begin && !isBreak(start[-1]))
		start--;
	int32 earlierLines = 0;
	while(start > begin)
	{
		ptrdiff_t length = at - start;
		if(!((earlierLines < 2 || length < 30) && length < 300))
			break;
		while(start > begin && isBreak(start[-1]))
			start--;
		while(start > begin && !isBreak(start[-1]))
			start--;
		earlierLines++;
	}
	std::string text;
	if(errorMessage)
	{
		text = errorMessage;
		text += "\n\n";
	}
	text.append(start, size_t(at - start));
	text += "  <====== HERE ======  ";
	const char8* after = at;
	while(after < end && after - at < 200 && *after)
		after++;
	text.append(at, size_t(after - at));
	errorText.assign(decode(text, kCP_System).c_str());
}

bool TranslationParserOld::parse()
{
	if(!begin)
		return fail(nullptr);
	return readLevel(nullptr, 0);
}

bool TranslationParserOld::readLevel(const std::string* element, int32 depth)
{
	for(;;)
	{
		if(!rawText)
			skipSpace();
		if(atEnd())
			return element ? fail(nullptr) : true;
		if(peek() != '<')
		{
			if(!readText())
				return false;
			continue;
		}
		char8 next = peek(1);
		bool ok = true;
		if(next == '!')
			ok = readComment();
		else if(next == '?')
			ok = readProcessingInstruction();
		else if(next == '/')
			return readEndTag(element);
		else
			ok = readTag(element, depth);
		if(!ok)
			return false;
	}
}

bool TranslationParserOld::readComment()
{
	if(peek(2) != '-' || peek(3) != '-')
		return fail("Non supported '<!' tag");
	for(int i = 0; i < 4; i++)
		advance();
	int32 count = 0;
	for(;;)
	{
		if(atEnd())
			return fail("Non closed comment");
		if(peek() == '-' && peek(1) == '-' && peek(2) == '>')
		{
			for(int i = 0; i < 3; i++)
				advance();
			return true;
		}
		if(++count > kScratchSize)
			return fail("Too int32 comment");
		advance();
	}
}

bool TranslationParserOld::readProcessingInstruction()
{
	advance();
	advance();
	int32 count = 0;
	for(;;)
	{
		if(atEnd())
			return fail("Non closed processing instruction ( '<? ... ?>')");
		if(peek() == '?' && peek(1) == '>')
		{
			advance();
			advance();
			return true;
		}
		if(++count > kScratchSize)
			return fail("Too int32 processing instruction");
		advance();
	}
}

bool TranslationParserOld::readEndTag(const std::string* element)
{
	advance();
	advance();
	std::string name;
	while(!atEnd() && (isAsciiAlnum(peek()) || std::strchr("._-:", peek())) && name.size() <= size_t(kScratchSize))
	{
		name.push_back(peek());
		advance();
	}
	if(!element || name != *element)
		return fail("Non expected end tag");
	skipSpace();
	if(peek() != '>' || atEnd())
		return fail("Non expected end tag");
	advance();
	return true;
}

bool TranslationParserOld::readName(std::string& name)
{
	name.clear();
	char8 first = peek();
	if(atEnd() || !(isAsciiAlnum(first) || first == '_' || first == ':'))
		return fail("Name is not legal");
	while(!atEnd() && (isAsciiAlnum(peek()) || std::strchr("._-:", peek())))
	{
		if(name.size() + 1 >= size_t(kScratchSize))
			return fail("Name too int32");
		name.push_back(peek());
		advance();
	}
	return true;
}

bool TranslationParserOld::readAttributes(std::vector<Attribute>& attributes, bool& isEmpty)
{
	static const char8* const kBadValue = "Attribute value invalid (or too int32)";
	for(;;)
	{
		skipSpace();
		if(atEnd())
			return fail(nullptr);
		if(peek() == '>')
		{
			advance();
			isEmpty = false;
			return true;
		}
		if(peek() == '/' && peek(1) == '>')
		{
			advance();
			advance();
			isEmpty = true;
			return true;
		}
		if(int32(attributes.size()) >= kMaximumAttributes)
			return fail("Too many attribute/value pairs");
		Attribute attribute;
		if(!readName(attribute.name))
			return false;
		skipSpace();
		if(peek() != '=' || atEnd())
			return fail("Attribute field not valid");
		advance();
		skipSpace();
		if(peek() != '"' || atEnd())
			return fail(kBadValue);
		advance();
		for(;;)
		{
			if(atEnd())
				return fail(kBadValue);
			char8 c = peek();
			if(c == '"')
			{
				advance();
				break;
			}
			if(attribute.value.size() + 1 >= size_t(kScratchSize))
				return fail(kBadValue);
			if(c == '\\')
			{
				char8 escaped = peek(1);
				if(escaped == '"' || escaped == '<' || escaped == '\\' || escaped == 'n' || escaped == 't')
				{
					attribute.value.push_back(escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped);
					advance();
					advance();
					continue;
				}
			}
			attribute.value.push_back(c);
			advance();
		}
		attributes.push_back(std::move(attribute));
	}
}

bool TranslationParserOld::readTag(const std::string* element, int32 depth)
{
	(void)element;
	advance();
	std::string name;
	if(!readName(name))
		return false;
	std::vector<Attribute> attributes;
	bool isEmpty = false;
	if(!readAttributes(attributes, isEmpty))
		return false;
	if(!isEmpty && depth + 1 > kMaximumDepth)
		return fail("Too deeply nested tags");
	auto content = [&]() { return isEmpty || readLevel(&name, depth + 1); };

	if(inLanguageTable)
	{
		if(hasLanguage || name != "language")
			return fail("This tag is not supported in that context!");
		if(attributes.size() != 1)
			return fail("The language tag requires a single key/value pair!");
		if(attributes[0].name != "key")
			return fail("This tag doesnt support this attribute name!");
		languageCode = attributes[0].value;
		hasLanguage = true;
		bool ok = content();
		hasLanguage = false;
		return ok;
	}
	if(inStringTable)
	{
		if(name == "String")
		{
			if(hasStringKey)
				return fail("The string key is already set!");
			if(attributes.size() != 1)
				return fail("The string tag requires a single 'key' attribute with value!");
			if(attributes[0].name != "Key")
				return fail("The string tag doesn't support this attribute name!");
			stringKey = attributes[0].value;
			hasStringKey = true;
			stringCount++;
			bool ok = content();
			hasStringKey = false;
			return ok;
		}
		if(!hasStringKey)
			return fail("You must set the string key first!");
		if(!attributes.empty())
			return fail("Attribute/value pairs are not supported in that context!");
		if(hasLanguage)
			return fail("You haven't finished the previous translation!");
		languageCode = name;
		hasLanguage = true;
		rawText = true;
		bool ok = content();
		rawText = false;
		hasLanguage = false;
		return ok;
	}
	if(!attributes.empty())
		return fail("This tag doesn't support attributes (or unknown tag)!");
	if(name == "LanguageTable" || name == "StringTable")
	{
		bool& section = name == "LanguageTable" ? inLanguageTable : inStringTable;
		section = true;
		bool ok = content();
		section = false;
		return ok;
	}
	if(name == "Translation")
		return content();
	return fail("This tag is not supported in that context!");
}

bool TranslationParserOld::readText()
{
	bool escapes = !(hasLanguage && isJapanese(languageCode));
	// A text that does not belong where it stands is reported at its start.
	textStart = position;
	textLine = lineCount;
	std::string text;
	while(!atEnd() && peek() != '<')
	{
		if(int32(text.size()) >= kScratchSize)
			return fail(nullptr);
		char8 c = peek();
		if(escapes && c == '\\')
		{
			char8 escaped = peek(1);
			if(escaped == '"' || escaped == '<' || escaped == '\\' || escaped == 'n' || escaped == 't')
			{
				text.push_back(escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped);
				advance();
				advance();
				continue;
			}
		}
		text.push_back(c);
		advance();
	}
	return handleText(text);
}

bool TranslationParserOld::handleText(const std::string& text)
{
	if(inLanguageTable)
	{
		if(!hasLanguage)
			return failAt("The language code is not set! Can't read a language name yet!", textStart, textLine);
		if(receiver && acceptLanguages)
			receiver->addLanguage(languageCode.c_str(), decode(text, kCP_System).c_str());
		return true;
	}
	if(inStringTable)
	{
		if(!hasStringKey)
			return failAt("The key is not set!", textStart, textLine);
		if(!hasLanguage)
			return failAt("The language is not set!", textStart, textLine);
		if(!receiver)
		{
			storedCount++;
			return true;
		}
		std::u16string key = decode(stringKey, kCP_System);
		// Texts other than Japanese are read as Windows Latin-1, so that they come out as
		// they were written.
		std::u16string value = decode(text, isJapanese(languageCode) ? kCP_ShiftJIS : kCP_WindowsLatin1);
		int32 result = receiver->addTranslation(key.c_str(), languageCode.c_str(), value.c_str());
		if(result == kTranslationStopReading)
			return fail(nullptr);
		if(result == kTranslationStored)
			storedCount++;
		return true;
	}
	return failAt("The context is not valid for raw text yet!", textStart, textLine);
}

} // namespace Quillmark
