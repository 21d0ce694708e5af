#pragma once
// A transparent view floating over other content, as far as drawn scroll bars and window
// decorations need it: an alpha the platform overlay fades to over the opacity-animation
// duration, a controller that hears the messages of what it holds, a draw function that the
// owner installs to paint it (through a port, or from the raw draw data), and a stacking level.

#include "graphics/gtk/PortDevice.h"
#include "gui/skin/IController.h"
#include "gui/view/UView.h"
#include "gui/views/UViewDrawable.h"

#include <functional>

namespace Quillmark {

class UOverlayView : public UViewDrawable<UView>
{
public:
	SW_OBJECT_CLASS(UOverlayView, UView)

	explicit UOverlayView(const Rect& rect) : UViewDrawable<UView>(rect, nullptr) {}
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

	// Paints the overlay; the rectangle is the area to redraw, its edges truncated to whole
	// points. An empty function clears it. Setting one does not redraw.
	using DrawFunc = std::function<void(UOverlayView* overlay, GTK::PortDevice& port, const Rect& rect)>;
	void setDrawFunc(DrawFunc function) { drawFunc = std::move(function); }
	bool hasDrawFunc() const { return static_cast<bool>(drawFunc); }
	// Paints the overlay from the pass's own draw data; when set, the draw function is not used.
	using DrawDataFunc = std::function<void(UOverlayView* overlay, const UI::ViewDrawData& data)>;
	void setDrawDataFunc(DrawDataFunc function) { drawDataFunc = std::move(function); }

	using UViewDrawable<UView>::draw;
	void draw(const UI::ViewDrawData& data) override
	{
		// A function may replace itself while it draws.
		if(drawDataFunc)
		{
			DrawDataFunc running = drawDataFunc;
			running(this, data);
			return;
		}
		if(!drawFunc)
			return;
		DrawFunc running = drawFunc;
		const Geometry::Rect& area = data.updateRect;
		Rect rect(truncated(area.origin.x), truncated(area.origin.y), truncated(area.origin.x + area.size.width),
		          truncated(area.origin.y + area.size.height));
		GTK::PortDevice port(this);
		running(this, port, rect);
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
	// Towards zero, held to the int32 range; not a number gives 0.
	static int32 truncated(double value)
	{
		if(!(value == value))
			return 0;
		if(value >= 2147483647.0)
			return 2147483647;
		if(value <= -2147483648.0)
			return -2147483647 - 1;
		return static_cast<int32>(value);
	}

	DrawFunc drawFunc;
	DrawDataFunc drawDataFunc;
	int32 windowLevel = 0;
	float alpha = 1.0f;
	float duration = 0.0f;
	IController* controller = nullptr;
};

} // namespace Quillmark
