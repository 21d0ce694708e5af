#pragma once
// The Edit History's branch tree: every shown action is a numbered box, the actions of a branch
// follow each other in one row, and each further branch opens a row below, joined by a connector
// to the action it branches from. A click selects a row's branch, a double click or the activate
// request makes it the active one, and the previous and next requests move the selection.

#include "gui/undo/UndoInterfaces.h"
#include "gui/view/UView.h"
#include "ui/context/Focusable.h"

#include <vector>

namespace Quillmark {

class GAction;
class GUndoRedoController;

class GActionBranchView : public UView, public UI::FocusableAdapter
{
public:
	SW_OBJECT_CLASS(GActionBranchView, UView)

	static constexpr double kColumnWidth = 38;
	static constexpr double kRowHeight = 35;
	static constexpr double kCellHeight = 25;
	// A row without a branch.
	static constexpr int32 kNoBranch = -11;
	// The focus requests it serves.
	static constexpr uint32 kActivateRequest = 3;
	static constexpr uint32 kPreviousRequest = 9;
	static constexpr uint32 kNextRequest = 10;

	// One shown action; the nodes live in one array, so that neither building nor releasing a
	// deep history recurses.
	struct Node
	{
		IPtr<GAction> action; // null for the root
		int32 row = 0;
		int32 depth = -1;
		bool skipped = false; // filtered actions lie directly before this one
		// Children in order as a chain of indexes (-1 ends it): no allocation per node.
		int32 firstChild = -1;
		int32 lastChild = -1;
		int32 nextSibling = -1;
	};

	explicit GActionBranchView(GUndoRedoController* controller);
	~GActionBranchView() override;
	CmObject* clone() const override { return nullptr; }

	using UView::update;
	void update(CmObject* changed, int32 message) override;
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	UI::IFocusable* getFocusable() override { return static_cast<UI::FocusableAdapter*>(this); }
	bool onSized(const Rect& oldClient) override;
	bool attached(UView* parent) override;

	Structures::UInt32List getFocusActions() override;
	tresult handleFocusAction(uint32 action) override { return navigate(action) == 0 ? ResultOk : ResultFalse; }
	void focusGained() override;
	void focusLost() override { invalid(); }
	// 0 when served, 2 when not.
	int32 navigate(uint32 request);

	void rebuild(bool full);
	UndoRedo::IUndoManager* getUndoManager() const;
	UndoRedo::IUndoBranchManager* getBranchManager() const;
	const std::vector<int32>& getRowBranches() const { return rowBranches; }
	const std::vector<Node>& getNodes() const { return nodes; }
	// The first row showing the branch, -1 when none.
	int32 rowOf(int32 branch) const;

private:
	GUndoRedoController* controller = nullptr; // held; this depends on it
	std::vector<Node> nodes; // [0] is the root once built
	std::vector<int32> rowBranches;
	struct LayoutFrame
	{
		int32 parent;
		UndoRedo::IActionNode* node;
		int32 depth;
		int32 next;
	};
	std::vector<LayoutFrame> layoutStack;

	int32 layout(GAction* target);
	void scrollToNode(int32 index);
	// At least the parent's client size.
	void fitFrame(int64 width, int64 height);
};

} // namespace Quillmark
