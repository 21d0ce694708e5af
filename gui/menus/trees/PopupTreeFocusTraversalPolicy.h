#pragma once
// Moves the keyboard focus of a menu tree window from its filter field down into the tree, by
// the traversal direction "down" and by the Down Arrow key in the field.

#include "core/IReference.h"
#include "ui/context/IFocusTraversalPolicy.h"
#include "ui/context/ViewListeners.h"

#include <atomic>

namespace Quillmark {

class UView;

namespace MenuTrees {

class PopupTreeFocusTraversalPolicy : public Core::ReferenceImpl<UI::IFocusTraversalPolicy, std::atomic<int32>>,
                                      public UI::ViewAdapter<UI::IViewListener>,
                                      public UI::KeyAdapter<UI::IKeyListener>
{
public:
	PopupTreeFocusTraversalPolicy(UView* filterView, UView* treeView);
	~PopupTreeFocusTraversalPolicy() override;

	// Down (5) from a view holding the filter field: the tree's client view.
	UView* getNextFocusView(UView* current, int32 direction) override;
	// The first view to take the focus: the filter field.
	UView* getDefaultFocusView() override;

	void keyPressed(UI::KeyEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override;

	UView* getFilterView() const { return filterView; }
	UView* getTreeView() const { return treeView; }

private:
	UView* treeClientView() const;
	void dropFilterView();
	void dropTreeView();

	UView* filterView = nullptr;
	UView* treeView = nullptr;
	uint64 filterId = 0;
	uint64 treeId = 0;
};

} // namespace MenuTrees

} // namespace Quillmark
