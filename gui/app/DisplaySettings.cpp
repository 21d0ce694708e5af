#include "gui/app/DisplaySettings.h"

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "base/OneTimeProcedure.h"
#include "components/TranslatedString.h"
#include "core/AlertDialog.h"
#include "files/FNFileSystem.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/preferences/StandardPreferenceTexts.h"
#include "ui/platform/IDisplayOptions.h"
#include "ui/platform/IFactory.h"

namespace Quillmark {

namespace DisplaySettingsDetail {

enum TextIndex
{
	kDisableGPU,
	kHiDPIMode,
	kRestartMessage,
	kApplicationScaling,
	kDefaultScale
};

const TranslatedString& text(int32 index)
{
	static const TranslatedString texts[] = {
	    {u"Disable GPU Acceleration", "DisplaySettings"},
	    {u"HiDPI Mode", "DisplaySettings"},
	    {u"You must restart the application for the HiDPI setting change to take effect.", "DisplaySettings"},
	    {u"Application Scaling", "DisplaySettings"},
	    {u"Default", "DisplaySettings"},
	};
	return texts[index];
}

Preferences::Path makePath(int32 nameIndex)
{
	using Preferences::PreferenceText;
	Preferences::Path path;
	path.setCategory(Preferences::preferenceText(PreferenceText::appearance))
	    .setPage(Preferences::preferenceText(PreferenceText::userInterface))
	    .setSection(Preferences::preferenceText(PreferenceText::generalSection))
	    .setName(text(nameIndex));
	return path;
}

// The manager reports a preference by the name it was filed under (the default text); a
// translated name counts as well.
bool isName(std::u16string_view name, int32 index)
{
	return name == std::u16string_view(text(index).getDefaultText()) || name == std::u16string_view(text(index).text());
}

// The interface of the object itself, else of the factory's extensions; one reference.
template <class I>
I* queryOption(FUnknown* object)
{
	if(!object)
		return nullptr;
	void* found = nullptr;
	if(object->queryInterface(I::iid, &found) == ResultOk && found)
		return static_cast<I*>(found);
	if(auto* factory = dynamic_cast<UI::Platform::IFactory*>(object))
		if(FUnknown* extensions = factory->getExtensions())
			if(extensions->queryInterface(I::iid, &found) == ResultOk && found)
				return static_cast<I*>(found);
	return nullptr;
}

template <class I>
void replaceOption(I*& held, I* fresh)
{
	I* old = held;
	held = fresh;
	if(old)
		old->release();
}

bool registerGPUPreference()
{
	GPUSetting::instance().registerPreference();
	return true;
}

bool registerHiDPIPreference()
{
	HiDPI::Setting::instance().registerPreference();
	return true;
}

bool registerScalePreference()
{
	CustomScaleSetting::instance().initPreferences();
	return true;
}

OneTimeProcedure gGPUProcedure(&registerGPUPreference, "GPUSetting", 0);
OneTimeProcedure gHiDPIProcedure(&registerHiDPIPreference, "Setting", 0);
OneTimeProcedure gScaleProcedure(&registerScalePreference, "CustomScaleSetting", 0);

constexpr double kScaleFactors[CustomScaleSetting::kEntryCount] = {0.5, 0.75, 1.0, 1.25, 1.5};

} // namespace DisplaySettingsDetail

// ---- GPU ----

GPUSetting& GPUSetting::instance()
{
	static GPUSetting setting;
	return setting;
}

GPUSetting::~GPUSetting()
{
	clearOption();
}

const Preferences::Path& GPUSetting::preferencePath()
{
	static const Preferences::Path path = DisplaySettingsDetail::makePath(DisplaySettingsDetail::kDisableGPU);
	return path;
}

void GPUSetting::setOption(FUnknown* object)
{
	using namespace DisplaySettingsDetail;
	if(auto* fresh = queryOption<UI::Platform::IGPUAccelerationOption>(object))
		replaceOption(option, fresh);
}

void GPUSetting::clearOption()
{
	DisplaySettingsDetail::replaceOption<UI::Platform::IGPUAccelerationOption>(option, nullptr);
}

void GPUSetting::registerPreference()
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager || !option)
		return;
	Preferences::Definition definition{Preferences::Value(option->isGPUAccelerationOff())};
	definition.listener = this;
	manager->addPreference(definition, preferencePath());
}

void GPUSetting::preferenceValueChanged(std::u16string_view name, const Preferences::Value& value)
{
	const bool* off = value.getIf<bool>();
	if(!off || !option || !DisplaySettingsDetail::isName(name, DisplaySettingsDetail::kDisableGPU))
		return;
	option->setGPUAcceleration(!*off);
}

// ---- high resolution ----

namespace HiDPI {

Setting& Setting::instance()
{
	static Setting setting;
	return setting;
}

Setting::~Setting()
{
	clearOption();
}

const Preferences::Path& Setting::preferencePath()
{
	static const Preferences::Path path = DisplaySettingsDetail::makePath(DisplaySettingsDetail::kHiDPIMode);
	return path;
}

std::optional<bool> Setting::readEnabled(FStream* stream)
{
	if(!stream)
		return std::nullopt;
	IPtr<FAttributes> tree(new FAttributes, false);
	bool ok = false;
	{
		FXmlArchive archive(stream, FXmlArchive::kRead);
		ok = archive.readAttributes(kRoot, *tree);
	}
	if(!ok)
		return std::nullopt;
	int64 value = 0;
	return tree->getInt64(kEnabled, value) && value != 0;
}

std::optional<bool> Setting::readStoredEnabled()
{
	FStream* stream = FXmlArchive::openFile(kFileName);
	if(!stream)
		return std::nullopt;
	std::optional<bool> result = readEnabled(stream);
	FNFileSystem::instance()->closeFile(stream);
	return result;
}

bool Setting::writeEnabled(bool state)
{
	IPtr<FAttributes> tree(new FAttributes, false);
	tree->setInt64(kEnabled, state ? 1 : 0);
	return FXmlArchive::saveAttributesToFile(kFileName, kRoot, *tree);
}

void Setting::setOption(FUnknown* object, bool defaultEnabled)
{
	auto* fresh = DisplaySettingsDetail::queryOption<UI::Platform::IHiDPIOption>(object);
	if(!fresh)
		return;
	enabled = readStoredEnabled().value_or(defaultEnabled);
	DisplaySettingsDetail::replaceOption(option, fresh);
	option->setHiDPIMode(enabled);
}

void Setting::clearOption()
{
	DisplaySettingsDetail::replaceOption<UI::Platform::IHiDPIOption>(option, nullptr);
}

void Setting::registerPreference()
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager || !option)
		return;
	Preferences::Definition definition{Preferences::Value(enabled)};
	definition.listener = this;
	manager->addPreference(definition, preferencePath());
}

std::optional<bool> Setting::getModeValue() const
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return std::nullopt;
	std::optional<Preferences::Value> value = manager->getValue(preferencePath());
	if(!value || !value->is<bool>())
		return std::nullopt;
	return *value->getIf<bool>();
}

void Setting::setModeValue(bool state)
{
	Preferences::setValue(preferencePath(), Preferences::Value(state));
}

void Setting::preferenceValueChanged(std::u16string_view name, const Preferences::Value& value)
{
	using namespace DisplaySettingsDetail;
	const bool* state = value.getIf<bool>();
	if(!state || !isName(name, kHiDPIMode) || *state == enabled)
		return;
	// The restart is asked for only once the choice is stored; a failed write says so instead.
	if(writeEnabled(*state))
		Alert::showInformation(text(kRestartMessage).text());
	else
	{
		String message(u"Could not store the setting \"");
		message.append(text(kHiDPIMode).text()).append(u"\".");
		message.toWideString();
		Alert::showError(message.text16());
	}
}

} // namespace HiDPI

// ---- custom scale ----

CustomScaleSetting& CustomScaleSetting::instance()
{
	static CustomScaleSetting setting;
	return setting;
}

const Preferences::Path& CustomScaleSetting::preferencePath()
{
	static const Preferences::Path path = DisplaySettingsDetail::makePath(DisplaySettingsDetail::kApplicationScaling);
	return path;
}

double CustomScaleSetting::factorOf(int64 index)
{
	if(index < 0 || index >= kEntryCount)
		return 1.0;
	return DisplaySettingsDetail::kScaleFactors[index];
}

void CustomScaleSetting::setScaleCallback(const ScaleCallback& callback)
{
	scaleCallback = callback;
	if(scaleCallback)
		scaleCallback(getScaleFactor());
}

std::optional<int32> CustomScaleSetting::readLegacyScaling(FStream* stream)
{
	if(!stream)
		return std::nullopt;
	IPtr<FAttributes> tree(new FAttributes, false);
	bool ok = false;
	{
		FXmlArchive archive(stream, FXmlArchive::kRead);
		ok = archive.readAttributes(kLegacyRoot, *tree);
	}
	int32 value = 0;
	if(!ok || !tree->getInt32(kLegacyAttribute, value))
		return std::nullopt;
	return value;
}

std::optional<int32> CustomScaleSetting::importLegacyScaling()
{
	FStream* stream = FXmlArchive::openFile(kLegacyFileName);
	if(!stream)
		return std::nullopt;
	std::optional<int32> value = readLegacyScaling(stream);
	FNFileSystem::instance()->closeFile(stream);
	if(value)
		FXmlArchive::deleteFile(kLegacyFileName);
	return value;
}

void CustomScaleSetting::initPreferences()
{
	using namespace DisplaySettingsDetail;
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return;
	Preferences::Definition definition{Preferences::Value(scaleIndex)};
	for(const char16* option : {u"-50%", u"-25%", text(kDefaultScale).text(), u"+25%", u"+50%"})
		definition.items.emplace_back(option);
	definition.listener = this;
	definition.defaultsGroup = Preferences::SettingsNames::kScaleSettingSection;
	definition.defaultsKey = Preferences::SettingsNames::kScaling;
	definition.legacyLoader = [](FDefaultPool&, Preferences::IPreference*) -> std::optional<Preferences::Value> {
		if(std::optional<int32> value = importLegacyScaling())
			return Preferences::Value(*value);
		return std::nullopt;
	};
	manager->addPreference(definition, preferencePath());
}

void CustomScaleSetting::preferenceValueChanged(std::u16string_view name, const Preferences::Value& value)
{
	const int32* index = value.getIf<int32>();
	if(!index || !DisplaySettingsDetail::isName(name, DisplaySettingsDetail::kApplicationScaling) || *index == scaleIndex)
		return;
	// The whole value is kept: one outside the table gives the factor 1, never a wrapped entry.
	scaleIndex = *index;
	if(scaleCallback)
		scaleCallback(getScaleFactor());
}

namespace DisplaySettings {

void installOptions(bool highResolutionDefault)
{
	UI::Platform::IFactory* factory = UI::Platform::getFactory();
	if(!factory)
		return;
	HiDPI::Setting::instance().setOption(factory, highResolutionDefault);
	GPUSetting::instance().setOption(factory);
}

void releaseOptions()
{
	HiDPI::Setting::instance().clearOption();
	GPUSetting::instance().clearOption();
}

} // namespace DisplaySettings

} // namespace Quillmark
