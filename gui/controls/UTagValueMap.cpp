#include "gui/controls/UTagValueMap.h"

namespace Quillmark {

void UTagValueMap::letGo(Binding::Value* value)
{
	if(owner && value->getListener() == owner)
		value->setListener(nullptr, value->getTag(), false);
	value->release();
}

void UTagValueMap::set(int32 tag, Binding::Value* value)
{
	if(!value)
		return;
	value->setListener(owner, tag, false);
	Binding::Value*& slot = values[tag];
	Binding::Value* previous = slot;
	slot = value;
	// The same value mapped again brings a reference of its own: only that extra one goes.
	if(previous == value)
		value->release();
	else if(previous)
		letGo(previous);
}

Binding::Value* UTagValueMap::find(int32 tag) const
{
	auto found = values.find(tag);
	return found == values.end() ? nullptr : found->second;
}

void UTagValueMap::clear()
{
	std::map<int32, Binding::Value*> released;
	released.swap(values);
	for(auto& [tag, value] : released)
		letGo(value);
}

} // namespace Quillmark
