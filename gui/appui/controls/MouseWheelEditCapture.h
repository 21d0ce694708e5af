#pragma once
// The mouse wheel over a control's gadget steps or slides its value, and a burst of wheel events
// on one value is one edit gesture: the process-wide session keeps the gesture open while the
// wheel keeps turning and ends it 800 ms after the last event, 100 ms after it once the pointer
// has left the control, when the control's view goes, or when another value is wheeled.

#include "base/CmObject.h"
#include "base/Rect.h"
#include "base/values/Value.h"
#include "ui/context/ViewListeners.h"

namespace Quillmark {
class UView;
namespace UI {
struct MouseEvent;
}
} // namespace Quillmark

namespace Quillmark::AppUI {
class IProduct;
}

namespace Quillmark::AppUI::Controls::Behaviors {

// One wheel event on the control's value (or on the override): true when it stepped; the
// event ends handled also where a sideways turn over the control is swallowed.
bool editValueByWheel(IProduct& connect, UI::MouseEvent& event, Binding::Value* valueOverride, bool acceptHorizontal);
// With the event's inverted bit flipped, horizontal deltas not accepted.
bool editValueByWheelInverted(IProduct& connect, UI::MouseEvent& event, Binding::Value* value);
// The same on the bound value, only for a stepped one.
bool editControlValueByWheelInverted(IProduct& connect, UI::MouseEvent& event);

class MouseWheelEditCapture : public CmObject, public UI::ViewAdapter<UI::IViewListener>
{
public:
	SW_OBJECT_CLASS(MouseWheelEditCapture, CmObject)
	CmObject* clone() const override { return nullptr; }

	static constexpr int64 kHoverTimeout = 100;
	static constexpr int64 kEndTimeout = 800;

	static MouseWheelEditCapture& instance();

	MouseWheelEditCapture();
	// At exit: a running session ends, the controller and the view no longer name it.
	~MouseWheelEditCapture() override;

	// Opens or extends the session on the control's bound value; gadget in view coordinates.
	void track(IProduct& connect, const Rect& gadget);
	int32 notify(FMessage* message) override;
	void checkTimeout(int64 now);
	void finish();

	Binding::Value* getCapturedValue() const { return captured; }
	bool isRegistered() const { return registered; }

	void viewRemoving(const UI::ViewEvent&) override { finish(); }
	void viewRemoved(const UI::ViewEvent&) override { finish(); }
	void viewDestroyed(const UI::ViewEvent&) override { finish(); }

private:
	IPtr<Binding::Value> captured;
	UView* watched = nullptr;
	Rect sessionRect;
	int64 hoverDeadline = 0;
	int64 endDeadline = 0;
	bool registered = false;

	void updateRegistration();
	void forgetView();
};

} // namespace Quillmark::AppUI::Controls::Behaviors
