#pragma once
// The selection of a tree viewer: the selected entries in the order they were added. Its
// ordinary iterator hands out the data objects behind the entries (as the informer maps them),
// so that code written for object selections sees objects; the entry iterator hands out the
// entries. Entries leave a tree by paths that purge the selection only at the next deferred
// tree change (an undone insert, a reload), so the list holds a reference on each entry.

#include "base/CmLinkedList.h"
#include "gui/edit/GSelection.h"
#include "gui/edit/ISelectionFactory.h"

#include <memory>

namespace Quillmark {

class GTreeEntry;
class GViewer;

class GTreeSelection : public GSelection
{
public:
	SW_OBJECT_CLASS(GTreeSelection, GSelection)
	SW_CLASS_RECORD

	GTreeSelection();
	// The viewer is the observer; null gives none.
	explicit GTreeSelection(GViewer* viewer);
	// The same flags, observer and entries (each held once more).
	GTreeSelection(const GTreeSelection& other);
	~GTreeSelection() override;

	CmObject* clone() const override { return new GTreeSelection(*this); }
	// Null is refused, and while notifying an entry already selected; without notification
	// every add appends.
	bool add(CmObject* object) override;
	// The first link holding exactly that entry.
	bool remove(CmObject* object) override;
	bool remove(CmIterator& iterator) override;
	bool removeFiltered(CmObjectFilter& filter) override;
	// Nothing is announced when there was nothing.
	void removeAll() override;
	// An entry itself or the data object of a selected entry.
	bool containsObject(CmObject* object) const;
	bool contains(CmObject* object) const override { return containsObject(object); }
	bool containsEqual(CmObject* object) const override { return containsObject(object); }
	// Yields the data objects (or the entries that have none).
	CmIterator* newIterator() const override;
	// Yields the entries.
	CmIterator* newEntryIterator() const { return entries.newIterator(); }
	uint32 getSelectionMode() const override { return 1; }
	const CmLinkedList& getEntries() const { return entries; }
	// The observing viewer while it lives.
	GViewer* getViewer() const;

private:
	CmLinkedList entries;
};

class GTreeSelectionIterator : public CmIterator
{
public:
	explicit GTreeSelectionIterator(const GTreeSelection& selection);

	bool done() override { return inner->done(); }
	CmObject* next() override;
	CmObject* previous() override;
	CmObject* current() override;
	void first() override { inner->first(); }
	void last() override { inner->last(); }

private:
	const GTreeSelection& selection;
	std::unique_ptr<CmIterator> inner;
};

// A selection factory over a function that makes the selection.
template <typename Make>
class GenericSelectionFactory : public ISelectionFactory
{
public:
	explicit GenericSelectionFactory(Make make) : make(std::move(make)) {}
	GSelection* createSelection() override { return make(); }

private:
	Make make;
};

template <typename Make>
ISelectionFactory* makeSelectionFactory(Make make)
{
	return new GenericSelectionFactory<Make>(std::move(make));
}

} // namespace Quillmark
