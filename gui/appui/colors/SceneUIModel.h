#pragma once
// The user's settings of a colour scene as bindable values (scene mode, scene colour, accent
// mode, accent colour, contrast): a committed edit of one becomes one call of the scene's
// handler; the same settings as named properties that a property package stores and restores;
// and the process-wide registry of these models, ordered by priority, which passes
// the platform's theme changes on to each.

#include "base/CmObject.h"
#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/core/Property.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark::Binding {
class IntDefValue;
class StringListValue;
class Value;
} // namespace Quillmark::Binding

namespace Quillmark::AppUI::Values {
class LabColorValue;
}

namespace Quillmark::AppUI::Assets {
class PropertyPackage;
}

namespace Quillmark::AppUI::Colors {

class Scene;

class SceneUIModel : public CmObject
{
public:
	SW_OBJECT_CLASS_NAMED("AppUI::Colors::SceneUIModel", CmObject)

	// The list index plus 1; 0 without a value.
	enum SceneMode : int32
	{
		kNoSceneMode = 0,
		kSystem = 1,
		kDark = 2,
		kLight = 3
	};
	enum AccentMode : int32
	{
		kNoAccentMode = 0,
		kAuto = 1,
		kCustom = 2
	};
	// The tags under which the values report.
	enum Tag : int32
	{
		kSceneModeTag = 1000,
		kSceneColorTag,
		kAccentModeTag,
		kAccentColorTag,
		kContrastTag
	};

	// The order is held to -1..10000; models with a higher order come first. The six properties
	// exist from here on: "sceneID", "sceneMode", "sceneColor", "accentMode", "accentColor",
	// "sceneContrast".
	SceneUIModel(std::string id, int32 order);
	~SceneUIModel() override;
	SceneUIModel(const SceneUIModel&) = delete;
	SceneUIModel& operator=(const SceneUIModel&) = delete;
	CmObject* clone() const override { return nullptr; }

	const std::string& getId() const { return id; }
	int32 getOrder() const { return order; }
	const std::u16string& getSceneName() const { return sceneName; }
	const std::u16string& getSystemLabel() const { return systemLabel; }
	void setSceneName(std::u16string text) { sceneName = std::move(text); }
	// Before createValues, to show as the first scene mode.
	void setSystemLabel(std::u16string text) { systemLabel = std::move(text); }

	// Makes the five values (replacing earlier ones), each reporting to this model.
	void createValues();

	// Safe without values: 0, Gold and 0.5 then.
	SceneMode getSceneMode();
	LAB::Color getSceneColor();
	AccentMode getAccentMode();
	LAB::Color getAccentColor();
	float getContrast();
	// Each does nothing without its value, and none calls a handler.
	void setSceneModeValue(SceneMode mode);
	void setSceneColorValue(const LAB::Color& color);
	void setAccentModeValue(AccentMode mode);
	void setAccentColorValue(const LAB::Color& color);
	void setContrastValue(float contrast);

	// "sceneMode", "sceneColor", "accentMode", "accentColor", "sceneContrast"; a new reference,
	// or null.
	Binding::Value* findValue(const std::string& name);

	// The scene name for "sceneName"; any other name leaves the text as it was.
	std::u16string& getText(std::string_view name, std::u16string& text) const;
	// The LAB texts of the colours; empty without a value. A text that does not parse sets
	// the fallback colour of the LAB texts.
	std::string getSceneColorText();
	std::string getAccentColorText();
	void setSceneColorText(const std::string& text);
	void setAccentColorText(const std::string& text);

	// Setting a property calls no handler; a value of another alternative answers false.
	const Assets::PropertyMap& getProperties() const { return properties; }
	void saveProperties(Assets::PropertyPackage& package) const;
	// The properties the package holds under their own alternative, then applyScene.
	void loadProperties(Assets::PropertyPackage& package);

	// Contrast integer (-20 to 100) and float (0 to 1), in single precision. The integer of a
	// huge float saturates at the int32 range.
	static float contrastFromInteger(int32 value);
	static int32 contrastToInteger(float contrast);

	// A committed edit of one of the values (message 1) calls its handler inside one deferred
	// scope; everything else is ignored.
	using CmObject::update;
	void update(CmObject* changed, int32 message) override;

	// ---- what the concrete scene does ----
	virtual Scene* getScene() = 0;
	virtual void onPlatformThemeChanged(const ThemeInfo& info) = 0;
	virtual void onSceneModeChanged(SceneMode mode) = 0;
	virtual void onSceneColorChanged(const LAB::Color& color) = 0;
	virtual void onContrastChanged(float contrast) = 0;
	virtual void onAccentColorChanged(const LAB::Color& color) = 0;
	virtual void onAccentModeChanged(AccentMode mode) = 0;
	// Brings the scene in line with every current setting.
	virtual void applyScene() = 0;

private:
	std::string id;
	int32 order;
	std::u16string sceneName;
	std::u16string systemLabel;
	IPtr<Binding::StringListValue> sceneModeValue;
	IPtr<Values::LabColorValue> sceneColorValue;
	IPtr<Binding::StringListValue> accentModeValue;
	IPtr<Values::LabColorValue> accentColorValue;
	IPtr<Binding::IntDefValue> contrastValue;
	std::vector<std::unique_ptr<Assets::PropertyBase>> ownedProperties;
	Assets::PropertyMap properties;
};

class SceneUIModelRegistry
{
public:
	// Before the first model of a lower order; equal orders keep the order of adding.
	virtual void addModel(SceneUIModel* model) = 0;
	// The first model with that id, with a reference added; or null.
	virtual SceneUIModel* findModel(const std::string& id) = 0;
	virtual const std::vector<IPtr<SceneUIModel>>& getModels() const = 0;
	// Every model's onPlatformThemeChanged, in registry order.
	virtual void notifyPlatformTheme(const ThemeInfo& info) = 0;
	// One child package named after the id of every model that has one, holding its
	// properties; true.
	virtual bool saveAssets(Assets::PropertyPackage& sink) = 0;
	// Every child package of the source (null ones skipped) restores each model of its name,
	// which then applies its scene; true.
	virtual bool loadAssets(const Assets::PropertyPackage& source) = 0;

protected:
	~SceneUIModelRegistry() = default;
};

class SceneUIModelRegistryImpl final : public SceneUIModelRegistry
{
public:
	SceneUIModelRegistryImpl() = default;
	// Releases the models from the last to the first.
	~SceneUIModelRegistryImpl();

	void addModel(SceneUIModel* model) override;
	SceneUIModel* findModel(const std::string& id) override;
	const std::vector<IPtr<SceneUIModel>>& getModels() const override { return models; }
	void notifyPlatformTheme(const ThemeInfo& info) override;
	bool saveAssets(Assets::PropertyPackage& sink) override;
	bool loadAssets(const Assets::PropertyPackage& source) override;
	// For a model that ends before the registry (a static one at exit).
	void removeModel(SceneUIModel* model);

private:
	std::vector<IPtr<SceneUIModel>> models;
};

// The process's registry, made on first use.
SceneUIModelRegistryImpl& getSceneUIModelRegistry();

} // namespace Quillmark::AppUI::Colors
