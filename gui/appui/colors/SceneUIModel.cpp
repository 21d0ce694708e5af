/*
 * Keeps a scene's settings in bindable values and reaches them by name through properties. The
 * property accessors use the value setters and getters, so apart from the id they have no effect
 * before createValues. A committed edit comes back through update, which picks the handler by tag;
 * a stored package goes in through the properties and ends in applyScene. The registry holds
 * references to the models and passes saving, loading and theme notices on to them.
 */
#include "gui/appui/colors/SceneUIModel.h"

#include "gui/values/StringListValue.h"
#include "gui/appui/colors/LabColorValue.h"
#include "gui/appui/colors/SceneUpdates.h"
#include "gui/appui/core/PropertyPackage.h"
#include "graphics/gtk/Color.h"

#include <algorithm>
#include <cmath>

#include "components/TranslatedString.h"

namespace Quillmark::AppUI::Colors {

namespace SceneUIModelDetail {

// Indexes the table directly, so the argument must lie in 0 to 3: 0 and 1 serve the scene mode
// list, 2 and 3 the accent mode list.
const TranslatedString& modeText(int32 which)
{
	static const TranslatedString texts[] = {{u"Dark", "AppUI::Colors"},
	                                         {u"Light", "AppUI::Colors"},
	                                         {u"Auto", "AppUI::Colors"},
	                                         {u"Custom", "AppUI::Colors"}};
	return texts[which];
}

LAB::Color goldLab()
{
	return rgbToLab(GTK::Color(GTK::kGoldColor).toARGB());
}

// The delivery setting a value had before createValues made it deliver at once.
struct ImmediateWhileCreating
{
	Binding::Value* value;
	bool wasImmediate;
};

} // namespace SceneUIModelDetail

SceneUIModel::SceneUIModel(std::string id, int32 order) : id(std::move(id)), order(std::clamp(order, -1, 10000))
{
	auto add = [this](Assets::PropertyBase* property) {
		ownedProperties.emplace_back(property);
		properties.emplace(property->getName(), property);
	};
	using Text = Core::String;
	// Restoring this property changes the model's id, and findModel and loadAssets then match the
	// new one.
	add(new Assets::Property<Text>(
	    "sceneID", [this](const Text& text) { this->id = text; }, [this] { return this->id; }));
	add(new Assets::Property<SceneMode>(
	    "sceneMode", [this](const SceneMode& mode) { setSceneModeValue(mode); }, [this] { return getSceneMode(); }));
	add(new Assets::Property<Text>(
	    "sceneColor", [this](const Text& text) { setSceneColorText(text); }, [this] { return getSceneColorText(); }));
	add(new Assets::Property<AccentMode>(
	    "accentMode", [this](const AccentMode& mode) { setAccentModeValue(mode); }, [this] { return getAccentMode(); }));
	add(new Assets::Property<Text>(
	    "accentColor", [this](const Text& text) { setAccentColorText(text); }, [this] { return getAccentColorText(); }));
	add(new Assets::Property<float>(
	    "sceneContrast",
	    [this](const float& contrast) {
		    // NaN would pass the clamp unchanged.
		    if(!std::isnan(contrast))
			    setContrastValue(std::clamp(contrast, 0.0f, 1.0f));
	    },
	    [this] { return getContrast(); }));
}

SceneUIModel::~SceneUIModel()
{
	// The values may outlive the model in a control: they must not report to it any more.
	for(Binding::Value* value : std::initializer_list<Binding::Value*>{sceneModeValue, sceneColorValue, accentModeValue,
	                                                                    accentColorValue, contrastValue})
		if(value)
			value->setListener(nullptr, value->getTag(), false);
}

void SceneUIModel::createValues()
{
	FUnknown* listenerFace = static_cast<IDependent*>(static_cast<FObject*>(this));
	// Remembers each value's own delivery flag, so that immediate delivery is forced only during
	// the setup.
	std::vector<SceneUIModelDetail::ImmediateWhileCreating> made;
	auto deliverAtOnce = [&made](Binding::Value* value) {
		made.push_back({value, (value->getFlags() & Binding::Value::kImmediate) != 0});
		value->setImmediateUpdate(true);
	};

	sceneModeValue = owned(new Binding::StringListValue);
	deliverAtOnce(sceneModeValue);
	// The order of the strings must match the enumeration: index 0 is kSystem (1), index 1 kDark
	// (2), index 2 kLight (3). Reordering them would change what a stored mode selects.
	sceneModeValue->addString(systemLabel.c_str());
	sceneModeValue->addString(SceneUIModelDetail::modeText(0));
	sceneModeValue->addString(SceneUIModelDetail::modeText(1));
	// The listener is set after the strings, so filling the list reports nothing to the model.
	sceneModeValue->setListener(listenerFace, kSceneModeTag, false);

	sceneColorValue = owned(new Values::LabColorValue);
	deliverAtOnce(sceneColorValue);
	sceneColorValue->setListener(listenerFace, kSceneColorTag, false);

	accentModeValue = owned(new Binding::StringListValue);
	deliverAtOnce(accentModeValue);
	accentModeValue->addString(SceneUIModelDetail::modeText(2));
	accentModeValue->addString(SceneUIModelDetail::modeText(3));
	accentModeValue->setListener(listenerFace, kAccentModeTag, false);

	accentColorValue = owned(new Values::LabColorValue);
	deliverAtOnce(accentColorValue);
	accentColorValue->setListener(listenerFace, kAccentColorTag, false);

	contrastValue = owned(new Binding::IntDefValue(0, 1, 0));
	deliverAtOnce(contrastValue);
	contrastValue->setMin(-20);
	contrastValue->setMax(100);
	contrastValue->setDefault(0);
	contrastValue->setListener(listenerFace, kContrastTag, false);

	for(auto entry = made.rbegin(); entry != made.rend(); ++entry)
		entry->value->setImmediateUpdate(entry->wasImmediate);
}

SceneUIModel::SceneMode SceneUIModel::getSceneMode()
{
	return sceneModeValue ? SceneMode(sceneModeValue->getValue() + 1) : kNoSceneMode;
}

LAB::Color SceneUIModel::getSceneColor()
{
	return sceneColorValue ? sceneColorValue->getLab() : SceneUIModelDetail::goldLab();
}

SceneUIModel::AccentMode SceneUIModel::getAccentMode()
{
	return accentModeValue ? AccentMode(accentModeValue->getValue() + 1) : kNoAccentMode;
}

LAB::Color SceneUIModel::getAccentColor()
{
	return accentColorValue ? accentColorValue->getLab() : SceneUIModelDetail::goldLab();
}

float SceneUIModel::getContrast()
{
	// 0.5 is also what the default integer 0 converts to: 20 / 120 * 0.6 + 0.4.
	return contrastValue ? contrastFromInteger(contrastValue->getValue()) : 0.5f;
}

// Modes come restored from stored settings too: one outside the enumeration is ignored.
void SceneUIModel::setSceneModeValue(SceneMode mode)
{
	// The range test also rejects kNoSceneMode, whose index would be -1; kLight (3) sets index 2.
	if(sceneModeValue && mode >= kSystem && mode <= kLight)
		sceneModeValue->setValue(int32(mode) - 1);
}

void SceneUIModel::setSceneColorValue(const LAB::Color& color)
{
	if(sceneColorValue)
		sceneColorValue->setLab(color);
}

void SceneUIModel::setAccentModeValue(AccentMode mode)
{
	if(accentModeValue && mode >= kAuto && mode <= kCustom)
		accentModeValue->setValue(int32(mode) - 1);
}

void SceneUIModel::setAccentColorValue(const LAB::Color& color)
{
	if(accentColorValue)
		accentColorValue->setLab(color);
}

void SceneUIModel::setContrastValue(float contrast)
{
	// Tested here as well as in the property's setter, because this method can be called directly.
	if(contrastValue && std::isfinite(contrast))
		contrastValue->setValue(contrastToInteger(contrast));
}

std::u16string& SceneUIModel::getText(std::string_view name, std::u16string& text) const
{
	if(name == "sceneName")
		text = sceneName;
	return text;
}

std::string SceneUIModel::getSceneColorText()
{
	return sceneColorValue ? toLabString(sceneColorValue->getLab()) : std::string();
}

std::string SceneUIModel::getAccentColorText()
{
	return accentColorValue ? toLabString(accentColorValue->getLab()) : std::string();
}

void SceneUIModel::setSceneColorText(const std::string& text)
{
	if(sceneColorValue)
		sceneColorValue->setLab(labFromString(text));
}

void SceneUIModel::setAccentColorText(const std::string& text)
{
	if(accentColorValue)
		accentColorValue->setLab(labFromString(text));
}

void SceneUIModel::saveProperties(Assets::PropertyPackage& package) const
{
	package.storeProperties(properties);
}

void SceneUIModel::loadProperties(Assets::PropertyPackage& package)
{
	package.loadProperties(properties);
	// Restoring calls no handler, so without this the scene would keep its old settings.
	applyScene();
}

float SceneUIModel::contrastFromInteger(int32 value)
{
	// Maps -20..100 linearly to 0.4..1.0: 40 gives 60 / 120 = 0.5, times 0.6 is 0.3, plus 0.4 is
	// 0.7. The clamp acts on integers outside that range: -140 gives -0.2 and becomes 0.
	float c = float(value + 20) / 120.0f;
	c = c * 0.6f;
	c = c + 0.4f;
	return std::clamp(c, 0.0f, 1.0f);
}

int32 SceneUIModel::contrastToInteger(float contrast)
{
	// Undoes contrastFromInteger step by step: 0.7 - 0.4 = 0.3, / 0.6 = 0.5, * 120 = 60, - 20 =
	// 40. Contrasts below 0.4 give integers below -20: 0.1 gives -80.
	float v = contrast - 0.4f;
	v = v / 0.6f;
	v = v * 120.0f;
	v = v - 20.0f;
	// A float made from a step lies within rounding of it, on either side: the nearest step, so
	// that every step reads back as itself.
	return Binding::truncateToInt32(std::round(v));
}

Binding::Value* SceneUIModel::findValue(const std::string& name)
{
	Binding::Value* found = nullptr;
	if(name == "sceneMode")
		found = sceneModeValue;
	else if(name == "sceneColor")
		found = sceneColorValue;
	else if(name == "accentMode")
		found = accentModeValue;
	else if(name == "accentColor")
		found = accentColorValue;
	else if(name == "sceneContrast")
		found = contrastValue;
	// The caller must release the reference added here; an unknown name and a value not yet
	// created both give null.
	if(found)
		found->addRef();
	return found;
}

void SceneUIModel::update(CmObject* changed, int32 message)
{
	if(message != kChanged || !changed || !changed->isTypeOf(Binding::Value::kClassName, true))
		return;
	auto* value = static_cast<Binding::Value*>(changed);
	// However many updates the handler requests, the message waits until this scope, or one around
	// it, ends.
	SceneUpdates::DeferScope scope;
	switch(value->getTag())
	{
	case kSceneModeTag:
		onSceneModeChanged(SceneMode(value->getValue() + 1));
		break;
	case kSceneColorTag:
		// The tag alone does not prove the type; being the held value does. The test also drops an
		// edit of a value that a later createValues has replaced.
		if(value == sceneColorValue.get())
			onSceneColorChanged(sceneColorValue->getLab());
		break;
	case kAccentModeTag:
		onAccentModeChanged(AccentMode(value->getValue() + 1));
		break;
	case kAccentColorTag:
		if(value == accentColorValue.get())
			onAccentColorChanged(accentColorValue->getLab());
		break;
	case kContrastTag:
		onContrastChanged(contrastFromInteger(value->getValue()));
		break;
	default:
		break;
	}
}

SceneUIModelRegistryImpl::~SceneUIModelRegistryImpl()
{
	// Popping from the back fixes the release order, which the vector's own destructor does not
	// promise.
	while(!models.empty())
		models.pop_back();
}

void SceneUIModelRegistryImpl::addModel(SceneUIModel* model)
{
	if(!model)
		return;
	// Strictly lower, so equal orders stay in front: adding a 5 to 10, 5, 1 puts it third, before
	// the 1. Without a lower one the model goes to the end.
	auto before = std::find_if(models.begin(), models.end(),
	                           [model](const IPtr<SceneUIModel>& held) { return held->getOrder() < model->getOrder(); });
	models.insert(before, IPtr<SceneUIModel>(model));
}

SceneUIModel* SceneUIModelRegistryImpl::findModel(const std::string& id)
{
	for(const IPtr<SceneUIModel>& model : models)
		if(model->getId() == id)
		{
			model->addRef();
			return model.get();
		}
	return nullptr;
}

void SceneUIModelRegistryImpl::notifyPlatformTheme(const ThemeInfo& info)
{
	// Models added meanwhile wait for the next notice.
	std::vector<IPtr<SceneUIModel>> snapshot = models;
	// The snapshot's references also keep a model alive if a handler removes it from the registry.
	for(const IPtr<SceneUIModel>& model : snapshot)
		model->onPlatformThemeChanged(info);
}

bool SceneUIModelRegistryImpl::saveAssets(Assets::PropertyPackage& sink)
{
	for(const IPtr<SceneUIModel>& model : models)
	{
		// loadAssets finds a package's model by id alone, so a model without one is not saved.
		if(model->getId().empty())
			continue;
		Core::ReferencePtr<Assets::PropertyPackage> package =
		    Core::ReferencePtr<Assets::PropertyPackage>::adopt(Assets::PropertyPackage::create(model->getId()));
		model->saveProperties(*package);
		sink.addPackage(package.get());
	}
	return true;
}

bool SceneUIModelRegistryImpl::loadAssets(const Assets::PropertyPackage& source)
{
	// A model added or removed by a scene being applied does not disturb the walk.
	std::vector<IPtr<SceneUIModel>> snapshot = models;
	for(Assets::PropertyPackage* package : source.getPackages())
	{
		if(!package)
			continue;
		// There is no stop at the first match: models may share an id, and each one restores the
		// package.
		for(const IPtr<SceneUIModel>& model : snapshot)
			if(model->getId() == package->getName())
				model->loadProperties(*package);
	}
	return true;
}

void SceneUIModelRegistryImpl::removeModel(SceneUIModel* model)
{
	// This drops the registry's reference, which may be the last one: a caller that goes on using
	// the model must hold its own.
	std::erase_if(models, [model](const IPtr<SceneUIModel>& held) { return held.get() == model; });
}

SceneUIModelRegistryImpl& getSceneUIModelRegistry()
{
	static SceneUIModelRegistryImpl registry;
	return registry;
}

} // namespace Quillmark::AppUI::Colors
