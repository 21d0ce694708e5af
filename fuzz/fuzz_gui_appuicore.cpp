// A control's skin attributes and the "locale" element around it are outside data: the input,
// split at line feeds, gives the locale's and the control's unit values, posture, custom-draw
// text, value range, title and property children. The control's rectangle is computed twice
// (equal), its view set up, its unit size, posture words, rounded rectangle, custom-draw
// parameters, property bag and font sizes taken; rectangles stay ordered within int32 where
// the units ask for it, postures read back as written, font sizes are quarter points.
#include "fuzz/FuzzLines.h"
#include "gui/appui/core/BuilderBase.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/FontSizeCurve.h"
#include "gui/appui/core/Params.h"
#include "gui/appui/core/Posture.h"
#include "gui/appui/core/Properties.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/XmlAttributeList.h"
#include "gui/view/UView.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI;
using namespace Quillmark::FuzzLines;

namespace {

bool isQuarter(double size) { return !std::isfinite(size) || std::floor(size * 4) == size * 4; }

const char8* const kLocaleAttributes[] = {"unit-size", "min-unit-size", "max-unit-size", "posture",
                                          "gadget-rounding", "value-text-unit-width-wish",
                                          "value-display-unit-range", "title-display-text-just"};
const char8* const kControlAttributes[] = {"unit-rect", "unit-size", "min-unit-size", "max-unit-size", "posture",
                                           "custom-draw", "value-unit-range", "title", "adaptive"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size > 4096)
		return 0;
	auto* locale = new FLocaleNode;
	FLocaleNode root;
	root.addChild(locale);
	XmlAttributeList localeList;
	for(const char8* name : kLocaleAttributes)
		if(std::string value = nextPart(data, size); !value.empty())
			XmlAttributeList::setValue(localeList, name, value.c_str());
	locale->readAttributes(localeList);

	auto* control = new AppControlNode;
	locale->addChild(control);
	XmlAttributeList controlList;
	for(const char8* name : kControlAttributes)
		if(std::string value = nextPart(data, size); !value.empty())
			XmlAttributeList::setValue(controlList, name, value.c_str());
	control->readAttributes(controlList);
	control->setData("fuzz-control");
	while(size > 0)
	{
		auto* property = new FPropertyNode;
		XmlAttributeList propertyList;
		XmlAttributeList::setValue(propertyList, "name", nextPart(data, size).c_str());
		XmlAttributeList::setValue(propertyList, "value", nextPart(data, size).c_str());
		property->readAttributes(propertyList);
		control->addChild(property);
	}

	const CreatorParams params(control, nullptr);
	const LocaleData& localeData = params.getLocaleData();
	const Rect first = calcViewRect(*control, localeData);
	const Rect again = calcViewRect(*control, localeData);
	check(first == again);
	// Without limits, units of no negative size give an ordered rectangle, however large.
	double unit[4] = {0, 0, 0, 0};
	const bool limited = control->hasAttribute("min-unit-size") || control->hasAttribute("max-unit-size") ||
	                     localeData.has(LocaleData::kMinUnitSize | LocaleData::kMaxUnitSize);
	if(!limited && !control->getAdaptive() && control->getUnitRect(unit) && unit[2] > 0 && unit[3] > 0 &&
	   std::isfinite(unit[2]) && std::isfinite(unit[3]))
		check(first.left <= first.right && first.top <= first.bottom);

	IPtr<UView> view = owned(new UView(Rect(), nullptr));
	check(params.initView(view.get()) == view.get());
	check(view->getFrameRect() == first);

	const UnitSize unitSize = unitSizeOf(params);
	aspectRatioOf(unitSize);
	check(percentPerUnitOf(unitSize.height, int8(size)) <= 100);

	const uint16 posture = parsePosture(control->getAttributeText("posture"));
	check(parsePosture(formatPosture(posture).c_str()) == posture);
	const uint16 localePosture = uint16(localeData.postureArrangement) | localeData.postureEdges;
	check(parsePosture(formatPosture(localePosture).c_str()) == localePosture);
	const GTK::RoundRect shape =
	    makePostureRoundRect(first, posture, localeData.gadgetRoundingKind, localeData.gadgetRounding, 1.0);
	for(double radius : {shape.topLeft, shape.topRight, shape.bottomRight, shape.bottomLeft})
		check(std::isfinite(radius) && radius >= 0);

	Custom::Params custom(control->getAttributeText("custom-draw"));
	check(custom.count() >= 1);
	for(int32 i = 0; i < custom.count(); i++)
	{
		const std::string text(custom.getText(uint32(i)));
		check(custom.textEquals(uint32(i), text) && custom.numberEquals(uint32(i), custom.getNumber(uint32(i))));
	}
	const uint32 beyond = uint32(custom.count());
	check(custom.getText(beyond).empty() && custom.getNumber(beyond) == 0 && !custom.textEquals(beyond, ""));

	Properties* bag = Properties::create(*control);
	// A name given twice is found as its first.
	const std::vector<PropertyEntry>& values = bag->getValues();
	for(size_t i = 0; i < values.size(); i++)
	{
		size_t firstOfName = 0;
		while(values[firstOfName].nameHash != values[i].nameHash)
			firstOfName++;
		check(bag->findValueByHash(values[i].nameHash) == values[firstOfName].value);
	}
	bag->getTip(bag->countTips());
	bag->release();

	for(double height : {double(int64(first.bottom) - first.top), unit[3] * 25, unitSize.height * 25,
	                     localeData.unitHeight * 25})
		check(isQuarter(fontSizeForHeight(height)));
	return 0;
}
