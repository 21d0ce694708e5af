#include "gui/skin/SkinKeywords.h"

#include "graphics/gtk/Color.h"
#include "gui/view/UScheme.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Quillmark {

namespace {

bool isSkinWordChar(char8 c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool isSkinBlank(char8 c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool containsWholeWord(const char8* text, const char8* word)
{
	size_t length = std::strlen(word);
	if(length == 0)
		return false;
	for(const char8* found = std::strstr(text, word); found; found = std::strstr(found + 1, word))
	{
		bool before = found > text && isSkinWordChar(found[-1]);
		bool after = isSkinWordChar(found[length]);
		if(!before && !after)
			return true;
	}
	return false;
}

const SkinKeyword justificationTable[] = {{"left", 0x1},      {"right", 0x2},     {"top", 0x10}, {"bottom", 0x20},
                                          {"wordwrap", 0x40}, {"pathwrap", 0x80}, {nullptr, 0}};

// One piece of a comma list, without the blanks around it.
bool nextListPiece(const char8*& cursor, std::string& piece)
{
	if(!cursor || !*cursor)
		return false;
	const char8* end = std::strchr(cursor, ',');
	size_t length = end ? static_cast<size_t>(end - cursor) : std::strlen(cursor);
	piece.assign(cursor, length);
	cursor = end ? end + 1 : cursor + length;
	while(!piece.empty() && isSkinBlank(piece.back()))
		piece.pop_back();
	size_t start = 0;
	while(start < piece.size() && isSkinBlank(piece[start]))
		start++;
	piece.erase(0, start);
	return true;
}

} // namespace

bool parseKeywordFlags(const char8* text, const SkinKeyword* table, int32& flags)
{
	flags = 0;
	if(!text || !*text || !table)
		return false;
	for(const SkinKeyword* entry = table; entry->keyword; entry++)
		if(containsWholeWord(text, entry->keyword))
			flags |= entry->value;
	return true;
}

bool parseKeywordValue(const char8* text, const SkinKeyword* table, int32& value)
{
	if(!text || !table)
		return false;
	while(isSkinBlank(*text))
		text++;
	size_t length = std::strlen(text);
	while(length > 0 && isSkinBlank(text[length - 1]))
		length--;
	for(const SkinKeyword* entry = table; entry->keyword; entry++)
		if(std::strlen(entry->keyword) == length && std::strncmp(entry->keyword, text, length) == 0)
		{
			value = entry->value;
			return true;
		}
	return false;
}

void formatKeywordFlags(int32 flags, const SkinKeyword* table, std::string& out)
{
	out.clear();
	if(!table)
		return;
	int32 left = flags;
	for(const SkinKeyword* entry = table; entry->keyword; entry++)
	{
		if(entry->value == 0 || (left & entry->value) != entry->value)
			continue;
		if(!out.empty())
			out += '|';
		out += entry->keyword;
		left &= ~entry->value;
	}
}

bool formatKeywordValue(int32 value, const SkinKeyword* table, std::string& out)
{
	if(!table)
		return false;
	for(const SkinKeyword* entry = table; entry->keyword; entry++)
		if(entry->value == value)
		{
			out = entry->keyword;
			return true;
		}
	return false;
}

const SkinKeyword* justificationKeywords()
{
	return justificationTable;
}

int32 parseJustification(const char8* text, int32 defaultValue)
{
	if(!text)
		return defaultValue;
	if(std::strcmp(text, "center") == 0)
		return 0;
	int32 flags = 0;
	parseKeywordFlags(text, justificationTable, flags);
	return flags != 0 ? flags : defaultValue;
}

void formatJustification(int32 justification, std::string& out)
{
	formatKeywordFlags(justification, justificationTable, out);
	if(out.empty())
		out = "center";
}

int32 parseCommaSeparatedDoubles(const char8* text, double* values, int32 maxCount)
{
	int32 count = 0;
	std::string piece;
	const char8* cursor = text;
	while(count < maxCount && nextListPiece(cursor, piece))
	{
		if(piece == "*")
		{
			values[count++] = kSkinUnboundedDouble;
			continue;
		}
		char8* end = nullptr;
		errno = 0;
		double value = std::strtod(piece.c_str(), &end);
		if(piece.empty() || *end != 0 || errno == ERANGE)
			break;
		values[count++] = value;
	}
	return count;
}

int32 parseCommaSeparatedInts(const char8* text, int32* values, int32 maxCount)
{
	int32 count = 0;
	std::string piece;
	const char8* cursor = text;
	while(count < maxCount && nextListPiece(cursor, piece))
	{
		if(piece == "*")
		{
			values[count++] = kSkinUnboundedInt;
			continue;
		}
		int32 value = 0;
		if(!parseSkinInt(piece.c_str(), value))
			break;
		values[count++] = value;
	}
	return count;
}

bool parseSkinInt(const char8* text, int32& value)
{
	if(!text)
		return false;
	while(isSkinBlank(*text))
		text++;
	if(!*text)
		return false;
	char8* end = nullptr;
	errno = 0;
	long long number = std::strtoll(text, &end, 10);
	if(end == text || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
		return false;
	while(isSkinBlank(*end))
		end++;
	if(*end != 0)
		return false;
	value = static_cast<int32>(number);
	return true;
}

bool parseSkinBool(const char8* text)
{
	return text && (std::strcmp(text, "1") == 0 || std::strcmp(text, "yes") == 0 || std::strcmp(text, "true") == 0);
}

bool parseSkinColor(const char8* text, GTK::Color& color)
{
	if(!text || !*text)
		return false;
	if(GTK::Color::fromString(text, color))
		return true;
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	int32 index = UScheme::findColorIndex(text);
	if(index >= 0)
	{
		color = scheme->getColor(index).getColor();
		return true;
	}
	return scheme->findNamedColor(text, color);
}

} // namespace Quillmark
