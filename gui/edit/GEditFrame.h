#pragma once
// The view that frames an edit unit's content: a press or a context menu into it makes the unit
// the editor's active one. The unit is not counted: the frame and the unit each forget the other
// when they go.

#include "gui/view/UView.h"

namespace Quillmark {

class GEditController;
class GEditUnitController;

class GEditFrame : public UView
{
public:
	SW_OBJECT_CLASS(GEditFrame, UView)

	GEditFrame() = default;
	// A unit given makes the frame its frame.
	GEditFrame(const Rect& rect, GEditUnitController* unit);
	// Refers to the same unit, which keeps its own frame.
	GEditFrame(const GEditFrame& other) = default;
	GEditFrame& operator=(const GEditFrame&) = delete;
	// Clears the unit's frame when it is this frame.
	~GEditFrame() override;
	CmObject* clone() const override { return new GEditFrame(*this); }

	GEditUnitController* getUnit() const { return unit; }
	// The unit tells its frame that it goes.
	void forgetUnit() { unit = nullptr; }
	GEditController* getEditController() const;

	int32 notify(FMessage* message) override;
	bool onMouseDown(const Point& where) override;

private:
	void activateUnit();

	GEditUnitController* unit = nullptr;
};

} // namespace Quillmark
