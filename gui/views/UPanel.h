#pragma once
// A tool window (palettes, tool panels): it can become the key window but never the main one,
// and its background is the scheme's panel colour unless it has one of its own.

#include "gui/window/UWindow.h"

namespace Quillmark {

class UPanel : public UWindow
{
public:
	SW_OBJECT_CLASS(UPanel, UWindow)

	UPanel(const Rect& frame, int32 style, const char16* title);

	// A window of its own with the same frame, style, title and name: no platform window, not
	// open and not listed.
	CmObject* clone() const override;
	int32 getWindowType() const override { return kPanelWindow; }
	// The own colour when set, else the scheme's "panelback".
	GTK::Color getBackgroundColor() const override;

	// The scheme colour of panels.
	static constexpr int32 kPanelBackColor = 19;
};

} // namespace Quillmark
