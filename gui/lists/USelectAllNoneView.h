#pragma once
// An empty view of the size of a list that adds "Select All" and "Select None" to a context
// menu and acts on the list's selection, or on an outside bit set when one is given.

#include "gui/view/UView.h"
#include "gui/window/GuardedPtr.h"

namespace Quillmark {

class BitSet;
class UMatrixView;

class USelectAllNoneView : public UView
{
public:
	SW_OBJECT_CLASS(USelectAllNoneView, UView)

	// Neither the list nor the bit set is held; a list that goes leaves the view inert.
	USelectAllNoneView(UMatrixView* list, BitSet* bits);
	USelectAllNoneView(const USelectAllNoneView& other);

	CmObject* clone() const override { return new USelectAllNoneView(*this); }
	// "ContextMenu" adds the two items (2; -1 without menu, point or list); "MenuSelect" with
	// "Tag" 0 selects all, 1 none (1).
	int32 notify(FMessage* message) override;

	UMatrixView* getList() const { return list.get(); }

	static constexpr int32 kSelectAllTag = 0;
	static constexpr int32 kSelectNoneTag = 1;

private:
	GuardedPtr<UMatrixView> list;
	BitSet* bits = nullptr;
};

} // namespace Quillmark
