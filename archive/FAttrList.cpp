#include "archive/FAttrList.h"

#include <cstdlib>
#include <cstring>

namespace Quillmark {

FStringList::FStringList(const FStringList& other) : FAttrList(other), texts(other.texts), owning(other.owning)
{
	cursor = 0;
	// The copied pointers still belong to the original: owned ones are duplicated too.
	if(owning)
	{
		for(char16*& text : texts)
			text = duplicate(text);
	}
	else
		makeOwned();
}

FStringList::~FStringList()
{
	if(owning)
	{
		for(char16* text : texts)
			std::free(text);
	}
}

char16* FStringList::duplicate(const char16* text, int32 length)
{
	if(length < 0)
	{
		length = 0;
		if(text)
			while(text[length])
				length++;
	}
	auto* copy = static_cast<char16*>(std::malloc((static_cast<size_t>(length) + 1) * sizeof(char16)));
	if(!copy)
		return nullptr;
	if(length > 0)
		std::memcpy(copy, text, static_cast<size_t>(length) * sizeof(char16));
	copy[length] = 0;
	return copy;
}

bool FStringList::appendText(const char16* text)
{
	if(!text)
		return false;
	if(!owning)
		return texts.add(const_cast<char16*>(text));
	char16* copy = duplicate(text);
	if(!copy)
		return false;
	if(!texts.add(copy))
	{
		std::free(copy);
		return false;
	}
	return true;
}

void FStringList::makeOwned()
{
	if(owning)
		return;
	for(char16*& text : texts)
		text = duplicate(text);
	owning = true;
}

} // namespace Quillmark
