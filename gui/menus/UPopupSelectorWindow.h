#pragma once
// The popup window of a popup selector: it shows the list, highlights the cell under the mouse,
// scrolls the list while a press is dragged above or below it, and takes Return, Enter, Esc and
// the arrow keys. It closes itself when it loses activation; its close tells the selector's
// callback whether an entry was accepted.

#include "core/IReference.h"
#include "gui/window/UPopupWindow.h"

namespace Quillmark {

class UPopupSelector;

class UPopupSelectorWindow : public UPopupWindow
{
public:
	SW_OBJECT_CLASS(UPopupSelectorWindow, UPopupWindow)

	// The window takes over the caller's reference to the content. It holds the selector until it
	// is destroyed, so that events still reaching a closing window find it.
	UPopupSelectorWindow(UPopupSelector* selector, int32 windowStyle, UView* content, const Rect& rect);
	~UPopupSelectorWindow() override;

	CmObject* clone() const override { return nullptr; }

	bool open() override;
	int32 mouseDown(UI::MouseEvent& event) override;
	int32 mouseUp(UI::MouseEvent& event) override;
	int32 mouseMoved(UI::MouseEvent& event) override;
	int32 mouseEntered(UI::MouseEvent& event) override;
	int32 mouseExited(UI::MouseEvent& event) override;
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode& key) override { return true; }

	bool isAccepted() const { return accepted; }
	int32 getRow() const { return row; }
	int32 getColumn() const { return column; }
	UView* getAutoScrollView() const { return scrollView; }
	UPopupSelector* getSelector() const { return selector.get(); }

	// The delay between two scroll steps while the mouse is that many pixels beyond the list's
	// edge: 105 ms, 15 ms less for every 10 pixels, at least 5 ms.
	static int32 scrollDelay(int64 distance);

private:
	// Runs while the button of a press is held; nested event passes happen meanwhile.
	void trackMouse();
	// The highlighted cell follows the mouse (window coordinates).
	void followMouse(const Geometry::Point& where);
	// The point (window coordinates) in the list's coordinates; false outside the list.
	bool toList(const Geometry::Point& where, Point& local) const;
	void closeWith(bool accept);
	bool isGone() const;

	UView* scrollView = nullptr;
	Core::ReferencePtr<UPopupSelector> selector;
	int32 row = -1;
	int32 column = -1;
	bool accepted = false;
};

} // namespace Quillmark
