#pragma once
// The model of the "adjuster" picker: the LAB form's hue angle (40 to 400, shown 40 lower),
// chroma and lightness, with "now" and "was" as LAB colour values and a gamut warning. It is
// the text form of those three values: whole numbers, halves rounded away from zero.

#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/colors/pickers/Model.h"

namespace Quillmark::AppUI::Colors::Pickers {

class LABModel : public Model
{
public:
	using Model::Model;

	uint32 getColor() override;
	void createValues(FController* owner) override;
	// A source that is no LAB colour value leaves both records as they are.
	void readSource() override;
	void updateValues() override;
	void updateGamutWarning() override;
	void beginEdit() override {}
	void endEdit() override;
	void revert() override;
	void apply() override;
	void copyColor() override;
	// Only into a LAB source; the clipboard's alpha is dropped.
	void pasteColor() override;
	void resetColor() override;
	// A component of the current record 0.01 or more away from the start record.
	bool isModified() override;
	IPtr<UBitmap> makeHueStrip(const Point& size) override;
	IPtr<UBitmap> makeSatStrip(const Point& size) override;
	IPtr<UBitmap> makeValStrip(const Point& size) override;
	uint32 getHueColor() override;
	uint32 getSatColor() override { return componentColor(); }
	uint32 getValColor() override { return componentColor(); }

	const LAB::Color& getStart() const { return start; }
	const LAB::Color& getCurrent() const { return current; }

protected:
	void formatValue(Binding::Value* value, String& text) override;
	// The number at the text's start (characters before it skipped); 40 more for the hue.
	void parseValue(Binding::Value* value, const String& text) override;

private:
	// Hue, chroma and lightness as the three values hold them, opaque; a missing value reads -1.
	LAB::Color valueRecord() const;
	void updateGamutWarning(const LAB::Color& color);

	LAB::Color start;
	LAB::Color current;
};

} // namespace Quillmark::AppUI::Colors::Pickers
