#include "base/CmTokens.h"

namespace Quillmark {

SW_DEFINE_CLASS(CmTokens, CmObject)

namespace {

bool isDelimiter(char16 c, const char16* delimiters)
{
	if(!delimiters)
		return false;
	for(; *delimiters; delimiters++)
		if(*delimiters == c)
			return true;
	return false;
}

} // namespace

CmTokens::CmTokens()
{
	token.resize(0, true);
}

CmTokens::CmTokens(const char16* source) : text(source), lastDelimiter(10)
{
	token.resize(0, true);
}

CmTokens::CmTokens(const CmTokens& other)
: CmObject(other), text(static_cast<const ConstString&>(other.text)), token(static_cast<const ConstString&>(other.token)),
  lastDelimiter(other.lastDelimiter)
{
}

CmTokens& CmTokens::operator=(const CmTokens& other)
{
	if(this == &other)
		return *this;
	text.assign(other.text);
	token.assign(other.token);
	lastDelimiter = other.lastDelimiter;
	position = 0;
	return *this;
}

void CmTokens::reset()
{
	position = 0;
}

const char16* CmTokens::nextToken(const char16* delimiters)
{
	const char16* units = text.text16();
	int32 length = text.length();
	if(position >= length)
	{
		token.resize(0, true);
		lastDelimiter = 0;
		return token.text16();
	}
	while(position < length && isDelimiter(units[position], delimiters))
		position++;
	if(position >= length)
	{
		token.resize(0, true);
		return token.text16();
	}
	int32 end = position;
	while(end < length && !isDelimiter(units[end], delimiters))
		end++;
	lastDelimiter = end < length ? units[end] : 0;
	token.assign(units + position, end - position, false);
	position = end;
	return token.text16();
}

bool CmTokens::isEqual(const CmObject* other) const
{
	if(other && other->isTypeOf(kClassName, true))
		return text.isEqual(&static_cast<const CmTokens*>(other)->text);
	return CmObject::isEqual(other);
}

int32 CmTokens::compare(const CmObject* other) const
{
	if(other && other->isTypeOf(kClassName, true))
		return text.compare(&static_cast<const CmTokens*>(other)->text);
	return CmObject::compare(other);
}

} // namespace Quillmark
