#pragma once
// The root view of Shelfwright's main window: closing the window quits the program (which the
// application may still refuse, when the user declines the quit question).

#include "gui/app/UBaseView.h"

namespace Quillmark::WQD {

class RodaridManagerWindowView : public UBaseView
{
public:
	SW_OBJECT_CLASS(RodaridManagerWindowView, UBaseView)

	// The main window's frame and its window style.
	static constexpr Rect kMainWindowRect{0, 0, 1000, 700};
	static constexpr int32 kMainWindowStyle = 253;

	explicit RodaridManagerWindowView(const Rect& rect = kMainWindowRect, int32 windowStyle = kMainWindowStyle);

	void closeWindow() override;
};

} // namespace Quillmark::WQD
