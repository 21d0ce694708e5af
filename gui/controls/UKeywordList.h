#pragma once
// Words a text viewer draws in a colour of their own, compared exactly; a look-up wraps the
// text asked for in a CmTmpString without copying it.

#include "base/CmHashTable.h"
#include "base/CmString.h"
#include "graphics/UColor.h"

namespace Quillmark {

class UKeywordList : public CmObject
{
public:
	SW_OBJECT_CLASS(UKeywordList, CmObject)

	UKeywordList();
	// A null-terminated array of words.
	explicit UKeywordList(const char16** words);
	UKeywordList(const UKeywordList& other);

	void addKeyword(const char16* word);
	void addKeywords(const char16** words);
	bool contains(const char16* text) const;
	const UColor& getColor() const { return color; }
	void setColor(const UColor& value) { color = value; }
	int32 count() const { return keywords.count(); }

	CmObject* clone() const override { return new UKeywordList(*this); }

private:
	UColor color{GTK::kBlueColor};
	CmHashTable keywords;
};

} // namespace Quillmark
