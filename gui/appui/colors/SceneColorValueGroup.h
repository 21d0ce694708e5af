#pragma once
// An area in the colour that a bound value holds as its integer 0xAARRGGBB
// ("scene-color-value-group"), or in the scene's colour after a scene update, whichever came
// last. A value that goes away leaves the last colour and a placeholder in its place.

#include "base/values/Value.h"
#include "gui/appui/colors/SceneColorView.h"

namespace Quillmark::AppUI::Colors {

class SceneColorValueGroup final : public SceneColorView
{
public:
	SW_OBJECT_CLASS(SceneColorValueGroup, UView)

	// The maximum of the placeholder that takes a destroyed value's place.
	static constexpr uint32 kPlaceholderMaximum = 0xBADDC0DE;

	// Watches the value (null stays null) and keeps a reference to it.
	SceneColorValueGroup(const Rect& frame, Binding::Value* value);
	~SceneColorValueGroup() override;

	void drawBackground(const Rect& updateRect) override;
	void sceneChanged(uint32 sceneColor) override;
	// The dark variant of the algorithm modes.
	int32 getSceneMode() override { return 4; }

	using UView::update;
	void update(CmObject* changed, int32 message) override;

	uint32 getColor() const { return color; }
	Binding::Value* getValue() const { return value; }

private:
	void watch(IPtr<Binding::Value> newValue);
	void unwatch(bool dying);

	uint32 color = 0;
	IPtr<Binding::Value> value;
};

} // namespace Quillmark::AppUI::Colors
