#pragma once
// A manipulator that tracks nothing: it only tells whether the message its tool sent was
// handled, and interprets itself.

#include "gui/edit/GManipulator.h"

namespace Quillmark {

class GNullManipulator : public GManipulator, public GInterpreter
{
public:
	SW_OBJECT_CLASS(GNullManipulator, GManipulator)

	explicit GNullManipulator(bool handled);
	GNullManipulator(const GNullManipulator& other);

	CmObject* clone() const override { return new GNullManipulator(*this); }
	bool isModifying() const override { return false; }
	bool isHandled() const { return phase > 0; }
	bool interpret(GManipulator* manipulator) override { return phase > 0; }
	using GManipulator::interpret;
};

} // namespace Quillmark
