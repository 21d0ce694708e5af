#pragma once
// A transparent view floating over other content, as far as drawn scroll bars and window
// decorations need it: an alpha the platform overlay fades to over the opacity-animation
// duration, a controller that hears the messages of what it holds, a draw function that the
// owner installs to paint it, and a stacking level.

#include "graphics/gtk/PortDevice.h"
#include "gui/skin/IController.h"
#include "gui/view/UView.h"

#include <functional>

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

	// Paints the overlay; the rectangle is the area to redraw. An empty function clears it.
	// Setting one does not redraw.
	using DrawFunc = std::function<void(UOverlayView* overlay, GTK::PortDevice& port, const Rect& rect)>;
	void setDrawFunc(DrawFunc function) { drawFunc = std::move(function); }
	bool hasDrawFunc() const { return static_cast<bool>(drawFunc); }
	int32 draw(const Rect& updateRect) override
	{
		if(drawFunc)
		{
			// The function may replace itself while it draws.
			DrawFunc running = drawFunc;
			GTK::PortDevice port(this);
			running(this, port, updateRect);
		}
		return UView::draw(updateRect);
	}

	// Stacking level codes 1 to 4; a higher one lies above a lower one, others count as 0.
	void setWindowLevel(int32 level) { windowLevel = level; }
	int32 getWindowLevel() const { return windowLevel; }
	// The platform overlay's stacking value of a level code: 10, 100, 1000, 10000, else 0.
	static int32 mapWindowLevel(int32 level)
	{
		switch(level)
		{
		case 1: return 10;
		case 2: return 100;
		case 3: return 1000;
		case 4: return 10000;
		default: return 0;
		}
	}
	int32 getPlatformLevel() const { return mapWindowLevel(windowLevel); }

private:
	DrawFunc drawFunc;
	int32 windowLevel = 0;
	float alpha = 1.0f;
	float duration = 0.0f;
	IController* controller = nullptr;
};

} // namespace Quillmark
