#pragma once
// A read-only colour: the target's colour laid over a colour of the application scene with a
// fixed opacity, kept up to date when either changes.

#include "gui/appui/colors/Scene.h"
#include "gui/values/ValueProxy.h"

namespace Quillmark::AppUI::Values {

class ColorBlendValueProxy : public Binding::ValueProxy, public Colors::IAppSceneDependent
{
public:
	SW_OBJECT_CLASS_NAMED("AppUI::Values::ColorBlendValueProxy", Binding::ValueProxy)

	// The percentage is held to 0..100.
	ColorBlendValueProxy(Binding::Value* target, uint16 colorId, int8 percent);

	void onAppSceneChanged() override;
	// The blended colour, packed 0xAARRGGBB.
	int32 getValue() override { return int32(blended); }
	// The colour cannot be edited through the blend.
	void setValue(int32) override {}
	void performEdit(int32) override {}
	void update(FUnknown* changed, int32 message) override;

private:
	// Keeps the last colour without a final target.
	void compute();

	uint16 colorId;
	uint32 sceneColor = 0;
	float amount = 0.f;
	uint32 blended = 0;
};

// Null for a null target.
IPtr<ColorBlendValueProxy> createColorBlendValueProxy(Binding::Value* target, uint16 colorId, int8 percent);

} // namespace Quillmark::AppUI::Values
