#include "base/CmRegularExpression.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmString.h"
#include "files/FStream.h"

#include <string>
#include <vector>

namespace Quillmark {

SW_DEFINE_CLASS(CmRegularExpression, CmObject)

namespace {

// Decides the match position by position from the ends of pattern and text, keeping three rows
// of the (pattern, text) table: the same answer as trying the alternatives of "*" and "?" by
// backtracking, but in time proportional to the product of the two lengths and without
// recursion.
bool matchWildcards(const char16* pattern, size_t patternLength, const char16* text, size_t textLength,
                    bool caseSensitive)
{
	std::u16string units(text, textLength);
	if(!caseSensitive)
		for(char16& unit : units)
			unit = ConstString::toLower16(unit);
	// rows[0] is row p, rows[1] row p + 1, rows[2] row p + 2.
	std::vector<uint8> rows[3];
	for(auto& row : rows)
		row.assign(textLength + 1, 0);
	rows[1][textLength] = 1; // the end of the pattern matches only the end of the text
	for(size_t p = patternLength; p-- > 0;)
	{
		std::vector<uint8>& row = rows[0];
		const std::vector<uint8>& next = rows[1];
		const std::vector<uint8>& afterNext = rows[2];
		char16 c = pattern[p];
		if(c == u'*')
		{
			bool last = p + 1 == patternLength;
			for(size_t t = textLength + 1; t-- > 0;)
				row[t] = last || next[t] || (t < textLength && row[t + 1]);
		}
		else if(c == u'?')
		{
			for(size_t t = 0; t <= textLength; t++)
				row[t] = next[t] || (t < textLength && next[t + 1]);
		}
		else
		{
			// A backslash makes the next character literal; one that ends the pattern stands for itself.
			bool escaped = c == u'\\' && p + 1 < patternLength;
			const std::vector<uint8>& following = escaped ? afterNext : next;
			if(escaped)
				c = pattern[p + 1];
			if(!caseSensitive)
				c = ConstString::toLower16(c);
			for(size_t t = 0; t <= textLength; t++)
				row[t] = t < textLength && units[t] == c && following[t + 1];
		}
		// Shift: row p becomes row p + 1 of the next step.
		std::swap(rows[2], rows[1]);
		std::swap(rows[1], rows[0]);
	}
	return rows[1][0] != 0;
}

} // namespace

CmRegularExpression::CmRegularExpression(const char16* text, bool caseSensitive)
: expression(text ? text : u""), caseSensitive(caseSensitive)
{
}

CmRegularExpression::CmRegularExpression(const CmRegularExpression& other)
: CmObject(other), expression(static_cast<const ConstString&>(other.expression)), caseSensitive(other.caseSensitive)
{
	expression.toWideString();
}

bool CmRegularExpression::usesWildcards(const char16* text)
{
	if(!text || !text[0] || !text[1])
		return true;
	if(text[0] == u'*' && text[1] == u'*')
		return false;
	for(size_t i = 1; text[i] && text[i + 1]; i++)
		if(text[i] == u'*' && text[i + 1] == u'*' && text[i - 1] != u'\\')
			return false;
	return true;
}

bool CmRegularExpression::matches(const char16* text) const
{
	const char16* pattern = expression.text16();
	if(!text)
		text = u"";
	if(!usesWildcards(pattern))
		return ConstString(text).compare(ConstString(pattern), caseSensitive ? kCaseSensitive : kCaseInsensitive) == 0;
	return matchWildcards(pattern, strlen16(pattern), text, strlen16(text), caseSensitive);
}

bool CmRegularExpression::write(FArchive& archive)
{
	writeStringToArchive(expression, &archive);
	if(FStream* stream = archive.getStream())
		stream->writeBool(caseSensitive);
	return true;
}

bool CmRegularExpression::read(FArchive& archive)
{
	if(!readStringFromArchive(expression, &archive))
		return false;
	expression.toWideString();
	bool flag = caseSensitive;
	if(FStream* stream = archive.getStream(); stream && stream->readBool(flag))
		caseSensitive = flag;
	return true;
}

} // namespace Quillmark

namespace Quillmark {

bool CmRegularExpression::writeAttributes(FAttributes& attributes)
{
	attributes.setString16("Expression", expression.text16());
	attributes.setInt64("CaseSensitive", caseSensitive ? 1 : 0);
	return true;
}

bool CmRegularExpression::readAttributes(FAttributes& attributes)
{
	setExpression(attributes.getString16("Expression"));
	bool flag = caseSensitive;
	if(attributes.getBool("CaseSensitive", flag))
		caseSensitive = flag;
	return true;
}

} // namespace Quillmark
