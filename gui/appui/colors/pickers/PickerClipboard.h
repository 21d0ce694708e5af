#pragma once
// The colour pickers' own clipboard: one record in process memory shared by every picker, never
// the system clipboard. The HSV picker leaves packed HSVA in it, the LAB picker a LAB colour;
// each picker reads any of the three forms.

#include "base/Types.h"
#include "gui/appui/colors/ColorConversions.h"

namespace Quillmark::AppUI::Colors::Pickers {

struct PickerClipboard
{
	enum Kind : uint8
	{
		kEmpty = 0,
		kPackedColor = 1,
		kPackedHsva = 2,
		kLab = 3
	};

	LAB::Color lab;
	uint32 hsva = 0;
	uint32 argb = 0;
	uint8 kind = kEmpty;

	bool isEmpty() const { return kind == kEmpty; }

	// Made on first use and kept for the process's life.
	static PickerClipboard& instance();
};

} // namespace Quillmark::AppUI::Colors::Pickers
