#pragma once
// The interactive cell of one visible column in a table's header: a click sorts, a
// double-click restores the default width, a drag moves the column, Escape cancels the move and
// the context click opens the column setup menu. It draws nothing itself.

#include "base/Rect.h"
#include "gui/app/IEventHandler.h"
#include "gui/views/UViewDrawable.h"

#include <memory>

namespace Quillmark::TableView {

class BasicTableViewDelegate;
class ColumnList;

class ColumnTitleView;

// What the title view hears of the event-handler registry while a move runs: the keys.
class ColumnTitleKeyWatcher : public IEventHandler
{
public:
	explicit ColumnTitleKeyWatcher(ColumnTitleView* owner) : owner(owner) {}

	bool onMouseDown(UWindow*, uint16) override { return false; }
	bool onMouseUp(UWindow*, uint16) override { return false; }
	bool onMouseMoved(UWindow*) override { return false; }
	void onMouseExit(UWindow*) override {}
	bool onMouseWheel(UWindow*, int32, int32, int32, int32) override { return false; }
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode&) override { return false; }
	void onWindowMoved(UWindow*) override {}
	void onWindowSized(UWindow*) override {}
	void onWindowOpen(UWindow*, bool) override {}
	void onApplicationActivate(bool) override {}

private:
	ColumnTitleView* owner;
};

class ColumnTitleView : public UViewDrawable<UView>
{
public:
	SW_OBJECT_CLASS(ColumnTitleView, UView)

	static constexpr int32 kDragDelay = 200;
	static constexpr int32 kDragThreshold = 5;

	explicit ColumnTitleView(const Rect& frame);
	ColumnTitleView(BasicTableViewDelegate* delegate, std::shared_ptr<ColumnList> columns, uint32 index, const Rect& frame);
	~ColumnTitleView() override;

	void bind(BasicTableViewDelegate* delegate, std::shared_ptr<ColumnList> columns, uint32 index);
	void setNoColumnHidingMenu(bool on) { noColumnHidingMenu = on; }
	bool getNoColumnHidingMenu() const { return noColumnHidingMenu; }
	uint32 getIndex() const { return index; }
	bool isMoving() const { return moving; }

	// At a point in this view's coordinates; the menu returns at once and acts on the choice.
	void showColumnSetupMenu(const Point& where);
	// After the column list changed: the setup follows it, the views learn it, and what they
	// adjusted goes back into the list.
	void applyColumnChange();

	int32 mouseDown(UI::MouseEvent& event) override;
	int32 mouseUp(UI::MouseEvent& event) override;
	int32 mouseMoved(UI::MouseEvent& event) override;
	int32 mouseEntered(UI::MouseEvent& event) override;
	int32 mouseExited(UI::MouseEvent& event) override;
	bool onKeyDown(const UKeyCode& key) override;

	// Escape during a move ends it with the order from before; true when it did.
	bool cancelMoveForKey(const UKeyCode& key);

private:
	bool cancelMove();
	void endMoveRegistration();
	// The event in the header's coordinates.
	UI::MouseEvent toHeader(const UI::MouseEvent& event) const;

	BasicTableViewDelegate* delegate = nullptr;
	std::shared_ptr<ColumnList> columnList;
	uint32 index = 0;
	Rect pressRect;
	int32 pressTime = -1;
	int32 dragDelay = kDragDelay;
	int32 dragThreshold = kDragThreshold;
	bool dragStarted = false;
	uint64 moveId = 0;
	bool moving = false;
	bool noColumnHidingMenu = false;
	bool registered = false;
	ColumnTitleKeyWatcher keyWatcher{this};
};

} // namespace Quillmark::TableView
