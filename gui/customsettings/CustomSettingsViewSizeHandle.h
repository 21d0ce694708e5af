#pragma once
// The grip beside a sizable item's view with which the user drags the item's width (rows and
// toolbars) or height (columns). It drags its parent, the hover pad that holds the item view;
// it stays invisible until the pointer hovers over the pad, fades in the nearer the pointer
// comes to its edge and fades out once the pointer has left. The size a drag ends at goes to
// the size callback, which stores it as the item's user size.

#include "base/Timer.h"
#include "base/values/IntValue.h"
#include "graphics/gtk/Color.h"
#include "graphics/gtk/Pen.h"
#include "gui/customsettings/CustomSettingsItem.h"
#include "gui/window/USizeHandle.h"

#include <functional>

namespace Quillmark::CustomSettings::ItemSizers {

using SizeCallback = std::function<void(Item* item, int32 size)>;

class ViewSizeHandle : public USizeHandle, public ITimerCallback
{
public:
	SW_OBJECT_CLASS_NAMED("ViewSizeHandle", USizeHandle)

	enum Direction : int32
	{
		kHorizontal = 1,
		kVertical = 2,
		kToolbar = 3 // as horizontal
	};

	static constexpr int32 kThickness = 4;
	static constexpr uint32 kTickMilliseconds = 50;
	static constexpr int32 kFadeMilliseconds = 400;
	// The fade value's range: percent of full opacity.
	static constexpr int32 kMaxFadePercent = 60;
	// Pixels from the grip's edge at which it has faded out entirely.
	static constexpr double kReach = 120.0;

	// Joins the hover value's dependents and listens to a fade value of its own.
	ViewSizeHandle(const Rect& rect, int32 direction, Item* item, Binding::Value* hoverValue, SizeCallback callback);
	// Its own fade value and no timer: the timer and the fade call back the handle they belong to.
	ViewSizeHandle(const ViewSizeHandle& other);
	ViewSizeHandle& operator=(const ViewSizeHandle&) = delete;
	~ViewSizeHandle() override;

	CmObject* clone() const override { return new ViewSizeHandle(*this); }
	// Message 1 of the hover value starts the tick or the fade; of the fade value, the opacity.
	void update(CmObject* changed, int32 message) override;
	int32 draw(const Rect& updateRect) override;
	// Drags the pad within the item's limits, then tells the callback the size; always handled.
	bool onMouseDown(const Point& where) override;
	bool removed(UView* parent) override;
	// Follows the pointer's distance from the grip while hovering.
	void onTimer(Timer* timer) override;

	int32 getDirection() const { return direction; }
	Item* getItem() const { return item.get(); }
	uint16 getOpacity() const { return opacity; }
	Binding::Value* getHoverValue() const { return hoverValue.get(); }
	Binding::IntValue* getFadeValue() const { return fadeValue.get(); }
	bool hasTimer() const { return timer != nullptr; }
	bool isWide() const { return getWidth() > getHeight(); }
	// The opacity wanted with the pointer at that point of the handle's coordinates, 0 to 0.6.
	static double targetOpacity(const Point& where, bool wide);

private:
	SizeCallback callback;
	GTK::Pen pen;
	IPtr<Binding::Value> hoverValue;
	IPtr<Binding::IntValue> fadeValue;
	IPtr<Timer> timer;
	int32 direction;
	// Counted: a reset replaces the model's tree before the refresh rebuilds the views.
	ItemPtr item;
	GTK::Color color{GTK::kWhiteColor};
	uint16 opacity = 0;

	void observe();
	void setOpacity(uint16 value);
};

// Puts a sizable item's view into a hover pad beside its size handle; the pad replaces the view
// (one reference for the caller, as the view had). Nothing without an item or a view.
void wrapSizableItemView(int32 direction, Item* item, UView*& view, SizeCallback callback);

} // namespace Quillmark::CustomSettings::ItemSizers
