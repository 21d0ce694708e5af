#pragma once
// The value box's mouse gestures on its text area: at each press it makes the mode object
// that interprets the gesture (middle button: a spring-loaded lever; mouse mode 1: hold to
// step; otherwise a vertical drag) and brackets the gesture as one edit of the value.

#include "gui/controls/UValueBox.h"
#include "ui/context/ViewListeners.h"

#include <memory>

namespace Quillmark {

namespace ValueBoxMouseEditingDetail {
class MouseEditMode;
}

class UValueBox::MouseEditing : public UI::MouseAdapter<UI::IMouseListener>,
                                public UI::MouseMotionAdapter<UI::IMouseMotionListener>
{
public:
	explicit MouseEditing(UValueBox& box);
	~MouseEditing() override;
	MouseEditing(const MouseEditing&) = delete;
	MouseEditing& operator=(const MouseEditing&) = delete;

	// As the box's mouse and mouse-motion listener.
	void registerWithBox();
	void unregister();

	// The modes open and close their brackets through these, on the value they hold.
	void beginEdit(Binding::Value* value);
	void endEdit(Binding::Value* value);
	void setMotionListener(UI::IMouseMotionListener* listener) { motionTarget = listener; }
	// Opens the box's popup slider once the current event has been handled.
	void requestPopup();

	int32 getEditDepth() const { return editDepth; }
	bool hasMode() const { return currentMode != nullptr; }
	Binding::Value* getValue() const { return value; }
	UValueBox& getBox() const { return box; }

	void mouseEntered(UI::MouseEvent& event) override;
	void mouseExited(UI::MouseEvent& event) override;
	void mouseDown(UI::MouseEvent& event) override;
	void mouseUp(UI::MouseEvent& event) override;
	void mouseMoved(UI::MouseEvent& event) override;
	void mouseDragged(UI::MouseEvent& event) override;

private:
	UValueBox& box;
	// The box's value when the editing was made; not held (the box holds it).
	Binding::Value* value;
	int32 editDepth = 0;
	bool registered = false;
	std::unique_ptr<ValueBoxMouseEditingDetail::MouseEditMode> currentMode;
	UI::IMouseMotionListener* motionTarget = nullptr;
};

} // namespace Quillmark
