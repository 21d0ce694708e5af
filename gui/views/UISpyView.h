#pragma once
// The view inspector's window: the "Mouse View" and "Selected View" panels side by side, the
// mouse panel under them, a free text field, the tree of the inspected window's views and the
// overlay duration. The panels are made and filled in one place (newViewInfo, newMouseInfo,
// showMouseView, showSelectedView), so that each panel type joins the window there.

#include "base/Point.h"
#include "gui/app/UBaseView.h"

namespace Quillmark {

namespace Binding {
class FloatValue;
}
class UViewTreeInformer;
class OverlayHandler;

class UISpyView : public UBaseView
{
public:
	SW_OBJECT_CLASS(UISpyView, UBaseView)

	static constexpr int32 kWindowStyle = 211;
	static constexpr int32 kDurationTag = 100;
	static constexpr int32 kTreeHeight = 200;
	static constexpr int32 kTextFieldHeight = 22;
	static constexpr int32 kDurationWidth = 200;

	UISpyView();
	~UISpyView() override;
	UISpyView(const UISpyView&) = delete;
	UISpyView& operator=(const UISpyView&) = delete;

	UViewTreeInformer* getInformer() const { return informer; }
	Binding::FloatValue* getDurationValue() const { return durationValue; }
	UView* getMouseViewPanel() const { return mouseViewPanel; }
	UView* getSelectedViewPanel() const { return selectedViewPanel; }
	UView* getMouseInfoPanel() const { return mouseInfoPanel; }
	UView* getTextField() const { return textField; }
	UView* getTreeView() const { return treeView; }

	// The view under the pointer, with the pointer on the screen and local to that view.
	void showMouseView(UView* view, const Point& screen, const Point& local);
	const Point& getMouseScreenPosition() const { return mouseScreen; }
	const Point& getMouseLocalPosition() const { return mouseLocal; }
	// The view picked in the tree (null: none).
	void showSelectedView(UView* view);

	// The outline shown now; the previous one goes, and its outline with it.
	void setOverlayHandler(OverlayHandler* handler);
	OverlayHandler* getOverlayHandler() const { return overlayHandler; }
	// The overlay duration in milliseconds (the value is in seconds).
	uint32 getOverlayMilliseconds() const;

	// The duration value (tag 100) writes the setting.
	void update(CmObject* changed, int32 message) override;
	using UBaseView::update;

private:
	UViewTreeInformer* informer = nullptr; // one reference
	Binding::FloatValue* durationValue = nullptr;   // one reference
	OverlayHandler* overlayHandler = nullptr; // one reference
	UView* mouseViewPanel = nullptr;
	UView* selectedViewPanel = nullptr;
	UView* mouseInfoPanel = nullptr;
	UView* textField = nullptr;
	UView* treeView = nullptr;
	Point mouseScreen;
	Point mouseLocal;
};

} // namespace Quillmark
