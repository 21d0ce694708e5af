#pragma once
// A colour value whose master is a LAB colour: setting the LAB colour updates the packed colour
// that ordinary colour controls read; packed colours written from outside are ignored.

#include "gui/values/UColorValue.h"
#include "gui/appui/colors/ColorConversions.h"

namespace Quillmark::AppUI::Values {

class LabColorValue : public UColorValue
{
public:
	// LAB 0, 0, 0, 1 and opaque black.
	LabColorValue() = default;
	explicit LabColorValue(const Colors::LAB::Color& color);

	// Nothing when every component lies within 0.01 of the stored one; otherwise the colour is
	// stored and the packed colour follows (dependents hear of it when it changed).
	virtual void setLab(const Colors::LAB::Color& color);
	// setLab, then the edit is committed whether or not anything changed.
	virtual void performLab(const Colors::LAB::Color& color);
	virtual const Colors::LAB::Color& getLab() const { return lab; }

	// Packed colours from outside change nothing.
	void setValue(int32) override {}
	void performEdit(int32) override {}
	void fromString(const char16*) override {}

	static bool isNearlyEqual(const Colors::LAB::Color& a, const Colors::LAB::Color& b);

private:
	Colors::LAB::Color lab;
};

} // namespace Quillmark::AppUI::Values
