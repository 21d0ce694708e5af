// The colour picker models: the component values and their order, the HSV model's reading of
// its source with the enabled states and its packed-HSVA clipboard, the LAB model's texts,
// typing, enabled states, modified state and clipboard, the ranges a source's listener gives
// the components, and the null model.

#include "ValueTestSupport.h"

#include "base/String.h"
#include "graphics/gtk/PixelIterator.h"
#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/colors/ColorPickerPopup.h"
#include "gui/appui/colors/IColorPickerInfoProvider.h"
#include "gui/appui/colors/LabColorValue.h"
#include "gui/appui/colors/pickers/HSVModel.h"
#include "gui/appui/colors/pickers/LABModel.h"
#include "gui/appui/colors/pickers/PickerClipboard.h"
#include "gui/controls/UValueContainer.h"
#include "gui/skin/IController.h"
#include "gui/values/UColorValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace Quillmark::AppUI::Colors::Pickers {
namespace {

// A model made and read as the picker's controller does, its values let go at the end.
class OpenModel
{
public:
	OpenModel(uint8 modelKind, UColorValue* source)
	{
		Params params;
		params.style = modelKind == Params::kLabModel ? 2 : 1;
		params.components = Params::kHue;
		params.modelKind = modelKind;
		params.templateName = "Tmpl";
		params.position = Point(10, 20);
		params.setValue(source);
		model = Model::create(params);
		model->createValues(owner);
		model->readSource();
	}
	~OpenModel() { static_cast<Model*>(model->getObject())->removeValues(); }
	OpenModel(const OpenModel&) = delete;
	OpenModel& operator=(const OpenModel&) = delete;

	IModel* operator->() const { return model.get(); }
	int32 integer(int32 tag) const { return model->getValue(tag)->getValue(); }
	float number(int32 tag) const { return model->getValue(tag)->getFloatValue(); }
	bool enabled(int32 tag) const { return model->getValue(tag)->isEnabled(); }
	std::string text(int32 tag) const
	{
		String shown;
		model->getValue(tag)->toString(shown);
		return shown.text8();
	}
	void set(int32 tag, float x) const { model->getValue(tag)->setFloatValue(x, false); }

	IPtr<FController> owner = owned(new FController);
	IPtr<IModel> model;
};

// The source's listener that narrows or widens the components' ranges, as the colour
// preferences' controller does.
class RangeProvider : public CmObject, public IColorPickerInfoProvider
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IColorPickerInfoProvider)
		return CmObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	FUnknown* unknown() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	void applyPickerRange(IValue2* component, IValue2* source, int8 modelKind) override
	{
		asked.push_back({component->getTag(), modelKind});
		lastSource = source;
		if(auto range = ranges.find(component->getTag()); range != ranges.end())
		{
			component->setFloatMin(range->second.first);
			component->setFloatMax(range->second.second);
		}
	}

	std::map<int32, std::pair<float, float>> ranges;
	std::vector<std::pair<int32, int32>> asked;
	IValue2* lastSource = nullptr;
};

IPtr<Values::LabColorValue> labSource(const LAB::Color& color)
{
	return owned(new Values::LabColorValue(color));
}

IPtr<UColorValue> colorSource(uint32 argb)
{
	auto source = owned(new UColorValue);
	source->setColor(argb, false);
	return source;
}

class ColorPickerModel : public ::testing::Test
{
protected:
	void SetUp() override { PickerClipboard::instance() = {}; }
	void TearDown() override { PickerClipboard::instance() = {}; }
};

// The models with their value container in view.
template <class Base>
class Exposed : public Base
{
public:
	using Base::Base;
	std::vector<int32> tagsInOrder() const
	{
		std::vector<int32> tags;
		this->values->forEachValue([&](Binding::Value* value, const std::string&) { tags.push_back(value->getTag()); });
		return tags;
	}
};

TEST_F(ColorPickerModel, ValuesAreMadeInTheirOrderAndFoundByName)
{
	const char* const names[] = {"Source", "red", "green", "blue", "hue", "sat", "val", "was", "now", "gamut-warning"};
	IPtr<UColorValue> source = colorSource(0xFF336699u);
	Params params;
	params.setValue(source);
	params.templateName = "Tmpl";
	params.position = Point(10, 20);
	params.components = Params::kHue;
	params.modelKind = Params::kHsvModel;
	IPtr<FController> owner = owned(new FController);
	auto* hsv = new Exposed<HSVModel>(params);
	auto* lab = new Exposed<LABModel>(params);
	hsv->createValues(owner);
	lab->createValues(owner);
	EXPECT_EQ(hsv->tagsInOrder(), (std::vector<int32>{1, 2, 3, 4, 5, 6, 8, 7}));
	EXPECT_EQ(lab->tagsInOrder(), (std::vector<int32>{1, 2, 3, 4, 5, 6, 8, 7, 9}));
	for(IModel* model : {static_cast<IModel*>(hsv), static_cast<IModel*>(lab)})
	{
		for(int32 tag = 0; tag <= 9; tag++)
		{
			if(model->getValue(tag))
				EXPECT_EQ(model->findValue(names[tag]), model->getValue(tag)) << names[tag];
		}
		EXPECT_EQ(CmObject::fromUnknown(model->getValue(IModel::kHue)->getListener()), owner.get());
		// "Source" is the source, matched as exactly those six bytes.
		EXPECT_EQ(model->findValue("Source"), source.get());
		EXPECT_EQ(model->findValue("Sourc"), nullptr);
		EXPECT_EQ(model->findValue("Source "), nullptr);
		EXPECT_EQ(model->getStyle(), 0);
		EXPECT_EQ(model->getModelKind(), Params::kHsvModel);
		EXPECT_EQ(model->getTemplateName(), "Tmpl");
		EXPECT_EQ(model->getPosition(), Point(10, 20));
		EXPECT_TRUE(model->hasComponent(1));
		EXPECT_FALSE(model->hasComponent(6));
	}
	hsv->release();
	lab->release();
}

struct HsvCase
{
	const char* name;
	uint32 argb;
	int32 hue, saturation, value;
	bool hueEnabled, satEnabled;
	// Whole per cents of value lose the odd steps of 255.
	uint32 now;
	// The start keeps the source's alpha, the comparison takes the current colour as opaque.
	bool modified;
};

TEST_F(ColorPickerModel, HsvReadsItsSourceAndEnablesByValueAndSaturation)
{
	const HsvCase cases[] = {
	    {"mid grey", 0xFF808080u, 0, 0, 50, false, true, 0xFF7F7F7Fu, false},
	    {"black", 0xFF000000u, 0, 0, 0, false, false, 0xFF000000u, false},
	    {"red", 0xFFFF0000u, 0, 100, 100, true, true, 0xFFFF0000u, false},
	    {"translucent green", 0x80008000u, 120, 100, 50, true, true, 0xFF007F00u, true},
	};
	for(const HsvCase& c : cases)
	{
		IPtr<UColorValue> source = colorSource(c.argb);
		OpenModel model(Params::kHsvModel, source);
		EXPECT_EQ(model.integer(IModel::kHue), c.hue) << c.name;
		EXPECT_EQ(model.integer(IModel::kSat), c.saturation) << c.name;
		EXPECT_EQ(model.integer(IModel::kVal), c.value) << c.name;
		EXPECT_EQ(model.enabled(IModel::kHue), c.hueEnabled) << c.name;
		EXPECT_EQ(model.enabled(IModel::kSat), c.satEnabled) << c.name;
		// "now" is made from hue, saturation and value, opaque; "was" keeps the source's colour.
		EXPECT_EQ(model->getColor(), c.now) << c.name;
		EXPECT_EQ(uint32(model.integer(IModel::kWas)), c.argb) << c.name;
		EXPECT_EQ(model.integer(IModel::kRed), int32((c.now >> 16) & 0xFF)) << c.name;
		EXPECT_EQ(model->getSatColor(), c.now) << c.name;
		EXPECT_EQ(model->isModified(), c.modified) << c.name;
		EXPECT_EQ(model->getHueColor(), 0xFFFF0000u) << c.name;
	}
	// Without a source the model starts from colour 0.
	OpenModel empty(Params::kHsvModel, nullptr);
	EXPECT_EQ(empty.integer(IModel::kVal), 0);
	EXPECT_EQ(static_cast<HSVModel*>(empty->getObject())->getStart(), 0u);
}

TEST_F(ColorPickerModel, HsvEditsRevertApplyAndReset)
{
	IPtr<UColorValue> source = colorSource(0xFF0000FFu);
	Testing::RecordingListener listener;
	source->setListener(&listener, 0, false);
	OpenModel model(Params::kHsvModel, source);
	model.set(IModel::kHue, 0);
	model.set(IModel::kVal, 50);
	model->updateValues();
	EXPECT_EQ(model->getColor(), 0xFF7F0000u);
	EXPECT_EQ(model.integer(IModel::kRed), 0x7F);
	EXPECT_TRUE(model->isModified());
	EXPECT_EQ(source->getColor(), 0xFF0000FFu) << "the source waits for the end of the gesture";
	model->endEdit();
	EXPECT_EQ(source->getColor(), 0xFF7F0000u);
	EXPECT_EQ(listener.commits, 1);
	model->revert();
	EXPECT_EQ(source->getColor(), 0xFF0000FFu);
	EXPECT_EQ(listener.commits, 2);
	model->apply();
	EXPECT_EQ(source->getColor(), 0xFF7F0000u);
	EXPECT_EQ(listener.commits, 2) << "accepting commits nothing";
	model->resetColor();
	EXPECT_EQ(source->getColor(), 0xFF0000FFu);
	EXPECT_EQ(model.integer(IModel::kHue), 240);
	EXPECT_FALSE(model->isModified());
}

TEST_F(ColorPickerModel, ClipboardAcrossBothModels)
{
	PickerClipboard& clipboard = PickerClipboard::instance();
	IPtr<UColorValue> hsvSource = colorSource(0xFF808080u);
	OpenModel hsv(Params::kHsvModel, hsvSource);
	IPtr<Values::LabColorValue> lab = labSource({200, 30, 60, 1});
	OpenModel adjuster(Params::kLabModel, lab);

	// Nothing to paste: nothing changes.
	hsv->pasteColor();
	adjuster->pasteColor();
	EXPECT_EQ(hsv.integer(IModel::kVal), 50);
	EXPECT_FLOAT_EQ(lab->getLab().hue, 200);

	hsv.set(IModel::kHue, 359);
	hsv.set(IModel::kSat, 100);
	hsv.set(IModel::kVal, 100);
	hsv->copyColor();
	EXPECT_EQ(clipboard.kind, PickerClipboard::kPackedHsva);
	EXPECT_EQ(clipboard.hsva, 359u | 100u << 9 | 100u << 16 | 100u << 23);

	// An HSV copy pasted into the HSV picker: exactly the copied numbers.
	OpenModel second(Params::kHsvModel, hsvSource);
	second->pasteColor();
	EXPECT_EQ(second.integer(IModel::kHue), 359);
	EXPECT_EQ(second.integer(IModel::kSat), 100);
	EXPECT_EQ(second.integer(IModel::kVal), 100);

	// The same copy in the LAB picker goes through the packed colour; the source's alpha stays 1.
	adjuster->pasteColor();
	const LAB::Color fromHsv = rgbToLab(unpackHsva(clipboard.hsva));
	EXPECT_NEAR(lab->getLab().hue, std::max(fromHsv.hue, 40.f), 0.01);
	EXPECT_NEAR(lab->getLab().chroma, fromHsv.chroma, 0.01);
	EXPECT_NEAR(lab->getLab().lightness, fromHsv.lightness, 0.01);
	EXPECT_FLOAT_EQ(lab->getLab().alpha, 1);

	// A LAB copy, pasted into the HSV picker through labToRgb and hsvaFromRgb.
	adjuster.set(IModel::kHue, 160);
	adjuster.set(IModel::kSat, 40);
	adjuster.set(IModel::kVal, 70);
	adjuster->copyColor();
	EXPECT_EQ(clipboard.kind, PickerClipboard::kLab);
	EXPECT_FLOAT_EQ(clipboard.lab.hue, 160);
	EXPECT_FLOAT_EQ(clipboard.lab.alpha, 1);
	hsv->pasteColor();
	const uint32 expected = hsvaFromRgb(labToRgb({160, 40, 70, 1}));
	EXPECT_EQ(hsv.integer(IModel::kHue), int32(expected & 0x1FF));
	EXPECT_EQ(hsv.integer(IModel::kSat), int32((expected >> 9) & 0x7F));
	EXPECT_EQ(hsv.integer(IModel::kVal), int32((expected >> 16) & 0x7F));

	// Kind 1, which no picker writes, is read by both.
	clipboard.kind = PickerClipboard::kPackedColor;
	clipboard.argb = 0xFF0000FFu;
	hsv->pasteColor();
	EXPECT_EQ(hsv.integer(IModel::kHue), 240);
	adjuster->pasteColor();
	EXPECT_NEAR(lab->getLab().lightness, rgbToLab(0xFF0000FFu).lightness, 0.01);

	// A LAB picker whose source is no LAB value takes no paste.
	OpenModel plain(Params::kLabModel, hsvSource);
	const float before = plain.number(IModel::kVal);
	plain->pasteColor();
	EXPECT_FLOAT_EQ(plain.number(IModel::kVal), before);
}

struct LabTextCase
{
	int32 tag;
	float x;
	const char* shown;
};

TEST_F(ColorPickerModel, LabTextsRoundHalvesAwayFromZeroAndShowTheHueFortyLower)
{
	// Wide ranges from the source's listener, so that the formatter sees any number.
	constexpr float kInfinity = std::numeric_limits<float>::infinity();
	IPtr<RangeProvider> provider = owned(new RangeProvider);
	provider->ranges[IModel::kSat] = {-kInfinity, kInfinity};
	IPtr<Values::LabColorValue> lab = labSource({200, 30, 60, 1});
	lab->setListener(provider->unknown(), 0, false);
	OpenModel model(Params::kLabModel, lab);
	const LabTextCase cases[] = {
	    {IModel::kHue, 40, "  0"},
	    {IModel::kHue, 400, "360"},
	    {IModel::kHue, 130.5f, " 91"},
	    {IModel::kSat, 12.5f, " 13"},
	    {IModel::kSat, 12.49f, " 12"},
	    {IModel::kSat, -0.5f, " -1"},
	    {IModel::kSat, 0, "  0"},
	    {IModel::kSat, 1e12f, "2147483647"},
	    {IModel::kSat, -1e12f, "-2147483648"},
	    {IModel::kSat, kInfinity, "  0"},
	    {IModel::kSat, -kInfinity, "  0"},
	    {IModel::kSat, std::numeric_limits<float>::quiet_NaN(), "  0"},
	    {IModel::kVal, 99.5f, "100"},
	};
	for(const LabTextCase& c : cases)
	{
		model.set(c.tag, c.x);
		EXPECT_EQ(model.text(c.tag), c.shown) << c.tag << " " << c.x;
	}
	// Only hue, chroma and lightness are formatted by the model.
	EXPECT_EQ(model->getValue(IModel::kRed)->getStringRepresentation(), nullptr);

	// Typing adds 40 to the hue; text without a number changes nothing; each text is one edit
	// of the source.
	Testing::RecordingListener watcher;
	lab->setListener(&watcher, 0, false);
	lab->setSendEditMessages(true);
	model->getValue(IModel::kHue)->fromString(u"90");
	EXPECT_FLOAT_EQ(model.number(IModel::kHue), 130);
	EXPECT_EQ(watcher.messages, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
	model->getValue(IModel::kHue)->fromString(u"none");
	EXPECT_FLOAT_EQ(model.number(IModel::kHue), 130);
	model->getValue(IModel::kVal)->fromString(u"L 55");
	EXPECT_FLOAT_EQ(model.number(IModel::kVal), 55);
	model->getValue(IModel::kVal)->fromString(u"500");
	EXPECT_FLOAT_EQ(model.number(IModel::kVal), 100) << "held to the range";
}

TEST_F(ColorPickerModel, TheSourcesListenerSetsTheComponentRanges)
{
	IPtr<RangeProvider> provider = owned(new RangeProvider);
	provider->ranges[IModel::kHue] = {100, 200};
	provider->ranges[IModel::kVal] = {20, 80};
	IPtr<Values::LabColorValue> lab = labSource({300, 30, 90, 1});
	lab->setListener(provider->unknown(), 0, false);
	OpenModel model(Params::kLabModel, lab);
	// Asked once for each component read, with the source and the model kind.
	EXPECT_EQ(provider->asked, (std::vector<std::pair<int32, int32>>{{4, 3}, {5, 3}, {6, 3}, {1, 3}, {2, 3}, {3, 3}}));
	EXPECT_EQ(provider->lastSource, lab->asValue2());
	EXPECT_FLOAT_EQ(model.number(IModel::kHue), 200) << "the start hue held to the new range";
	EXPECT_FLOAT_EQ(model.number(IModel::kVal), 80);
	EXPECT_EQ(model.text(IModel::kHue), "160");

	// The hue strip spans the component's range: its first column is hue 100.
	IPtr<UBitmap> strip = model->makeHueStrip(Point(10, 1));
	ASSERT_TRUE(strip);
	GTK::PixelIterator pixels(strip->getRepresentationForScale(1.0).bitmap, Graphics::kLockRead);
	const uint32 first = labToRgb({100, 75, 75, 1});
	EXPECT_EQ(pixels.red(), uint8(first >> 16));
	EXPECT_EQ(pixels.green(), uint8(first >> 8));

	// The HSV model asks as well, with its own kind.
	IPtr<UColorValue> plain = colorSource(0xFF808080u);
	plain->setListener(provider->unknown(), 0, false);
	provider->asked.clear();
	provider->ranges = {{IModel::kVal, {0, 30}}};
	OpenModel hsv(Params::kHsvModel, plain);
	EXPECT_EQ(provider->asked.front(), (std::pair<int32, int32>{4, 2}));
	EXPECT_EQ(hsv.integer(IModel::kVal), 30);
}

struct LabEnableCase
{
	float chroma, lightness;
	bool hueEnabled, satEnabled;
};

TEST_F(ColorPickerModel, LabEnablesByLightnessAndChromaAndTracksModification)
{
	IPtr<Values::LabColorValue> lab = labSource({200, 30, 60, 1});
	OpenModel model(Params::kLabModel, lab);
	const LabEnableCase cases[] = {
	    {30, 60, true, true}, {30, 0, false, false}, {30, 100, false, false}, {0, 60, false, true}};
	for(const LabEnableCase& c : cases)
	{
		model.set(IModel::kSat, c.chroma);
		model.set(IModel::kVal, c.lightness);
		model->updateValues();
		EXPECT_EQ(model.enabled(IModel::kHue), c.hueEnabled) << c.chroma << " " << c.lightness;
		EXPECT_EQ(model.enabled(IModel::kSat), c.satEnabled) << c.chroma << " " << c.lightness;
	}

	model.set(IModel::kSat, 30);
	model.set(IModel::kVal, 60.009f);
	model->updateValues();
	EXPECT_FALSE(model->isModified()) << "within 0.01 of the start";
	model.set(IModel::kVal, 60.02f);
	model->updateValues();
	EXPECT_TRUE(model->isModified());
	EXPECT_EQ(model->getColor(), labToRgb({200, 30, 60.02f, 1}));
	EXPECT_EQ(uint32(model.integer(IModel::kNow)), labToRgb({200, 30, 60.02f, 1}));
	EXPECT_EQ(uint32(model.integer(IModel::kWas)), labToRgb({200, 30, 60, 1}));
	EXPECT_EQ(model->getSatColor(), labToRgb({200, 30, 60.02f, 1}) | 0xFF000000u);

	// Out of gamut: the warning follows the end of the edit, which commits to the source.
	Testing::RecordingListener listener;
	lab->setListener(&listener, 0, false);
	model.set(IModel::kSat, 131);
	model.set(IModel::kVal, 50);
	model->updateValues();
	EXPECT_EQ(model.integer(IModel::kGamutWarning), 0) << "not before it is asked";
	model->endEdit();
	EXPECT_EQ(model.integer(IModel::kGamutWarning), isLabInGamut({200, 131, 50, 1}) ? 0 : 1);
	EXPECT_FLOAT_EQ(lab->getLab().chroma, 131);
	EXPECT_EQ(listener.commits, 1);

	model->revert();
	EXPECT_FLOAT_EQ(lab->getLab().chroma, 30);
	model->apply();
	EXPECT_FLOAT_EQ(lab->getLab().chroma, 131);
	model->resetColor();
	EXPECT_FLOAT_EQ(lab->getLab().chroma, 30);
	EXPECT_FLOAT_EQ(model.number(IModel::kSat), 30);
	EXPECT_FALSE(model->isModified());
}

TEST_F(ColorPickerModel, LabWithoutALabSourceKeepsItsRecords)
{
	// A plain colour value is read as nothing: both records stay (0, 0, 0, 1).
	IPtr<UColorValue> plain = colorSource(0xFF336699u);
	OpenModel model(Params::kLabModel, plain);
	const auto* lab = static_cast<LABModel*>(model->getObject());
	EXPECT_FLOAT_EQ(lab->getStart().lightness, 0);
	model.set(IModel::kVal, 50);
	model->updateValues();
	model->endEdit();
	model->revert();
	EXPECT_EQ(plain->getColor(), 0xFF336699u);

	// Without values the missing components read -1 into the record.
	Params params;
	params.modelKind = Params::kLabModel;
	IPtr<IModel> bare = Model::create(params);
	bare->updateValues();
	EXPECT_FLOAT_EQ(static_cast<LABModel*>(bare->getObject())->getCurrent().hue, -1);
	EXPECT_EQ(bare->makeHueStrip(Point(4, 4)), nullptr);
}

TEST_F(ColorPickerModel, TheNullModelHasNothing)
{
	IPtr<UColorValue> source = colorSource(0xFF336699u);
	for(uint8 kind : {uint8(0), uint8(1), uint8(4)})
	{
		OpenModel model(kind, source);
		EXPECT_EQ(model->getValue(IModel::kHue), nullptr);
		EXPECT_EQ(model->findValue("red"), nullptr);
		EXPECT_EQ(model->getSource(), source.get());
		EXPECT_EQ(model->getColor(), 0u);
		EXPECT_FALSE(model->isModified());
		EXPECT_EQ(model->makeSatStrip(Point(4, 4)), nullptr);
		EXPECT_EQ(model->getHueColor() | model->getSatColor() | model->getValColor(), 0u);
		model->copyColor();
		EXPECT_TRUE(PickerClipboard::instance().isEmpty());
		model->resetColor();
		EXPECT_EQ(source->getColor(), 0xFF336699u);
	}
}

} // namespace
} // namespace Quillmark::AppUI::Colors::Pickers
