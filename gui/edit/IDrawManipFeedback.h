#pragma once
// Feedback that a draw-feedback hook draws into a manipulator's overlay while the button is
// held: a shape, or a text in a box beside the pointer.

#include "base/Rect.h"

namespace Quillmark {

class String;
class UView;

namespace GTK {
class PortDevice;
}

class IDrawManipFeedback
{
public:
	virtual ~IDrawManipFeedback() = default;
	// Draws for the pointer of the view into the device; rect answers the area to erase later.
	virtual bool draw(UView* view, const Point& point, GTK::PortDevice& device, Rect& rect) = 0;
};

class IStringFeedback : public IDrawManipFeedback
{
public:
	// The text to show for the pointer; false shows nothing.
	virtual bool getText(UView* view, const Point& point, String& text, Rect& rect) = 0;
	// Where the text box goes (the device's coordinates); false places it beside the pointer.
	virtual bool getTextPosition(UView* view, const String& text, Point& position) = 0;
};

} // namespace Quillmark
