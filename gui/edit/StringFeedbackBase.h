#pragma once
// A text in a framed box beside the pointer, in the scheme's font 5: 5 to the right of the
// pointer and 30 above it (or 13 below), in window coordinates, unless the subclass places it.
// Subclasses give the text; the base gives none and so draws nothing.

#include "gui/edit/IDrawManipFeedback.h"

namespace Quillmark {

class StringFeedbackBase : public IStringFeedback
{
public:
	explicit StringFeedbackBase(bool above = false) : above(above) {}

	bool draw(UView* view, const Point& point, GTK::PortDevice& device, Rect& rect) override;
	bool getText(UView* view, const Point& point, String& text, Rect& rect) override { return false; }
	bool getTextPosition(UView* view, const String& text, Point& position) override { return false; }

	static constexpr int32 kFont = 5;
	static constexpr uint32 kFillColor = 0xFFFFFFE1u;
	static constexpr uint32 kFrameColor = 0xFF505050u;

protected:
	bool above;
};

} // namespace Quillmark
