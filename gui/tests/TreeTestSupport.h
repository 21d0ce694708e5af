/*
 * Gives tree tests a controllable data source and a recording observer. A tree asks TestInformer
 * for names, children and permissions; the answers come from NamedObject data and from public
 * fields a case can change between calls. RecordingViewer sits at the other end, logging each
 * update and offering a selection. The free functions build entries from paths and flatten walks
 * or sub-entries into strings, so that expectations compare as plain text.
 */
#pragma once
// What the tree tests share: named test objects with children, an informer over them whose
// children, visibility, refusals and out flags each case chooses, and a viewer that records
// what it is told and offers a selection.

#include "base/UpdateHandler.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeInformer.h"
#include "gui/trees/GTreeIterator.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark::TreeTesting {

class NamedObject : public CmObject
{
public:
	SW_OBJECT_CLASS(NamedObject, CmObject)

	explicit NamedObject(std::u16string name = u"", bool folder = false) : name(std::move(name)), folder(folder) {}
	// Only the name counts: two objects with the same name are equal even if their folder flag or
	// children differ.
	bool isEqual(const CmObject* other) const override
	{
		auto* named = dynamic_cast<const NamedObject*>(other);
		return named && named->name == name;
	}
	// The copy starts without children.
	CmObject* clone() const override { return new NamedObject(name, folder); }
	// The returned pointer is borrowed; `children` keeps the reference, so the pointer outlives
	// growth of the vector but not removal from it.
	NamedObject* add(std::u16string childName, bool childFolder = false)
	{
		children.push_back(owned(new NamedObject(std::move(childName), childFolder)));
		return children.back().get();
	}

	std::u16string name;
	bool folder;
	std::vector<IPtr<NamedObject>> children;
};

class TestInformer : public GTreeInformer
{
public:
	TestInformer(GTree* tree, int32 flags = 2) : GTreeInformer(tree, flags) {}

	const char16* getName(CmObject* object) override
	{
		auto* named = dynamic_cast<NamedObject*>(object);
		return named ? named->name.c_str() : nullptr;
	}
	bool hasSubObjects(CmObject* object, GTreeEntry*) override
	{
		auto* named = dynamic_cast<NamedObject*>(object);
		// The folder flag lets an object without children still claim some, so a load can come
		// back empty.
		return named && (named->folder || !named->children.empty());
	}
	bool getSubObjects(CmObject* object, CmLinkedList& list, int32& out) override
	{
		auto* named = dynamic_cast<NamedObject*>(object);
		// Counted before the refusal below, so failed loads show up in the number too.
		loads++;
		if(!named || !answersLoads)
			return false;
		for(IPtr<NamedObject>& child : named->children)
			list.addLast(child.get());
		out = outFlags;
		return true;
	}
	// Entries without data are always visible. Any other data must be a NamedObject, since the
	// cast is unchecked.
	bool isVisible(GTreeEntry* entry) override
	{
		return !(entry && entry->getData() && hidden.count(static_cast<NamedObject*>(entry->getData())->name));
	}
	bool removeObjects(CmLinkedList&, CmObject*) override { return allowsRemoval; }
	bool moveObjects(CmLinkedList&, CmObject*, CmObject*, int32) override { return allowsMoves; }
	bool acceptsObject(CmObject*, CmObject*, bool) override { return accepts; }
	bool canRemoveObject(CmObject* object, bool) override
	{
		auto* named = dynamic_cast<NamedObject*>(object);
		return !(named && refusedRemovals.count(named->name));
	}

	bool answersLoads = true;
	int32 outFlags = 0;
	int32 loads = 0;
	bool allowsRemoval = true;
	bool allowsMoves = true;
	bool accepts = true;
	std::set<std::u16string> hidden;
	std::set<std::u16string> refusedRemovals;
};

// Records the codes it receives with the name of the entry, and offers its selection.
class RecordingViewer : public CmObject, public ITreeViewer
{
public:
	using CmObject::update;
	void update(CmObject* changed, int32 message) override
	{
		auto* entry = dynamic_cast<GTreeEntry*>(changed);
		const bool reloading = entry && entry->hasFlag(GTreeEntry::kReloading);
		// Logged before the callback runs, so updates that the callback triggers follow this one
		// in the log.
		log.push_back({message, reloading});
		if(onUpdate)
			onUpdate(entry, message);
	}
	// Null stands for no selection at all, which differs from an empty list.
	const CmContainer* getSelectedEntries() const override { return hasSelection ? &selection : nullptr; }

	struct Told
	{
		int32 code;
		bool reloading;
		bool operator==(const Told&) const = default;
	};
	std::vector<Told> log;
	std::function<void(GTreeEntry*, int32)> onUpdate;
	CmLinkedList selection;
	bool hasSelection = true;
};

// The names of the entries a walk admits, in walk order, joined by spaces.
inline std::string walkNames(GTree& tree, GTreeIterator walk, bool backwards = false)
{
	std::string text;
	if(backwards)
		walk.last();
	while(!walk.isDone())
	{
		// The iterator was passed by value, so stepping it leaves the caller's own where it was.
		GTreeEntry* entry = backwards ? walk.previous() : walk.next();
		const char16* name = tree.getEntryName(entry);
		if(!text.empty())
			text += ' ';
		// An entry whose name is null shows as "?", keeping its place in the text.
		for(const char16* c = name ? name : u"?"; *c; c++)
			text += char(*c);
	}
	return text;
}

// Keeps one char per UTF-16 unit, so only ASCII survives intact; null gives an empty string.
inline std::string narrow(const char16* text)
{
	std::string out;
	for(const char16* c = text ? text : u""; *c; c++)
		out += char(*c);
	return out;
}

// The names of an entry's direct sub-entries.
inline std::string subNames(GTree& tree, GTreeEntry* entry)
{
	std::string text;
	for(GTreeEntry* sub = entry ? entry->getFirstSubEntry() : nullptr; sub; sub = sub->getNextSibling())
	{
		if(!text.empty())
			text += ' ';
		text += narrow(tree.getEntryName(sub));
	}
	return text;
}

// A tree of named entries without data objects, made from "parent/child" paths in order.
inline GTreeEntry* addPath(GTree& tree, const char16* path)
{
	GTreeEntry* at = tree.getRoot();
	std::u16string rest(path);
	for(;;)
	{
		const size_t cut = rest.find(u'/');
		const std::u16string part = rest.substr(0, cut);
		// Existing entries are reused: "a/b" followed by "a/c" yields one "a" with two
		// sub-entries.
		GTreeEntry* found = at->findSubEntry([&](GTreeEntry* e) { return part == e->getOwnName().text16(); }, false);
		if(!found)
			found = tree.addEntry(at, part.c_str(), nullptr, -1);
		// No slash left means `part` was the last piece. For "a/b" the first pass cuts at 1 and
		// leaves "b", the second returns its entry.
		if(cut == std::u16string::npos)
			return found;
		at = found;
		rest.erase(0, cut + 1);
	}
}

} // namespace Quillmark::TreeTesting
