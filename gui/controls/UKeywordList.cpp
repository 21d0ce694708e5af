#include "gui/controls/UKeywordList.h"

namespace Quillmark {

UKeywordList::UKeywordList() : keywords(20)
{
	keywords.setOwnership(CmContainer::kOwned);
}

UKeywordList::UKeywordList(const char16** words) : UKeywordList()
{
	addKeywords(words);
}

UKeywordList::UKeywordList(const UKeywordList& other) : CmObject(other), color(other.color), keywords(other.keywords)
{
}

void UKeywordList::addKeyword(const char16* word)
{
	if(word)
		keywords.add(new CmString(word));
}

void UKeywordList::addKeywords(const char16** words)
{
	for(; words && *words; words++)
		addKeyword(*words);
}

bool UKeywordList::contains(const char16* text) const
{
	if(!text)
		return false;
	CmTmpString wrapped(text);
	return keywords.find(&wrapped) != nullptr;
}

} // namespace Quillmark
