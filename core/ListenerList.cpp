#include "core/ListenerList.h"

namespace Quillmark::Model {

int32 ListenerListBase::forEach(void* context, Callback callback)
{
	if(depth != 0)
	{
		if(policy != 1)
			return kRefused;
		if(isEmpty())
			return kCompleted;
	}
	else if(entries.empty())
		return kCompleted;

	depth++;
	size_t count = entries.size();
	int32 result = kCompleted;
	for(size_t i = 0; i < count; i++)
	{
		// Read afresh: a listener may have appended entries and moved the array.
		ListenerEntry& entry = entries[i];
		if(entry.removed || !entry.listener)
			continue;
		if(!callback(context, entry.listener))
		{
			result = kStopped;
			break;
		}
	}
	depth--;
	if(depth != 0)
		return result;
	if(deleteWhenIdle == 1)
	{
		delete this;
		return result;
	}
	purgeRemoved();
	return result;
}

bool ListenerListBase::isEmpty() const
{
	if(depth == 0)
		return entries.empty();
	for(const ListenerEntry& entry : entries)
		if(!entry.removed)
			return false;
	return true;
}

bool ListenerListBase::addListener(void* listener)
{
	if(findListener(listener) != end())
		return false;
	onListenerAdded(listener);
	entries.push_back(ListenerEntry{listener, 0});
	return true;
}

bool ListenerListBase::removeListener(void* listener)
{
	ListenerEntry* entry = findListener(listener);
	if(entry == entries.data() + entries.size())
		return false;
	if(depth != 0)
	{
		entry->removed = 1;
		return true;
	}
	onListenerRemoved(listener);
	// The hook may have changed the list: find the entry again.
	for(size_t i = 0; i < entries.size(); i++)
		if(!entries[i].removed && entries[i].listener == listener)
		{
			entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
			break;
		}
	return true;
}

void ListenerListBase::removeAll()
{
	if(depth != 0)
	{
		for(ListenerEntry& entry : entries)
			entry.removed = 1;
		return;
	}
	dropAllEntries();
}

void ListenerListBase::dropAllEntries()
{
	std::vector<ListenerEntry> doomed;
	doomed.swap(entries);
	for(const ListenerEntry& entry : doomed)
		onListenerRemoved(entry.listener);
}

bool ListenerListBase::contains(void* listener) const
{
	return findListener(listener) != end();
}

const ListenerEntry* ListenerListBase::findListener(void* listener) const
{
	for(const ListenerEntry& entry : entries)
		if(!entry.removed && entry.listener == listener)
			return &entry;
	return end();
}

ListenerEntry* ListenerListBase::findListener(void* listener)
{
	for(ListenerEntry& entry : entries)
		if(!entry.removed && entry.listener == listener)
			return &entry;
	return entries.data() + entries.size();
}

bool ListenerListBase::purgeRemoved()
{
	bool any = false;
	for(size_t i = 0; i < entries.size(); i++)
		if(entries[i].removed)
		{
			any = true;
			onListenerRemoved(entries[i].listener);
		}
	if(!any)
		return false;
	std::vector<ListenerEntry> kept;
	kept.reserve(entries.size());
	for(const ListenerEntry& entry : entries)
		if(!entry.removed)
			kept.push_back(entry);
	entries.swap(kept);
	return true;
}

} // namespace Quillmark::Model
