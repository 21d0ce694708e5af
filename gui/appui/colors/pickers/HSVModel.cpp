/*
 * Holds the edited colour as whole hue, saturation and value numbers and derives the red, green,
 * blue and "now" values from them. readSource spreads the source's colour over the values and
 * keeps it packed as the start colour; updateValues recalculates what depends on hue, saturation
 * and value. endEdit and apply write the current colour back, while revert and resetColor write
 * the start colour. Copy and paste go through the clipboard shared with the other models.
 */
#include "gui/appui/colors/pickers/HSVModel.h"

#include "base/String.h"
#include "gui/appui/colors/ColorComponentControlAdaptor.h"
#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/colors/pickers/PickerClipboard.h"
#include "gui/controls/UValueContainer.h"
#include "gui/values/UColorValue.h"

#include <algorithm>

namespace Quillmark::AppUI::Colors::Pickers {

namespace {

UColorValue* colorValueOf(UValueContainer& values, int32 tag) { return castTo<UColorValue>(values.findValue(tag)); }

// A tag without a colour value reads as colour 0.
uint32 colorOf(UValueContainer& values, int32 tag)
{
	UColorValue* value = colorValueOf(values, tag);
	return value ? value->getColor() : 0;
}

} // namespace

void HSVModel::createValues(FController* controller)
{
	FUnknown* owner = listenerOf(controller);
	values->addIntValue(0, 255, owner, kRed, "red");
	values->addIntValue(0, 255, owner, kGreen, "green");
	values->addIntValue(0, 255, owner, kBlue, "blue");
	values->addIntValue(0, 359, owner, kHue, "hue");
	values->addIntValue(0, 100, owner, kSat, "sat");
	values->addIntValue(0, 100, owner, kVal, "val");
	values->insertValue(new UColorValue, owner, kNow, "now");
	values->insertValue(new UColorValue, owner, kWas, "was");
}

uint32 HSVModel::getColor() { return colorOf(*values, kNow); }

void HSVModel::readSource()
{
	const uint32 k = source ? source->getColor() : 0;
	start = hsvaFromRgb(k);
	// Both begin with the colour as read. The updateValues call below replaces "now" with the
	// colour rebuilt from hue, saturation and value, while "was" keeps the original.
	for(int32 tag : {kNow, kWas})
		if(UColorValue* value = colorValueOf(*values, tag))
			value->setColor(k, false);
	values->setTagValue(kGamutWarning, 0);
	int32 hue = 0, saturation = 0, value = 0;
	GTK::Color(k).getHSV(hue, saturation, value);
	setComponent(kHue, false, float(hue));
	setComponent(kSat, false, float(saturation));
	setComponent(kVal, false, float(value));
	setComponent(kRed, false, float((k >> 16) & 0xFF));
	setComponent(kGreen, false, float((k >> 8) & 0xFF));
	setComponent(kBlue, false, float(k & 0xFF));
	// Has to come last, since it reads hue, saturation and value back. It also overwrites the red,
	// green and blue set above, which can shift slightly through the rounding to whole degrees and
	// percentages.
	updateValues();
}

void HSVModel::updateValues()
{
	const int32 h = values->getTagValue(kHue), s = values->getTagValue(kSat), v = values->getTagValue(kVal);
	GTK::Color color;
	color.setHSV(h, s, v);
	color.alpha = 0xFFFF;
	const uint32 argb = color.toARGB();
	if(UColorValue* now = colorValueOf(*values, kNow))
		now->setColor(argb, false);
	values->setTagValue(kRed, int32((argb >> 16) & 0xFF));
	values->setTagValue(kGreen, int32((argb >> 8) & 0xFF));
	values->setTagValue(kBlue, int32(argb & 0xFF));
	// At value 0 every hue and saturation gives black, and at saturation 0 every hue gives the
	// same grey. With saturation 0 and value 50, hue is disabled but saturation can still be
	// raised.
	values->setTagEnabled(kHue, s != 0 && v != 0);
	values->setTagEnabled(kSat, v != 0);
}

void HSVModel::endEdit()
{
	if(source)
		source->setColor(getColor(), true);
}

void HSVModel::revert()
{
	if(source)
		source->setColor(unpackHsva(start), true);
}

void HSVModel::apply()
{
	if(source)
		source->setColor(getColor(), false);
}

void HSVModel::copyColor()
{
	// Unsigned, so that a value outside its usual range cannot shift into the sign bit.
	const uint32 h = uint32(values->getTagValue(kHue)), s = uint32(values->getTagValue(kSat)),
	             v = uint32(values->getTagValue(kVal));
	PickerClipboard& clipboard = PickerClipboard::instance();
	// Hue takes bits 0 to 8, saturation 9 to 15, value 16 to 22, and alpha, fixed at 100, starts
	// at bit 23. Hue 120, saturation 50 and value 80 pack to 0x32506478. The masks keep an
	// oversized component out of its neighbour's bits.
	clipboard.hsva = (h & 0x1FF) | ((s << 9) & 0xFFFF) | ((v & 0x7F) << 16) | (100u << 23);
	clipboard.kind = PickerClipboard::kPackedHsva;
}

void HSVModel::pasteColor()
{
	const PickerClipboard& clipboard = PickerClipboard::instance();
	uint32 hsva = 0;
	switch(clipboard.kind)
	{
	case PickerClipboard::kPackedColor:
		hsva = hsvaFromRgb(clipboard.argb);
		break;
	case PickerClipboard::kPackedHsva:
		hsva = clipboard.hsva;
		break;
	case PickerClipboard::kLab:
		hsva = hsvaFromRgb(labToRgb(clipboard.lab));
		break;
	default:
		// Any other kind leaves the values untouched.
		return;
	}
	values->performTagEdit(kHue, int32(hsva & 0x1FF));
	values->performTagEdit(kSat, int32((hsva >> 9) & 0x7F));
	values->performTagEdit(kVal, int32((hsva >> 16) & 0x7F));
}

void HSVModel::resetColor()
{
	if(source)
		source->setColor(unpackHsva(start), false);
	// Reading the source again brings the components, "now", "was" and the start colour into line
	// before dependents are told to refresh.
	readSource();
	changed(kChanged);
}

bool HSVModel::isModified()
{
	const auto part = [this](int32 tag) { return values->getTagValue(tag); };
	// The comparison is made in packed form, at the same whole-number resolution as the start
	// colour. Limiting the parts first keeps a negative number from wrapping when it is made
	// unsigned.
	const uint32 hue = uint32(std::max(part(kHue), 0));
	const auto percent = [&](int32 tag) { return uint8(std::clamp(part(tag), 0, 100)); };
	return packHsva(hue, percent(kSat), percent(kVal), 100) != start;
}

IPtr<UBitmap> HSVModel::makeHueStrip(const Point& size) { return makeHsvHueStrip(size, GTK::Color(getColor())); }

IPtr<UBitmap> HSVModel::makeSatStrip(const Point& size) { return makeHsvSatStrip(size, GTK::Color(getColor())); }

IPtr<UBitmap> HSVModel::makeValStrip(const Point& size) { return makeHsvValStrip(size, GTK::Color(getColor())); }

void HSVModel::formatValue(Binding::Value*, String& text) { text.assign("HSV"); }

} // namespace Quillmark::AppUI::Colors::Pickers
