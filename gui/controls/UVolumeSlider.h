#pragma once
// A plain slider with a fixed look: horizontal, small, volume wedge, jump mode.

#include "gui/controls/USlider.h"

namespace Quillmark {

class UVolumeSlider : public USlider
{
public:
	SW_OBJECT_CLASS(UVolumeSlider, USlider)

	static constexpr int32 kVolumeStyle = 0x2A2;

	UVolumeSlider(const Rect& rect, Binding::Value* value) : USlider(rect, kVolumeStyle, value) {}
	UVolumeSlider(const UVolumeSlider& other) = default;

	CmObject* clone() const override { return new UVolumeSlider(*this); }
};

} // namespace Quillmark
