#include "gui/edit/GNullManipulator.h"

namespace Quillmark {

GNullManipulator::GNullManipulator(bool handled)
{
	phase = handled ? kStart : kNotStarted;
	flags = handled ? kAnnounce : 0;
	interpreter = this;
}

GNullManipulator::GNullManipulator(const GNullManipulator& other) : GManipulator(other), GInterpreter(other)
{
	// The copy interprets itself, not the original.
	interpreter = this;
}

} // namespace Quillmark
