#pragma once
// The model of the "selector" picker: hue in degrees (0 to 359), saturation and value in per
// cent, with "now" and "was" as packed colours. It formats none of its values.

#include "gui/appui/colors/pickers/Model.h"

namespace Quillmark::AppUI::Colors::Pickers {

class HSVModel : public Model
{
public:
	using Model::Model;

	uint32 getColor() override;
	void createValues(FController* owner) override;
	// Without a source the model starts from colour 0.
	void readSource() override;
	void updateValues() override;
	void updateGamutWarning() override {}
	void beginEdit() override {}
	void endEdit() override;
	void revert() override;
	void apply() override;
	void copyColor() override;
	// Commits hue, saturation and value in that order; the clipboard's alpha is not used.
	void pasteColor() override;
	void resetColor() override;
	bool isModified() override;
	IPtr<UBitmap> makeHueStrip(const Point& size) override;
	IPtr<UBitmap> makeSatStrip(const Point& size) override;
	IPtr<UBitmap> makeValStrip(const Point& size) override;
	// Opaque red whatever the model holds: the hue of a fresh colour at full saturation and value.
	uint32 getHueColor() override { return 0xFFFF0000u; }
	uint32 getSatColor() override { return componentColor(); }
	uint32 getValColor() override { return componentColor(); }

	// The packed HSVA of the source's colour when it was read.
	uint32 getStart() const { return start; }

protected:
	void formatValue(Binding::Value* value, String& text) override;
	void parseValue(Binding::Value*, const String&) override {}

private:
	uint32 start = 0;
};

} // namespace Quillmark::AppUI::Colors::Pickers
