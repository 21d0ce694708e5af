#pragma once
// The general selection: the selected objects in the order they were added, with their
// membership indexed beside the list, so that a band catching thousands of objects checks
// each one in constant time.

#include "base/CmDLinkedList.h"
#include "gui/edit/GSelection.h"

#include <unordered_set>

namespace Quillmark {

class GSelectionList : public GSelection
{
public:
	SW_OBJECT_CLASS(GSelectionList, GSelection)
	SW_CLASS_RECORD

	explicit GSelectionList(ISelectionObserver* observer = nullptr);
	// The same ownership, flags, observer and objects in the same order.
	GSelectionList(const GSelectionList& other);
	// The inner list goes without releasing the objects.
	~GSelectionList() override;

	CmObject* clone() const override { return new GSelectionList(*this); }
	// Null and objects already selected (by address) are refused.
	bool add(CmObject* object) override;
	bool remove(CmObject* object) override;
	bool remove(CmIterator& iterator) override;
	bool removeFiltered(CmObjectFilter& filter) override;
	// Also on an empty selection, one deferred notification follows.
	void removeAll() override;
	// By address.
	bool containsEqual(CmObject* object) const override { return members.count(object) != 0; }
	bool contains(CmObject* object) const override { return members.count(object) != 0; }
	CmIterator* newIterator() const override { return list.newIterator(); }
	uint32 getSelectionMode() const override { return 1; }

private:
	CmDLinkedList list;
	std::unordered_set<const CmObject*> members;
};

} // namespace Quillmark
