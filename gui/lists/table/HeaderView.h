/*
 * Turns a shared, read-only setup into title views and resize handles that are matched by column
 * index. A new setup enters through setSetup, which either redraws or runs layout; layout gets the
 * titles from the delegate and then lets the resize handler update its handles. The handler knows
 * the header just as an IColumnResizeHandlerOwner and reads the column borders back from the
 * placed titles. Mouse events go the opposite way, from a handle through the handler to the
 * delegate, whose answer decides the cursor and the mouse capture.
 */
#pragma once
// A table's column header: one title view per visible column, laid out from the setup, thin
// separators between the columns, and invisible handles on the column borders that resize the
// columns through the delegate.

#include "core/Geometry.h"
#include "gui/lists/table/IDelegate.h"
#include "gui/views/UViewDrawable.h"
#include "ui/context/ViewListeners.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Quillmark::TableView {

// What a resize handler needs of the view whose column borders it serves.
class IColumnResizeHandlerOwner
{
public:
	virtual ~IColumnResizeHandlerOwner() = default;
	virtual IDelegate* getDelegate() = 0;
	// The reference is good until the owner takes another setup, so it should not be kept across
	// calls that may replace it.
	virtual const Setup& getSetup() = 0;
	virtual void insertHandleView(int32 index, IPtr<UView> view) = 0;
	virtual void setCursor(const char8* name) = 0;
	// All zero out of range.
	virtual Geometry::Rect getColumnRect(uint32 column) = 0;
};

// The handles are plain views without behaviour of their own; this one listener serves them all
// and tells them apart by view id.
class ColumnResizeHandler : public UI::ViewAdapter<UI::IViewListener>,
                            public UI::MouseAdapter<UI::IMouseListener>,
                            public UI::MouseMotionAdapter<UI::IMouseMotionListener>
{
public:
	explicit ColumnResizeHandler(IColumnResizeHandlerOwner* owner);
	// Leaves every handle it still listens to.
	~ColumnResizeHandler() override;
	// Copying is ruled out because the handles hold this object's address as their listener.
	ColumnResizeHandler(const ColumnResizeHandler&) = delete;
	ColumnResizeHandler& operator=(const ColumnResizeHandler&) = delete;

	void update();
	void placeHandle(uint32 index);
	std::optional<std::pair<uint32, UView*>> findHandle(const UView* view) const;
	std::optional<uint32> findHandleById(uint64 viewId) const;
	bool isResizeHandle(const UView* view) const;
	uint32 countHandles() const { return uint32(handles.size()); }
	UView* getHandle(uint32 index) const { return index < handles.size() ? handles[index].get() : nullptr; }
	bool isDragging() const { return dragging; }

	void viewSized(const UI::ViewEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override;
	void mouseEntered(UI::MouseEvent& event) override;
	void mouseExited(UI::MouseEvent& event) override;
	void mouseDown(UI::MouseEvent& event) override;
	void mouseUp(UI::MouseEvent& event) override;
	void mouseMoved(UI::MouseEvent& event) override;
	void mouseDragged(UI::MouseEvent& event) override;

private:
	void listen(UView* view, bool on);
	void forward(UI::MouseEvent& event, uint8 phase);

	IColumnResizeHandlerOwner* owner;
	// Entry k belongs to column k.
	std::vector<IPtr<UView>> handles;
	// Set when the delegate consumes a press and cleared on release.
	bool dragging = false;
};

class HeaderView : public UViewDrawable<UView>, public IColumnResizeHandlerOwner
{
public:
	SW_OBJECT_CLASS(HeaderView, UView)

	explicit HeaderView(IDelegate* delegate);
	~HeaderView() override;

	CmObject* clone() const override { return nullptr; }

	void setSetup(std::shared_ptr<const Setup> setup);
	const std::shared_ptr<const Setup>& getSharedSetup() const { return setup; }
	void layout();
	void placeTitlesInOrder(const std::vector<uint32>& order);
	void setTitleDrawnByHeader(uint32 index, bool drawn);
	void invalidateTitle(uint32 index);
	UView* getTitleView(uint32 index) const { return index < titleViews.size() ? titleViews[index].get() : nullptr; }
	uint32 countTitleViews() const { return uint32(titleViews.size()); }
	ColumnResizeHandler& getResizeHandler() { return resizeHandler; }
	// How often the titles were laid out.
	uint32 getLayoutCount() const { return layoutCount; }

	using UViewDrawable<UView>::draw;
	void draw(const UI::ViewDrawData& data) override;

	IDelegate* getDelegate() override { return delegate.get(); }
	const Setup& getSetup() override { return *setup; }
	void insertHandleView(int32 index, IPtr<UView> view) override;
	void setCursor(const char8* name) override { UView::setCursor(name); }
	Geometry::Rect getColumnRect(uint32 column) override;

private:
	// Not null from construction on. It is shared so that layout can hold on to one setup while a
	// newer one arrives.
	std::shared_ptr<const Setup> setup;
	Core::ReferencePtr<IDelegate> delegate;
	// Destroyed before the UView base class, so it stops listening to the handles while the header
	// still exists as a view.
	ColumnResizeHandler resizeHandler;
	std::vector<IPtr<UView>> titleViews;
	// Set when the titles stand in an order other than the setup's; makes the next new setup run a
	// full layout.
	bool layoutDirty = false;
	bool hadSetup = false;
	uint32 layoutCount = 0;
};

} // namespace Quillmark::TableView
