#pragma once
// The LAB face of a colour value, for those that know the value only as an FUnknown.

#include "base/FUnknown.h"
#include "gui/appui/colors/ColorConversions.h"

namespace Quillmark::AppUI::Values {

class ILabColorValue : public FUnknown
{
public:
	SW_INTERFACE_IID(0x941D8D26, 0x76D54C30, 0x915C5380, 0x25B4A65F)

	virtual void setLab(const Colors::LAB::Color& color) = 0;
	// setLab, then the edit is committed.
	virtual void performLab(const Colors::LAB::Color& color) = 0;
	virtual const Colors::LAB::Color& getLab() const = 0;
	virtual void setEnabled(bool enabled) = 0;
	virtual bool isEnabled() = 0;
	// The packed colour 0xAARRGGBB.
	virtual uint32 getColor() const = 0;

protected:
	~ILabColorValue() = default;
};

} // namespace Quillmark::AppUI::Values
