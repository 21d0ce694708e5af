#pragma once
// The tree view: one row view per cell of a tree context, stacked top to bottom, hidden rows
// taking no room. It follows the context's change records, sizes itself to its rows so that an
// enclosing scroll view can scroll it, forwards the row views' mouse events to the context,
// hosts the in-place text edit session and, when the context has a focus handler, moves a focus
// row with the navigation keys.

#include "gui/lists/tree/ITreeContext.h"
#include "gui/view/UView.h"
#include "ui/context/Focusable.h"

namespace Quillmark::TreeView {

class CellView;
class TreeViewTextEditSession;

namespace ViewDetail {

// The view's faces towards the context count references on the view itself; the bridge keeps
// their names apart from the view's own reference counting.
template <class Interface>
class CountedOnView : public Interface
{
public:
	int32 retain() final { return retainView(); }
	int32 release() final { return releaseView(); }

protected:
	virtual int32 retainView() = 0;
	virtual int32 releaseView() = 0;
};

} // namespace ViewDetail

class View : public UView,
             public ViewDetail::CountedOnView<ITreeContextListener>,
             public ViewDetail::CountedOnView<ITreeViewAccessor>,
             public UI::FocusableAdapter
{
public:
	SW_OBJECT_CLASS_NAMED("TreeView::View", UView)

	// A new view (one reference for the caller) over the context, its rows built and laid out.
	static View* create(const Rect& rect, ITreeContext* context);

	View(const Rect& rect, ITreeContext* context);
	// Shares the context but is not its view: the copy has no rows, no session and is not
	// registered with the context.
	View(const View& other);
	~View() override;

	CmObject* clone() const override { return new View(*this); }
	using UView::addRef;
	using UView::release;

	ITreeContext* getContext() const { return context; }
	ITreeContextListener* asListener() { return static_cast<ITreeContextListener*>(this); }
	ITreeViewAccessor* asAccessor() { return static_cast<ITreeViewAccessor*>(this); }
	TreeViewTextEditSession* getSession() const { return session; }
	// The row view of a row; null when the child is missing or no row view.
	CellView* getRowView(uint32 row) const;

	// ---- ITreeContextListener ----
	void onTreeContextChanged(const TreeContextChange& change) override;

	// ---- ITreeViewAccessor ----
	bool beginTextEditSession(const TextEditSession& request) override;
	void endTextEditSession() override;
	Rect getRowRect(uint32 row) override;

	// ---- UView ----
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode& key) override;
	UI::IFocusable* getFocusable() override { return static_cast<UI::FocusableAdapter*>(this); }
	bool removed(UView* parent) override;

	// ---- UI::IFocusable ----
	void focusGained() override;
	void focusLost() override;
	Structures::UInt32List getFocusActions() override;
	tresult handleFocusAction(uint32 action) override;
	tresult handleFocusCommand(uint32 command) override;
	bool wantsNavigationKeys() override { return true; }

	// Moves the focus row; true when the navigation was handled.
	bool navigate(int32 code, bool modifierHeld);
	// Lays the rows out again.
	void layoutRows();

private:
	int32 retainView() override { return int32(UView::addRef()); }
	int32 releaseView() override { return int32(UView::release()); }

	void buildRows();
	void refreshRenderer(uint32 row);
	void scrollToRow(uint32 row);
	bool keyToHandler(const UKeyCode& key, int32 kind, bool& handled);
	void updateFocusable();
	// Ends the running session (if any) from the view's own end function.
	void sessionEnded(TreeViewTextEditSession* ended);

	ITreeContext* context = nullptr; // one reference
	TreeViewTextEditSession* session = nullptr; // one reference
	bool registered = false;
};

} // namespace Quillmark::TreeView
