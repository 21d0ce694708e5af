#pragma once
// A tabbed container: it keeps a list of panes, shows one of them (the active pane) as its only
// child and draws a strip of tabs labelled with the panes' names along its top or bottom edge.
// A click on a tab, the Left and Right navigation keys or a bound integer value choose the pane.

#include "gui/view/UView.h"
#include "ui/context/Focusable.h"

#include <vector>

namespace Quillmark {

namespace Binding {
class Value;
}

class UMultiPane : public UView, public UI::FocusableAdapter
{
public:
	SW_OBJECT_CLASS(UMultiPane, UView)

	enum Style : int32
	{
		kTabsTop = 0x1,
		// Without kTabsTop: the client area ends above the strip at the bottom.
		kTabsBottom = 0x2,
		kHideTabs = 0x4,
		kHideFrame = 0x8,
		kPlainSizeToFit = 0x10,
		// The bound value chooses the pane at attach; the first pane added is not shown.
		kRespectValue = 0x20
	};
	// The navigation codes of Left and Right, which step through the panes.
	static constexpr int32 kNavigatePrevious = 7;
	static constexpr int32 kNavigateNext = 8;

	UMultiPane(const Rect& frame, int32 style);
	// The copy keeps the settings and starts without panes: the panes are views of the original.
	UMultiPane(const UMultiPane& other);
	~UMultiPane() override;

	CmObject* clone() const override { return new UMultiPane(*this); }

	virtual void setActivePane(int32 index);
	int32 getActivePane() const { return activeIndex; }
	int32 getPaneCount() const { return int32(panes.size()); }
	UView* getPane(int32 index) const;
	void setFixedTabWidth(int32 pixels);
	int32 getTabWidth() const { return tabWidth; }
	// Binds the active index to the value (held); null unbinds.
	void setValue(Binding::Value* value);
	Binding::Value* getValue() const { return value.get(); }
	// A tab rectangle in the view's frame coordinates.
	Rect getTabRect(int32 index) const;

	using UView::update;
	void update(CmObject* changed, int32 message) override;
	void drawBackground(const Rect& updateRect) override;
	GTK::Color getBackgroundColor() const override;
	int32 mouseDownOutside(UI::MouseEvent& event) override;
	UI::IFocusable* getFocusable() override { return this; }
	using UView::addView;
	// Lists the pane (it becomes a child only while it is active).
	bool addView(UView* pane) override;
	bool removeView(UView* pane) override;
	bool onSized(const Rect& oldClient) override;
	void sizeToFit(int32 extraRight, int32 extraBottom) override;
	void updateClientRect() override;
	bool attached(UView* parent) override;

	// Left and Right (the built-in navigation keys) step through the panes; other keys go on.
	bool onKeyDown(const UKeyCode& key) override;
	// Navigation codes 7 (previous) and 8 (next): 0 when the pane changed, 1 when not handled.
	int32 navigate(int32 code);
	// The focusable face: the navigation codes step through the panes.
	bool wantsNavigationKeys() override { return true; }
	tresult handleFocusCommand(uint32 command) override;

private:
	std::vector<IPtr<UView>> panes;
	int32 style;
	int32 tabWidth = 0;
	int32 fixedTabWidth = 0;
	int32 stripLeft = 0;
	int32 stripTop = 0;
	int32 stripWidth = 0;
	int32 stripBottom = 0;
	int32 activeIndex = -1;
	IPtr<Binding::Value> value;

	void layoutTabs();
	int32 metric(int32 index) const;
	void raiseValueMaximum();
	void sendActivePane(UView* pane, bool onAttach);
};

} // namespace Quillmark
