#pragma once
// A colour value whose master is a LAB colour: setting the LAB colour updates the packed colour
// that ordinary colour controls read; packed colours written from outside are ignored.

#include "gui/values/UColorValue.h"
#include "gui/appui/colors/ILabColorValue.h"

namespace Quillmark::AppUI::Values {

class LabColorValue : public UColorValue, public ILabColorValue
{
public:
	// LAB 0, 0, 0, 1 and opaque black.
	LabColorValue() = default;
	explicit LabColorValue(const Colors::LAB::Color& color);

	// The LAB face besides those of a value.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UColorValue::addRef(); }
	uint32 release() override { return UColorValue::release(); }

	// Nothing when every component lies within 0.01 of the stored one; otherwise the colour is
	// stored and the packed colour follows (dependents hear of it when it changed).
	void setLab(const Colors::LAB::Color& color) override;
	// setLab, then the edit is committed whether or not anything changed.
	void performLab(const Colors::LAB::Color& color) override;
	const Colors::LAB::Color& getLab() const override { return lab; }
	void setEnabled(bool enabled) override { UColorValue::setEnabled(enabled); }
	bool isEnabled() override { return UColorValue::isEnabled(); }
	uint32 getColor() const override { return UColorValue::getColor(); }

	// Packed colours from outside change nothing, by whatever road they come.
	void setColor(uint32, bool) override {}
	void setColor(const GTK::Color&, bool) override {}
	void setValue(int32) override {}
	void performEdit(int32) override {}
	void fromString(const char16*) override {}

	static bool isNearlyEqual(const Colors::LAB::Color& a, const Colors::LAB::Color& b);

private:
	Colors::LAB::Color lab;
};

} // namespace Quillmark::AppUI::Values
