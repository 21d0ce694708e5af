#pragma once
// A pool of settings groups by name: groups are made on demand, a group stored with another
// version is dropped, a missing group can be fetched lazily from storage, and objects that keep
// their own settings here (auto-savers) are written and read by class name.

#include "base/CmObject.h"
#include "components/FDefaults.h"
#include "components/IDefaultPool.h"

#include <map>
#include <string>
#include <vector>

namespace Quillmark {

class FAttributes;

class FDefaultPool : public CmObject, public IDefaultPool3
{
public:
	SW_OBJECT_CLASS(FDefaultPool, CmObject)

	FDefaultPool();
	FDefaultPool(const FDefaultPool& other);
	FDefaultPool& operator=(const FDefaultPool&) = delete;
	~FDefaultPool() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	// The group of that name and version; a group of another version is dropped (and, with
	// create, replaced by an empty one). The group belongs to the pool: no reference is added.
	FDefaults* getDefaults(const char8* name, int32 version = 0, bool create = true);
	// Version 0; callers that name only the create flag must not have it taken for a version.
	FDefaults* getDefaults(const char8* name, bool create) { return getDefaults(name, 0, create); }
	FDefaults* findDefaults(const char8* name, int32 version = 0) { return getDefaults(name, version, false); }
	// Drops the group; its name is not fetched from storage again until it is made anew.
	void removeDefaults(const char8* name);
	// The lazy loader: a new group with one reference for the caller, or null.
	virtual FDefaults* loadDefaults(const char8* name) { return nullptr; }

	// IDefaultPool3 (version 0; reading creates an empty group when none exists).
	bool setInt(const char8* group, const char8* entry, int32 value) override;
	bool getInt(const char8* group, const char8* entry, int32& value) override;
	bool setFloat(const char8* group, const char8* entry, double value) override;
	bool getFloat(const char8* group, const char8* entry, double& value) override;
	bool setString8(const char8* group, const char8* entry, const char8* text) override;
	const char8* getString8(const char8* group, const char8* entry) override;
	bool setUnknown(const char8* group, const char8* entry, FUnknown* object) override;
	FUnknown* getUnknown(const char8* group, const char8* entry) override;
	bool setString16(const char8* group, const char8* entry, const char16* text) override;
	const char16* getString16(const char8* group, const char8* entry) override;
	bool setText(const char8* group, const char8* entry, const char16* text) override;
	const char16* getText(const char8* group, const char8* entry) override;

	bool setObject(const char8* group, const char8* entry, CmObject* object, int32 version = 0);
	CmObject* getObject(const char8* group, const char8* entry, const char8* className = nullptr, int32 version = 0);
	bool readInt(const char8* group, const char8* entry, int32& value);

	// Auto-savers are not owned and must outlive the pool or its closing.
	void addAutoSaver(CmObject* object);
	int32 countAutoSavers() const { return static_cast<int32>(autoSavers.size()); }
	// Lets every auto-saver read the set stored under its class name, when there is one.
	void applyAttributes(FAttributes& attributes);
	// The "AutoSavers" set read last and not yet applied; no reference is added.
	FAttributes* getPendingAutoSaverAttributes() const { return pendingAutoSavers; }
	void setPendingAutoSaverAttributes(FAttributes* attributes);

	// Releases every group, forgets the auto-savers; every lookup then fails.
	void close();
	bool isClosed() const { return closed; }
	void setLoadingVetoed(bool state) { loadingVetoed = state; }
	bool isLoadingVetoed() const { return loadingVetoed; }

	// Moving settings from one pool or group to another.
	FDefaults* takeGroupFrom(FDefaultPool& source, const char8* name, int32 version = 0);
	CmObject* moveObjectFrom(FDefaultPool& source, const char8* group, const char8* entry,
	                         const char8* className = nullptr, int32 version = 0);

	int32 countGroups() const { return static_cast<int32>(groups.size()); }
	// Calls the function with every group, in name order.
	template <class Function>
	void forEachGroup(Function function) const
	{
		for(const auto& [groupName, group] : groups)
			function(group);
	}
	const std::vector<std::string>& getRemovedNames() const { return removedNames; }

	// "Entries": one set per non-empty group; "AutoSavers": one set per auto-saver.
	bool writeAttributes(FAttributes& attributes) override;
	// Replaces every group; the "AutoSavers" set is kept for applyAttributes.
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override { return new FDefaultPool(*this); }

protected:
	void releaseGroups();
	// The set of every auto-saver whose writeAttributes succeeds, or null when none is
	// registered; a new object for the caller.
	FAttributes* writeAutoSavers();

	std::map<std::string, FDefaults*> groups;
	std::vector<CmObject*> autoSavers;
	std::vector<std::string> removedNames;
	FAttributes* pendingAutoSavers = nullptr;
	bool closed = false;
	bool loadingVetoed = false;
	int32 unused = -1;
};

} // namespace Quillmark
