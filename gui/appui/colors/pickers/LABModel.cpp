/*
 * Holds the edited colour as float hue, chroma and lightness and derives red, green and blue from
 * them. The current record follows the three component values at each updateValues call, and the
 * start record keeps what readSource found in the source. Every exchange with the source goes
 * through its LAB interface, so a source without one is neither read nor written. The class also
 * turns the three values into text and back, with the hue shown 40 lower than it is stored.
 */
#include "gui/appui/colors/pickers/LABModel.h"

#include "base/ConstString.h"
#include "base/String.h"
#include "gui/appui/colors/ColorComponentControlAdaptor.h"
#include "gui/appui/colors/ILabColorValue.h"
#include "gui/appui/colors/LabColorValue.h"
#include "gui/appui/colors/pickers/PickerClipboard.h"
#include "gui/controls/UValueContainer.h"
#include "gui/values/UColorValue.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::AppUI::Colors::Pickers {

namespace {

// The query hands over a reference, which the returned pointer takes on. A null value or one
// without the interface gives an empty pointer, and callers test for that.
IPtr<Values::ILabColorValue> labFaceOf(Binding::Value* value)
{
	void* found = nullptr;
	if(!value || value->asValue2()->queryInterface(Values::ILabColorValue::iid, &found) != ResultOk || !found)
		return {};
	return owned(static_cast<Values::ILabColorValue*>(found));
}

IPtr<Values::ILabColorValue> labValueOf(UValueContainer& values, int32 tag) { return labFaceOf(values.findValue(tag)); }

// A strip's end from a value's float limit, held to the strip builders' range.
uint16 stripEnd(float limit)
{
	// Converting a NaN or an infinity to an integer is undefined, so such a limit becomes 0. An
	// ordinary limit loses its fraction: 130.9 gives 130.
	if(!std::isfinite(limit))
		return 0;
	return uint16(std::clamp(std::trunc(limit), 0.f, 65535.f));
}

} // namespace

void LABModel::createValues(FController* controller)
{
	FUnknown* owner = listenerOf(controller);
	values->addIntValue(0, 255, owner, kRed, "red");
	values->addIntValue(0, 255, owner, kGreen, "green");
	values->addIntValue(0, 255, owner, kBlue, "blue");
	values->addFloatValue(owner, kHue, "hue", 40, 400);
	values->addFloatValue(owner, kSat, "sat", 0, 131);
	values->addFloatValue(owner, kVal, "val", 0, 100);
	values->insertValue(new Values::LabColorValue, owner, kNow, "now");
	values->insertValue(new Values::LabColorValue, owner, kWas, "was");
	values->addValue(owner, kGamutWarning, "gamut-warning");
}

uint32 LABModel::getColor() { return labToRgb(current); }

LAB::Color LABModel::valueRecord() const
{
	return {values->getFloat(kHue), values->getFloat(kSat), values->getFloat(kVal), 1};
}

void LABModel::readSource()
{
	if(IPtr<Values::ILabColorValue> lab = labFaceOf(source.get()))
		current = start = lab->getLab();
	for(int32 tag : {kNow, kWas})
		if(IPtr<Values::ILabColorValue> value = labValueOf(*values, tag))
			value->setLab(start);
	values->setTagValue(kGamutWarning, 0);
	// Only these three use the model as their text form; red, green and blue below are set without
	// it.
	setComponent(kHue, true, start.hue);
	setComponent(kSat, true, start.chroma);
	setComponent(kVal, true, start.lightness);
	const uint32 k = labToRgb(start);
	setComponent(kRed, false, float((k >> 16) & 0xFF));
	setComponent(kGreen, false, float((k >> 8) & 0xFF));
	setComponent(kBlue, false, float(k & 0xFF));
	updateValues();
}

void LABModel::updateValues()
{
	const LAB::Color record = valueRecord();
	// apply, getColor and isModified work from this record, so they see a component change only
	// after this method has run. The gamut warning is not touched here.
	current = record;
	if(IPtr<Values::ILabColorValue> now = labValueOf(*values, kNow))
		now->setLab(record);
	const uint32 rgb = labToRgb(record);
	values->setTagValue(kRed, int32((rgb >> 16) & 0xFF));
	values->setTagValue(kGreen, int32((rgb >> 8) & 0xFF));
	values->setTagValue(kBlue, int32(rgb & 0xFF));
	// Lightness 0 is black and 100 is white whatever the hue and chroma, so neither can be edited
	// there. At lightness 50 and chroma 0 only the hue is disabled, since a grey has none.
	const bool lit = record.lightness != 0 && record.lightness != 100;
	values->setTagEnabled(kHue, lit && record.chroma != 0);
	values->setTagEnabled(kSat, lit);
}

void LABModel::updateGamutWarning() { updateGamutWarning(valueRecord()); }

void LABModel::updateGamutWarning(const LAB::Color& color)
{
	values->setTagValue(kGamutWarning, isLabInGamut(color) ? 0 : 1);
}

void LABModel::endEdit()
{
	if(!source)
		return;
	// Read once before the commit, so the warning below judges exactly the colour that was
	// committed, even if a listener alters the values meanwhile.
	const LAB::Color record = valueRecord();
	if(IPtr<Values::ILabColorValue> lab = labFaceOf(source.get()))
		lab->performLab(record);
	updateGamutWarning(record);
}

void LABModel::revert()
{
	if(IPtr<Values::ILabColorValue> lab = labFaceOf(source.get()))
		lab->setLab(start);
}

void LABModel::apply()
{
	if(IPtr<Values::ILabColorValue> lab = labFaceOf(source.get()))
		lab->setLab(current);
}

void LABModel::copyColor()
{
	PickerClipboard& clipboard = PickerClipboard::instance();
	// The floats are copied as they are, so a paste into another LAB model involves no conversion
	// through RGB.
	clipboard.lab = valueRecord();
	clipboard.kind = PickerClipboard::kLab;
}

void LABModel::pasteColor()
{
	const PickerClipboard& clipboard = PickerClipboard::instance();
	LAB::Color pasted;
	switch(clipboard.kind)
	{
	case PickerClipboard::kLab:
		pasted = clipboard.lab;
		break;
	case PickerClipboard::kPackedHsva:
		pasted = rgbToLab(unpackHsva(clipboard.hsva));
		break;
	case PickerClipboard::kPackedColor:
		pasted = rgbToLab(clipboard.argb);
		break;
	default:
		return;
	}
	// Tested before the first value is set, so that a source which cannot take the colour leaves
	// the components as they were.
	if(!labFaceOf(source.get()))
		return;
	values->setFloat(kHue, pasted.hue);
	values->setFloat(kSat, pasted.chroma);
	values->setFloat(kVal, pasted.lightness);
	// The three values must all be set by now: this call builds the current record from them, and
	// endEdit then commits the same values to the source.
	updateValues();
	updateGamutWarning();
	endEdit();
}

void LABModel::resetColor()
{
	IPtr<Values::ILabColorValue> lab = labFaceOf(source.get());
	if(!lab)
		return;
	lab->performLab(start);
	// Brings the component values, "now" and the current record back in line with the restored
	// source.
	readSource();
}

bool LABModel::isModified() { return !Values::LabColorValue::isNearlyEqual(start, current); }

IPtr<UBitmap> LABModel::makeHueStrip(const Point& size)
{
	Binding::Value* hue = values->findValue(kHue);
	if(!hue)
		return {};
	// Chroma and lightness are fixed at 75, so this strip does not depend on the colour being
	// edited; the chroma and lightness strips start from the present record. The ends come from
	// the value's own limits, which the source's listener may have narrowed.
	return makeLabHueStrip(size, {0, 75, 75, 1}, stripEnd(hue->getFloatMin()), stripEnd(hue->getFloatMax()));
}

IPtr<UBitmap> LABModel::makeSatStrip(const Point& size)
{
	Binding::Value* chroma = values->findValue(kSat);
	if(!chroma)
		return {};
	return makeLabChromaStrip(size, valueRecord(), stripEnd(chroma->getFloatMin()), stripEnd(chroma->getFloatMax()));
}

IPtr<UBitmap> LABModel::makeValStrip(const Point& size)
{
	Binding::Value* lightness = values->findValue(kVal);
	if(!lightness)
		return {};
	return makeLabLightnessStrip(size, valueRecord(), stripEnd(lightness->getFloatMin()),
	                             stripEnd(lightness->getFloatMax()));
}

uint32 LABModel::getHueColor()
{
	const float h = values->getFloat(kHue);
	GTK::Color base;
	// Stored hue 160 is 120 on the HSV circle, a pure green. The LAB colour of the same angle is
	// then blended in with an alpha of about one half.
	base.setHSV(Binding::truncateToInt32(double(h) - 40), 100, 100);
	GTK::Color tint(labToRgb({h, 75, 75, 1}));
	tint.alpha = 0x7FFF;
	base.blend(tint);
	return base.toARGB();
}

void LABModel::formatValue(Binding::Value* value, String& text)
{
	// Whole numbers with halves away from zero, held to the int32 range; non-finite shows 0.
	const double x = value->getFloatValue();
	int32 n = std::isfinite(x) ? Binding::roundToInt32(x) : 0;
	// Rounding comes before the offset: a hue of 160.6 becomes 161 and shows 121. Working in
	// double avoids integer overflow at the low end, and a non-finite hue shows 0 instead of -40.
	if(value->getTag() == kHue && std::isfinite(x))
		n = Binding::truncateToInt32(double(n) - 40);
	text.printf("%3d", n);
}

void LABModel::parseValue(Binding::Value* value, const String& text)
{
	int32 number = 0;
	// Text without a number leaves the value unchanged.
	if(!text.scanInt32(number))
		return;
	float x = float(number);
	// Undoes the offset of formatValue, so typing 120 stores 160.
	if(value->getTag() == kHue)
		x += 40;
	value->setFloatValue(x, true);
}

} // namespace Quillmark::AppUI::Colors::Pickers
