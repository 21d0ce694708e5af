#pragma once
// Named sets of edit actions, each with the modifier keys that trigger it (UKeyCode modifier
// bits), and the process-wide pool that keeps them so that users can reassign the keys on the
// "Modifiers" preference page.

#include "base/CmObject.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

class GEditModifiers : public CmObject
{
public:
	SW_OBJECT_CLASS(GEditModifiers, CmObject)
	SW_CLASS_RECORD

	GEditModifiers() = default;
	explicit GEditModifiers(const char8* name);
	GEditModifiers(const GEditModifiers& other) = default;
	CmObject* clone() const override { return new GEditModifiers(*this); }

	const std::string& getName() const { return name; }
	// Adds the action when it is new.
	void setModifiers(const char8* action, int32 modifiers);
	// 0 when the set has no such action.
	int32 getModifiers(const char8* action) const;

	// Entries are indexed in the order of their action names; out of range answers null and 0.
	int32 countActions() const { return int32(entries.size()); }
	const char8* getActionName(int32 index) const;
	int32 getModifiersAt(int32 index) const;
	bool setModifiersAt(int32 index, int32 modifiers);
	// Two actions with the same non-zero mask; several without modifiers are no conflict.
	bool hasConflicts() const;

	// One text per action: "none", or the modifier names joined by "+". A stored state that
	// would give two actions the same keys is rejected whole; unknown names are ignored.
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;

private:
	using Entry = std::pair<std::string, int32>;

	std::string name;
	std::vector<Entry> entries; // sorted by action name

	bool isValidIndex(int32 index) const { return index >= 0 && index < countActions(); }
};

class GEditModifierPool : public CmObject
{
public:
	SW_OBJECT_CLASS(GEditModifierPool, CmObject)
	SW_CLASS_RECORD

	GEditModifierPool() = default;
	// The same sets, each with a reference of its own.
	GEditModifierPool(const GEditModifierPool& other) = default;
	CmObject* clone() const override { return new GEditModifierPool(*this); }

	// The pool, installed on first use; null once the process has released its services at exit
	// and while a ScopedUninstall lives.
	static GEditModifierPool* instance();

	// Takes the pool away for its lifetime, so that every client sees none.
	class ScopedUninstall
	{
	public:
		ScopedUninstall();
		~ScopedUninstall();
		ScopedUninstall(const ScopedUninstall&) = delete;
		ScopedUninstall& operator=(const ScopedUninstall&) = delete;

	private:
		GEditModifierPool* saved;
	};

	// Same length and bytes; null when missing. The pool keeps the set alive.
	GEditModifiers* find(const char8* name) const;
	int32 count() const { return int32(sets.size()); }
	// Null out of range.
	GEditModifiers* at(int32 index) const;
	// Appends the set and takes over the caller's reference; a set already held changes nothing.
	// The first set registers the "Modifiers" preference page.
	void add(GEditModifiers* set);

	// One sub-tree per set under its name.
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;

private:
	static std::atomic<GEditModifierPool*> pointer;
	static std::atomic<bool> uninstalled;

	std::vector<IPtr<GEditModifiers>> sets;
};

} // namespace Quillmark
