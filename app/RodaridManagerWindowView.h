#pragma once
// The root view of Shelfwright's main window: closing the window quits the program (which the
// application may still refuse, when the user declines the quit question), and the library list
// scrolls by the arrow, page, Home and End keys that the focused control does not use.

#include "gui/app/UBaseView.h"

#include <memory>

namespace Quillmark {

class UKeyCode;

namespace WQD {

class ProductInfoListController;

class RodaridManagerWindowView : public UBaseView
{
public:
	SW_OBJECT_CLASS(RodaridManagerWindowView, UBaseView)

	// The main window's frame and its window style.
	static constexpr Rect kMainWindowRect{0, 0, 1000, 700};
	static constexpr int32 kMainWindowStyle = 253;

	explicit RodaridManagerWindowView(const Rect& rect = kMainWindowRect, int32 windowStyle = kMainWindowStyle);
	~RodaridManagerWindowView() override;

	void closeWindow() override;

	// Up and Down scroll the list by a line, Page Up and Page Down by a page, Home and End to
	// its ends; true when the key was one of them and the window holds the list.
	bool scrollListByKey(const UKeyCode& key);
	// The controller of the list these keys scroll, told of them: an End pressed while the list
	// still fills holds until its lines come. Set by the main view's controller as it fills
	// this view.
	void setListController(ProductInfoListController* list);

private:
	class ListKeys;
	std::unique_ptr<ListKeys> listKeys;
	IPtr<ProductInfoListController> listController;
};

} // namespace WQD
} // namespace Quillmark
