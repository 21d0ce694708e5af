#pragma once
// The settings a text-entry behaviour is made with: where the edit field goes, how its text
// looks and which focus options the skin asked for ("focus" words).

#include "base/Rect.h"
#include "base/Types.h"
#include "graphics/gtk/Font.h"
#include "gui/appui/textcapture/Adaptor.h"

namespace Quillmark::AppUI::TextCapture {

struct Params
{
	// Bits of `options`, from the "focus" words.
	enum Option : uint8
	{
		kPrime = 2,
		kDoubleClick = 4,
		kImmediateUpdate = 8,
		kAlwaysUpdate = 16,
		kCloseWindow = 32,
		kPassword = 64,
	};

	Rect rect;
	GTK::Font font;
	uint32 alignment = 48;
	int32 fontStyle = 0;
	int32 offset = 0;
	int32 sizePercent = 100;
	uint8 options = 0;
	// The object a behaviour edits in place of the bound value; held while the capture runs.
	IPtr<FUnknown> companion;
	Core::ReferencePtr<Adaptor> adaptor;
};

} // namespace Quillmark::AppUI::TextCapture
