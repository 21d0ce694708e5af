/*
 * Keeps a map from name to reference-counted FDefaults groups and routes typed reads and writes to
 * a group that getDefaults finds, loads or makes. The map owns one reference per group; pointers
 * handed out and registered auto-savers carry none. Lookups can change the map, since a version
 * mismatch drops the group even when nothing is to be created. Reading from storage rebuilds the
 * groups but only parks the auto-saver sets, so applyAttributes has to be called afterwards.
 */
#include "components/FDefaultPool.h"

#include "archive/FAttributes.h"

#include <algorithm>

namespace Quillmark {

FDefaultPool::FDefaultPool() = default;

// The copy shares the FDefaults objects instead of cloning them, so a value set through one pool
// shows in the other. Each shared pointer needs a further reference because both destructors
// release it; auto-saver pointers are copied without one.
FDefaultPool::FDefaultPool(const FDefaultPool& other)
: CmObject(other), groups(other.groups), autoSavers(other.autoSavers), removedNames(other.removedNames),
  pendingAutoSavers(other.pendingAutoSavers), closed(other.closed), loadingVetoed(other.loadingVetoed)
{
	for(auto& entry : groups)
		entry.second->addRef();
	if(pendingAutoSavers)
		pendingAutoSavers->addRef();
}

FDefaultPool::~FDefaultPool()
{
	releaseGroups();
	setPendingAutoSaverAttributes(nullptr);
}

tresult FDefaultPool::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IDefaultPool::iid || iid == IDefaultPool2::iid || iid == IDefaultPool3::iid)
	{
		addRef();
		*obj = static_cast<IDefaultPool3*>(this);
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

void FDefaultPool::releaseGroups()
{
	// Emptying the member before the first release keeps code that runs during a release from
	// finding dying groups in the map. clear() follows because a moved-from map has no guaranteed
	// content.
	auto old = std::move(groups);
	groups.clear();
	for(auto& entry : old)
		entry.second->release();
}

FDefaults* FDefaultPool::getDefaults(const char8* name, int32 version, bool create)
{
	if(!name || !*name || closed)
		return nullptr;
	std::string key(name);
	auto found = groups.find(key);
	if(found != groups.end())
	{
		// With version 1 in the map, a request for version 2 releases the group, skips the loader
		// and returns null or a new empty group. Pointers obtained earlier may dangle after such a
		// call.
		if(found->second->getVersion() == version)
			return found->second;
		FDefaults* stale = found->second;
		groups.erase(found);
		stale->release();
	}
	else if(!loadingVetoed && std::find(removedNames.begin(), removedNames.end(), key) == removedNames.end())
	{
		if(FDefaults* loaded = loadDefaults(name))
		{
			// A loaded group comes with one reference, which the map takes over on a version
			// match; otherwise it is given back here and the request counts as not found.
			if(loaded->getVersion() == version)
			{
				groups[key] = loaded;
				return loaded;
			}
			loaded->release();
		}
	}
	if(!create)
		return nullptr;
	FDefaults* made = new FDefaults(name, version);
	auto& slot = groups[key];
	if(slot)
		slot->release();
	slot = made;
	if(auto removed = std::find(removedNames.begin(), removedNames.end(), key); removed != removedNames.end())
		removedNames.erase(removed);
	return made;
}

void FDefaultPool::removeDefaults(const char8* name)
{
	if(!name || !*name)
		return;
	std::string key(name);
	if(auto found = groups.find(key); found != groups.end())
	{
		FDefaults* group = found->second;
		groups.erase(found);
		group->release();
	}
	// Recorded even when no group was in the map, so that the next lookup does not load a stored
	// one.
	removedNames.push_back(key);
}

bool FDefaultPool::setInt(const char8* group, const char8* entry, int32 value)
{
	FDefaults* defaults = getDefaults(group);
	return defaults && defaults->setInt(entry, value);
}

bool FDefaultPool::getInt(const char8* group, const char8* entry, int32& value)
{
	// Asks for version 0 with create set, so reading a group held at version 3 replaces it by an
	// empty one. When the entry is missing, value stays untouched.
	FDefaults* defaults = getDefaults(group);
	return defaults && defaults->getInt(entry, value);
}

bool FDefaultPool::readInt(const char8* group, const char8* entry, int32& value)
{
	return getInt(group, entry, value);
}

bool FDefaultPool::setFloat(const char8* group, const char8* entry, double value)
{
	FDefaults* defaults = getDefaults(group);
	return defaults && defaults->setFloat(entry, value);
}

bool FDefaultPool::getFloat(const char8* group, const char8* entry, double& value)
{
	FDefaults* defaults = getDefaults(group);
	return defaults && defaults->getFloat(entry, value);
}

bool FDefaultPool::setString8(const char8* group, const char8* entry, const char8* text)
{
	FDefaults* defaults = getDefaults(group);
	return defaults && defaults->setString8(entry, text);
}

const char8* FDefaultPool::getString8(const char8* group, const char8* entry)
{
	FDefaults* defaults = getDefaults(group);
	return defaults ? defaults->getString8(entry) : nullptr;
}

bool FDefaultPool::setString16(const char8* group, const char8* entry, const char16* text)
{
	FDefaults* defaults = getDefaults(group);
	return defaults && defaults->setString16(entry, text);
}

const char16* FDefaultPool::getString16(const char8* group, const char8* entry)
{
	FDefaults* defaults = getDefaults(group);
	return defaults ? defaults->getString16(entry) : nullptr;
}

bool FDefaultPool::setText(const char8* group, const char8* entry, const char16* text)
{
	return setString16(group, entry, text);
}

const char16* FDefaultPool::getText(const char8* group, const char8* entry)
{
	return getString16(group, entry);
}

bool FDefaultPool::setUnknown(const char8* group, const char8* entry, FUnknown* object)
{
	FDefaults* defaults = getDefaults(group);
	if(!defaults)
		return false;
	if(CmObject* asObject = CmObject::fromUnknown(object))
		return defaults->setObject(entry, asObject);
	return defaults->setUnknown(entry, object);
}

FUnknown* FDefaultPool::getUnknown(const char8* group, const char8* entry)
{
	FDefaults* defaults = getDefaults(group);
	if(!defaults)
		return nullptr;
	if(CmObject* object = defaults->getObject(entry))
		return static_cast<IDependent*>(object);
	return defaults->getUnknown(entry);
}

bool FDefaultPool::setObject(const char8* group, const char8* entry, CmObject* object, int32 version)
{
	FDefaults* defaults = getDefaults(group, version);
	return defaults && defaults->setObject(entry, object);
}

CmObject* FDefaultPool::getObject(const char8* group, const char8* entry, const char8* className, int32 version)
{
	FDefaults* defaults = getDefaults(group, version);
	return defaults ? defaults->getObject(entry, className) : nullptr;
}

void FDefaultPool::addAutoSaver(CmObject* object)
{
	if(object)
		autoSavers.push_back(object);
}

void FDefaultPool::applyAttributes(FAttributes& attributes)
{
	for(size_t i = 0; i < autoSavers.size(); i++)
	{
		// Savers of one class read the same set, since the class name is the only key.
		// pendingAutoSavers is left for the caller to clear.
		CmObject* saver = autoSavers[i];
		if(FAttributes* own = attributes.getAttributes(saver->isA()))
			saver->readAttributes(*own);
	}
}

void FDefaultPool::setPendingAutoSaverAttributes(FAttributes* attributes)
{
	// Taking the new reference first keeps the object alive when the same set is passed again.
	if(attributes)
		attributes->addRef();
	if(pendingAutoSavers)
		pendingAutoSavers->release();
	pendingAutoSavers = attributes;
}

void FDefaultPool::close()
{
	releaseGroups();
	autoSavers.clear();
	closed = true;
}

FDefaults* FDefaultPool::takeGroupFrom(FDefaultPool& source, const char8* name, int32 version)
{
	if(FDefaults* own = findDefaults(name, version))
		return own;
	FDefaults* theirs = source.findDefaults(name, version);
	if(!theirs)
		return nullptr;
	FDefaults* made = getDefaults(name, version, true);
	if(!made)
		return nullptr;
	// Contents travel through a temporary attribute set. The source group is removed only after
	// they have been read, because removeDefaults releases theirs and bars the source from loading
	// that name again.
	IPtr<FAttributes> copy(new FAttributes, false);
	theirs->writeAttributes(*copy);
	made->readAttributes(*copy);
	made->setVersion(version);
	source.removeDefaults(name);
	return made;
}

CmObject* FDefaultPool::moveObjectFrom(FDefaultPool& source, const char8* group, const char8* entry,
                                       const char8* className, int32 version)
{
	if(findDefaults(group, version))
		return nullptr;
	FDefaults* theirs = source.findDefaults(group, version);
	if(!theirs)
		return nullptr;
	FDefaults* made = getDefaults(group, version, true);
	return made ? made->moveObjectFrom(*theirs, entry, className) : nullptr;
}

FAttributes* FDefaultPool::writeAutoSavers()
{
	if(autoSavers.empty())
		return nullptr;
	FAttributes* savers = new FAttributes;
	for(size_t i = 0; i < autoSavers.size(); i++)
	{
		CmObject* saver = autoSavers[i];
		// The local pointer drops its reference at the end of each pass, so the set is stored as
		// shared; writeAttributes hands over the finished result as adopted instead.
		IPtr<FAttributes> own(new FAttributes, false);
		if(saver->writeAttributes(*own))
			savers->setObject(saver->isA(), own, FAttributes::kShared);
	}
	return savers;
}

bool FDefaultPool::writeAttributes(FAttributes& attributes)
{
	for(const auto& [name, group] : groups)
		if(!group->isEmpty())
			attributes.saveObjectShared("Entries", group, false);
	if(FAttributes* savers = writeAutoSavers())
		attributes.setObject("AutoSavers", savers, FAttributes::kAdopted);
	return true;
}

bool FDefaultPool::readAttributes(FAttributes& attributes)
{
	releaseGroups();
	for(;;)
	{
		// Each pass fills a fresh group until loading fails. Its name becomes the key, so of two
		// sets with one name the later wins. The map takes a second reference since the IPtr drops
		// the first.
		IPtr<FDefaults> group(new FDefaults, false);
		if(!attributes.loadObjectFromSubList("Entries", group))
			break;
		std::string key = group->getName();
		auto& slot = groups[key];
		if(slot)
			slot->release();
		slot = group;
		slot->addRef();
	}
	setPendingAutoSaverAttributes(attributes.getAttributes("AutoSavers"));
	return true;
}

} // namespace Quillmark
