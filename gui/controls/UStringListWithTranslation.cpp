/*
 * Links two containers by number: a row added with a second text carries that text's position in
 * valueStrings. Rows are sorted into place while valueStrings grows at its end, so a number stays
 * right however the rows move. It loses its meaning when removeAll() empties both.
 */
#include "gui/controls/UStringListWithTranslation.h"

#include "base/CmString.h"
#include "components/Translator.h"

#include <memory>

namespace Quillmark {

UStringListWithTranslation::UStringListWithTranslation(const Rect& rect, uint64 viewStyle, const char16* title)
: UStringList(rect, viewStyle, 0, title)
{
	valueStrings.setOwnership(CmContainer::kOwned);
}

CmObject* UStringListWithTranslation::clone() const
{
	auto* copy = new UStringListWithTranslation(getFrameRect(), getViewStyle(), getTitle());
	copy->copyStateFrom(*this);
	// Copied in the same order, because the ids in the cloned rows are positions in this
	// container.
	std::unique_ptr<CmIterator> iterator(valueStrings.newIterator());
	while(iterator && !iterator->done())
		copy->valueStrings.addLast(iterator->next()->clone());
	return copy;
}

void UStringListWithTranslation::addString(const char16* text, bool translate, const char16* key)
{
	const char16* given = text ? text : u"";
	const char16* shown = given;
	if(translate)
		if(Translator* translator = Translator::instance())
			if(const char16* translated = translator->translate16(given))
				shown = translated;
	rowsEdited();
	// The position its kept text takes, which rows added as plain text do not move.
	const int32 id = valueStrings.count();
	// Adding Beta and then Alpha gives them the ids 0 and 1 but shows Alpha first. Asking for the
	// kept text of row 0 therefore reads position 1.
	strings.addSorted(new CmStringWithId(ConstString(shown), id));
	valueStrings.addLast(new CmString(translate ? given : (key ? key : u"")));
	widenFor(ConstString(shown));
	rowsChanged();
}

const char16* UStringListWithTranslation::getString(int32 index, bool shown) const
{
	auto* row = static_cast<CmString*>(strings.at(index));
	if(!row)
		return nullptr;
	if(shown)
		return row->text16();
	auto* withId = castTo<CmStringWithId>(row);
	if(!withId)
		return row->text16();
	auto* kept = static_cast<CmString*>(valueStrings.at(withId->getId()));
	return kept ? kept->text16() : nullptr;
}

void UStringListWithTranslation::removeAll()
{
	// Emptied before the base class call, whose selection edit can reach a listener: rows added
	// from there already count their ids from 0.
	valueStrings.removeAll();
	UStringList::removeAll();
}

} // namespace Quillmark
