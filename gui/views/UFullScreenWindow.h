#pragma once
// A window that covers one whole monitor: it remembers its monitor, takes the monitor's
// rectangle as its fixed size when it is shown (unless the platform presents it full screen
// itself), follows the monitor under its new position when it is moved, and closes on Escape
// when it has the popup styles.

#include "gui/window/UWindow.h"

namespace Quillmark {

class UFullScreenWindow : public UWindow
{
public:
	SW_OBJECT_CLASS(UFullScreenWindow, UWindow)

	// The styles that make Escape close the window.
	static constexpr uint32 kEscapeStyles = 0x20000 | 0x40000;
	// Sizable, title and frame do not apply to a window without frame.
	static constexpr uint32 kDroppedStyles = 0xC1;

	// On the desktop's rectangle until shown; a monitor of 0 or less is the first one.
	UFullScreenWindow(uint32 style, int32 monitor);

	// A window is one object on the screen: there is no copy.
	CmObject* clone() const override { return nullptr; }

	bool onKeyDown(const UKeyCode& key) override;
	int32 getWindowType() const override { return kFullScreenWindow; }
	// Only remembers the monitor for the next show; true for an index of 0 or more.
	bool moveToMonitor(int32 index) override;
	// The monitor under the point becomes the window's monitor (-1 when there is none).
	void setPosition(const Point& where) override;
	// Places the window on its monitor first.
	bool shouldActivateOnShow() override;

	int32 getMonitor() const { return monitor; }
	// The window of the full-screen states of a window's root view, on the monitor given or
	// else the one that holds the centre of the rectangle.
	static IPtr<UWindow> makeForRootView(const Rect& rect, int32 style, const char16* name, int32 monitor);

private:
	int32 monitor = -1;

	void placeOnMonitor();
};

} // namespace Quillmark
