#pragma once
// A string list that shows texts (translated where asked) sorted by what it shows, and keeps
// for every row a second text, the untranslated one or a key, that the program reads back.

#include "gui/controls/UStringList.h"

namespace Quillmark {

class UStringListWithTranslation : public UStringList
{
public:
	SW_OBJECT_CLASS(UStringListWithTranslation, UStringList)

	UStringListWithTranslation(const Rect& rect, uint64 viewStyle, const char16* title);

	CmObject* clone() const override;

	using UStringList::addString;
	// With translate set the row shows the translation and keeps the text; otherwise it shows
	// the text and keeps the key.
	void addString(const char16* text, bool translate, const char16* key);
	// The shown text, or the kept one; null for a missing row. A row added as plain text keeps
	// that text.
	const char16* getString(int32 index, bool shown) const;
	using UStringList::getString;
	void removeAll() override;

private:
	CmLinkedList valueStrings;
};

} // namespace Quillmark
