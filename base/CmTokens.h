#pragma once
// Cuts a UTF-16 text into tokens separated by any of a set of delimiter characters.

#include "base/CmString.h"

namespace Quillmark {

class CmTokens : public CmObject
{
public:
	SW_OBJECT_CLASS(CmTokens, CmObject)
	SW_CLASS_RECORD

	CmTokens();
	explicit CmTokens(const char16* text);
	// Copies text, token and last delimiter; the copy starts again at the beginning.
	CmTokens(const CmTokens& other);
	CmTokens& operator=(const CmTokens& other);
	~CmTokens() override = default;

	void reset();
	// The next token, valid until the next call; empty when there is none.
	const char16* nextToken(const char16* delimiters);
	// The delimiter that ended the last token; 0 once the end was reached.
	char16 getLastDelimiter() const { return lastDelimiter; }
	int32 getPosition() const { return position; }
	const CmString& getText() const { return text; }

	bool isEqual(const CmObject* other) const override;
	int32 compare(const CmObject* other) const override;
	uint32 hash(uint32 tableSize) const override { return text.hash(tableSize); }
	CmObject* clone() const override { return new CmTokens(*this); }

private:
	CmString text;
	// The cursor: the index of the current character of the text.
	int32 position = 0;
	CmString token;
	char16 lastDelimiter = 0;
};

} // namespace Quillmark
