#include "gui/undo/GEditModifiers.h"

#include "archive/FAttributes.h"
#include "base/String.h"
#include "gui/menus/UKeyCode.h"
#include "gui/undo/EditModifiersPreference.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

SW_DEFINE_CLASS(GEditModifiers, CmObject)
SW_DEFINE_CLASS(GEditModifierPool, CmObject)

GEditModifiers::GEditModifiers(const char8* setName) : name(setName ? setName : "")
{
}

void GEditModifiers::setModifiers(const char8* action, int32 modifiers)
{
	const std::string key = action ? action : "";
	auto place = std::lower_bound(entries.begin(), entries.end(), key,
	                              [](const Entry& entry, const std::string& wanted) { return entry.first < wanted; });
	if(place != entries.end() && place->first == key)
		place->second = modifiers;
	else
		entries.insert(place, Entry(key, modifiers));
}

int32 GEditModifiers::getModifiers(const char8* action) const
{
	const std::string key = action ? action : "";
	auto place = std::lower_bound(entries.begin(), entries.end(), key,
	                              [](const Entry& entry, const std::string& wanted) { return entry.first < wanted; });
	return place != entries.end() && place->first == key ? place->second : 0;
}

const char8* GEditModifiers::getActionName(int32 index) const
{
	return isValidIndex(index) ? entries[index].first.c_str() : nullptr;
}

int32 GEditModifiers::getModifiersAt(int32 index) const
{
	return isValidIndex(index) ? entries[index].second : 0;
}

bool GEditModifiers::setModifiersAt(int32 index, int32 modifiers)
{
	if(!isValidIndex(index))
		return false;
	entries[index].second = modifiers;
	return true;
}

bool GEditModifiers::hasConflicts() const
{
	for(size_t first = 0; first < entries.size(); first++)
		for(size_t second = first + 1; second < entries.size(); second++)
			if(entries[first].second != 0 && entries[first].second == entries[second].second)
				return true;
	return false;
}

bool GEditModifiers::writeAttributes(FAttributes& attributes)
{
	for(const Entry& entry : entries)
	{
		// Stored texts keep the fixed modifier names so that files move between systems.
		String text = entry.second == 0 ? String("none") : UKeyCode::makeModifierString(uint32(entry.second));
		text.toWideString();
		attributes.setString16(entry.first.c_str(), text.text16());
	}
	return true;
}

bool GEditModifiers::readAttributes(FAttributes& attributes)
{
	const std::vector<Entry> before = entries;
	for(Entry& entry : entries)
	{
		String text;
		if(attributes.getString(entry.first.c_str(), text))
			entry.second = int32(UKeyCode::parseModifiers(text));
	}
	if(hasConflicts())
		entries = before;
	return true;
}

std::atomic<GEditModifierPool*> GEditModifierPool::pointer{nullptr};
std::atomic<bool> GEditModifierPool::uninstalled{false};

GEditModifierPool* GEditModifierPool::instance()
{
	if(uninstalled.load(std::memory_order_acquire))
		return nullptr;
	return Singleton::instance(pointer, true);
}

GEditModifierPool::ScopedUninstall::ScopedUninstall() : saved(pointer.exchange(nullptr))
{
	uninstalled = true;
}

GEditModifierPool::ScopedUninstall::~ScopedUninstall()
{
	uninstalled = false;
	if(GEditModifierPool* made = pointer.exchange(saved))
		made->release();
}

GEditModifiers* GEditModifierPool::find(const char8* name) const
{
	if(!name)
		return nullptr;
	const size_t length = std::strlen(name);
	for(const auto& set : sets)
		if(set->getName().size() == length && std::memcmp(set->getName().data(), name, length) == 0)
			return set;
	return nullptr;
}

GEditModifiers* GEditModifierPool::at(int32 index) const
{
	return index >= 0 && index < count() ? sets[size_t(index)].get() : nullptr;
}

void GEditModifierPool::add(GEditModifiers* set)
{
	if(!set)
		return;
	IPtr<GEditModifiers> taken = owned(set);
	if(std::any_of(sets.begin(), sets.end(), [set](const auto& held) { return held == set; }))
		return;
	if(sets.empty())
		EditModifiersPreference::registerPage();
	sets.push_back(std::move(taken));
}

bool GEditModifierPool::writeAttributes(FAttributes& attributes)
{
	for(const auto& set : sets)
		attributes.saveObject(set->getName().c_str(), set);
	return true;
}

bool GEditModifierPool::readAttributes(FAttributes& attributes)
{
	for(const auto& set : sets)
		attributes.loadObject(set->getName().c_str(), set);
	return true;
}

} // namespace Quillmark
