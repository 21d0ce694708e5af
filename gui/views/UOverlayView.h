#pragma once
// A transparent view floating over other content, as far as drawn scroll bars need it: an
// alpha the platform overlay fades to over the opacity-animation duration, and a controller
// that hears the messages of what it holds.

#include "gui/skin/IController.h"
#include "gui/view/UView.h"

namespace Quillmark {

class UOverlayView : public UView
{
public:
	SW_OBJECT_CLASS(UOverlayView, UView)

	explicit UOverlayView(const Rect& rect) : UView(rect, nullptr) {}
	~UOverlayView() override { setController(nullptr); }

	CmObject* clone() const override { return nullptr; }

	float getAlpha() const { return alpha; }
	void setAlpha(float value) { alpha = value; }
	// Seconds over which a change of the alpha is faded.
	float getOpacityAnimationDuration() const { return duration; }
	void setOpacityAnimationDuration(float seconds) { duration = seconds; }
	// Held with a reference; null clears.
	void setController(IController* newController)
	{
		if(newController)
			newController->addRef();
		if(controller)
			controller->release();
		controller = newController;
	}
	IController* getController() const override { return controller; }
	// Messages of the views inside go to the controller.
	int32 notify(FMessage* message) override { return controller ? controller->notify(message) : 0; }

private:
	float alpha = 1.0f;
	float duration = 0.0f;
	IController* controller = nullptr;
};

} // namespace Quillmark
