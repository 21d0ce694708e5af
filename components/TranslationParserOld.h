#pragma once
// The reader of the older translation format: a small tag language of its own, read by hand.

#include "base/String.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmark {

class ITranslationReceiver;

class TranslationParserOld
{
public:
	// Bytes of one name, attribute value, text piece, comment or processing instruction.
	static constexpr int32 kScratchSize = 32000;
	// The format needs four levels; anything much deeper is not a translation file.
	static constexpr int32 kMaximumDepth = 32;
	static constexpr int32 kMaximumAttributes = 8;

	TranslationParserOld(ITranslationReceiver* receiver, const char8* data, int32 size, bool acceptLanguages);
	TranslationParserOld(const TranslationParserOld&) = delete;
	TranslationParserOld& operator=(const TranslationParserOld&) = delete;

	bool parse();

	// Filled after a failed parse: the message, the text before the error, the marker and the
	// text after it.
	const String& getErrorText() const { return errorText; }
	int32 getErrorLine() const { return errorLine; }
	int32 getStoredCount() const { return storedCount; }
	int32 getStringCount() const { return stringCount; }

private:
	struct Attribute
	{
		std::string name;
		std::string value;
	};

	bool readLevel(const std::string* element, int32 depth);
	bool readComment();
	bool readProcessingInstruction();
	bool readEndTag(const std::string* element);
	bool readTag(const std::string* element, int32 depth);
	bool readName(std::string& name);
	bool readAttributes(std::vector<Attribute>& attributes, bool& isEmpty);
	bool readText();
	bool handleText(const std::string& text);

	bool atEnd() const { return position >= end || *position == 0; }
	char8 peek(int32 offset = 0) const
	{
		return position + offset < end ? *(position + offset) : 0;
	}
	void advance();
	void skipSpace();
	bool fail(const char8* message);
	bool failAt(const char8* message, const char8* at, int32 line);
	void buildErrorText(const char8* at);

	ITranslationReceiver* receiver;
	const char8* begin;
	const char8* end;
	const char8* position;
	const char8* errorMessage = nullptr;
	bool failed = false;
	int32 lineCount = 0;
	char8 lastBreak = 0;
	int32 stringCount = 0;
	int32 storedCount = 0;
	std::string stringKey;
	bool hasStringKey = false;
	std::string languageCode;
	bool hasLanguage = false;
	bool inLanguageTable = false;
	bool inStringTable = false;
	bool rawText = false;
	bool acceptLanguages;
	const char8* textStart = nullptr;
	int32 textLine = 0;
	String errorText;
	int32 errorLine = -1;
};

} // namespace Quillmark
