// The application scene with a platform scheme of the tests' own: its values after start-up,
// the scene settings, the platform's appearance and accent, the colour preferences, one
// deferred run for a group of changes, colour slots, and window backgrounds.

#include "ViewTestSupport.h"

#include <functional>

#include "base/FMessenger.h"
#include "gui/values/StringListValue.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/appui/colors/LabColorValue.h"
#include "gui/appui/colors/PlatformTheme.h"
#include "gui/appui/colors/SceneUpdates.h"
#include "gui/appui/core/PropertyPackage.h"
#include "gui/view/PlatformSchemeListeners.h"
#include "ui/platform/MacFactory.h"
#include "ui/platform/NoFactory.h"

namespace Quillmark::AppUI::Colors {

namespace {

// Runs the application scene and its parts against a platform scheme whose answers are plain
// fields the tests can change. An edit of a scene value or a change of the platform reaches the
// scene, which passes mode, colour and contrast to the algorithm; the tests compare that with
// colours worked out by their own fitting functions. Dependents, actors and colour slots follow
// only when the messenger delivers, so tests deliver before they look at them. The factory has to
// be published before the scene starts and destroyed after the last delivery. Further tests use
// models that count their handler calls, in registries of their own where notices would otherwise
// mix.
class ThemeScheme : public UI::Platform::NoScheme
{
public:
	tresult setListener(UI::Platform::ISchemeListener* newListener) override
	{
		listener = newListener;
		return ResultOk;
	}
	tresult getNamedColor(const char8* name, uint32& argb) override
	{
		// An unknown name and a missing accent fail alike, and the caller's variable is left
		// untouched in both cases.
		if(std::strcmp(name, "Accent") != 0 || !hasAccent)
			return 2;
		argb = accent;
		return ResultOk;
	}
	tresult getAppearance(int32& value) override
	{
		// The field is written even when the result is a failure, so a reader that ignored the
		// result would take 2 for the appearance where 0 is expected.
		value = appearance;
		return appearanceFails ? ResultNotImplemented : ResultOk;
	}
	// What the platform does when the user changes the system settings.
	void change(int32 newAppearance, uint32 newAccent)
	{
		// Both fields are set before the notice, because the listener reads them back while it is
		// being told.
		appearance = newAppearance;
		accent = newAccent;
		// Null until somebody registers, so a change before that is just stored.
		if(listener)
			listener->appearanceChanged();
	}

	int32 appearance = 2;
	uint32 accent = 0xFF3060C0u;
	bool hasAccent = true;
	bool appearanceFails = false;
	UI::Platform::ISchemeListener* listener = nullptr;
};

class ThemeFactory final : public UI::Platform::NoFactory
{
public:
	UI::Platform::IScheme* getScheme() override { return &scheme; }
	// A member and not a separate object: it lives exactly as long as the factory, and the tests
	// reach it through their factory pointer.
	ThemeScheme scheme;
};

void deliverSceneMessages()
{
	// Delivering one message may post another, so a few more rounds follow to reach those as well.
	for(int32 round = 0; round < 3; ++round)
		FMessenger::instance()->deliverMessages();
}

LAB::Color fittedDark(const LAB::Color& color)
{
	// Maps chroma 0 to 131 onto 5 to 15 and lightness 0 to 100 onto 5 to 20; hue and alpha stay.
	// For {210, 50, 50, 1} that gives a chroma of about 8.82 and a lightness of 12.5.
	return {color.hue, 5 + 10 * std::clamp(color.chroma / 131.0f, 0.0f, 1.0f),
	        5 + 15 * std::clamp(color.lightness / 100.0f, 0.0f, 1.0f), color.alpha};
}

LAB::Color fittedLight(const LAB::Color& color)
{
	// The light counterpart: chroma lands in 5 to 10 and lightness in 80 to 100, so {210, 50, 50,
	// 1} becomes a chroma of about 6.91 and a lightness of 90.
	return {color.hue, 5 + 5 * std::clamp(color.chroma / 131.0f, 0.0f, 1.0f),
	        80 + 20 * std::clamp(color.lightness / 100.0f, 0.0f, 1.0f), color.alpha};
}

void expectSameLab(const LAB::Color& a, const LAB::Color& b)
{
	// The comparison has a tolerance and answers only yes or no, so both colours are printed to
	// make a failure readable.
	EXPECT_TRUE(Values::LabColorValue::isNearlyEqual(a, b))
	    << a.hue << "," << a.chroma << "," << a.lightness << "," << a.alpha << " vs " << b.hue << "," << b.chroma << ","
	    << b.lightness << "," << b.alpha;
}

// Commits a control's edit of one of the scene's values.
void commitEdit(const char* name, int32 value)
{
	IPtr<Binding::Value> found = owned(AppSceneImpl::instance()->findValue(name));
	// A failed assertion leaves only this helper; the calling test runs on.
	ASSERT_TRUE(found) << name;
	// An edit, unlike the plain setters, reaches the scene's handlers, which is how the algorithm
	// hears of it.
	found->performEdit(value);
}

class SceneLogDependent : public IAppSceneDependent
{
public:
	// The test only constructs this object and registers it nowhere, so being constructed is
	// enough to be told. The actor below has to be added by hand.
	explicit SceneLogDependent(std::vector<std::string>& log) : log(log) {}
	void onAppSceneChanged() override { log.push_back("dependents"); }
	std::vector<std::string>& log;
};

class SceneLogActor : public Actor
{
public:
	explicit SceneLogActor(std::vector<std::string>& log) : log(log) {}
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	// Counts are fixed because the actor lives on the test's stack and nobody may delete it.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	UView* getActorView() override { return nullptr; }
	void sceneChanged(uint32) override { log.push_back("actors"); }
	std::vector<std::string>& log;
};

// A scene UI model that counts its handler calls.
class CountingModel final : public SceneUIModel
{
public:
	using SceneUIModel::SceneUIModel;
	// There is no scene behind this model; the tests look only at which handlers were called.
	Scene* getScene() override { return nullptr; }
	// The id is part of the entry, so a notice can be traced to the model that got it.
	void onPlatformThemeChanged(const ThemeInfo& info) override { calls.push_back("theme " + getId()); }
	void onSceneModeChanged(SceneMode mode) override { calls.push_back("mode " + std::to_string(mode)); }
	void onSceneColorChanged(const LAB::Color&) override { calls.push_back("scene colour"); }
	void onContrastChanged(float contrast) override { calls.push_back("contrast " + std::to_string(contrast)); }
	void onAccentColorChanged(const LAB::Color&) override { calls.push_back("accent colour"); }
	void onAccentModeChanged(AccentMode mode) override { calls.push_back("accent mode " + std::to_string(mode)); }
	void applyScene() override { calls.push_back("apply"); }
	std::vector<std::string> calls;
};

class AppSceneTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		factory = new ThemeFactory;
		// The platform gets the pointer together with its deleter, so the fixture never deletes
		// it. The cast back to the real type makes the right destructor run, and the fixture's
		// pointer is good until destroyMacFactory.
		ASSERT_TRUE(UI::Platform::MacFactory::publish(factory, [](UI::Platform::IFactory* made) {
			delete static_cast<ThemeFactory*>(made);
		}));
		// Comes after publishing, since the start reads the platform's appearance and accent.
		initAppScene();
		// Works off what the start left pending, so a test counts only the updates it causes
		// itself.
		deliverSceneMessages();
		scene = AppSceneImpl::instance();
		algorithm = scene->getAlgorithm();
	}
	void TearDown() override
	{
		// Updates still pending run while the factory exists; after the next line there is no
		// scheme to ask.
		deliverSceneMessages();
		UI::Platform::destroyMacFactory();
	}

	ThemeScheme& platform() { return factory->scheme; }

	ThemeFactory* factory = nullptr;
	AppSceneImpl* scene = nullptr;
	IAlgorithm* algorithm = nullptr;
	// The colour the scene starts with, for scene and accent alike; the expectations are derived
	// from it.
	const LAB::Color initial{210, 50, 50, 1};
};

} // namespace

TEST_F(AppSceneTest, ValuesAfterStartUp)
{
	EXPECT_EQ(AppScene::instance(), static_cast<IScene*>(scene));
	// The algorithm says 2 for dark and 3 for light, as do the model's own modes. The list control
	// counts from 0 instead, so Dark is entry 1 there.
	EXPECT_EQ(algorithm->getSceneMode(), 2);
	const uint32 fitted = labToRgb({210, 5 + 10 * 50 / 131.0f, 5 + 15 * 0.5f, 1});
	EXPECT_EQ(algorithm->getSceneColor(), fitted);
	// Colours 2 and 15 go with the accent. At the start the accent equals the scene colour, so all
	// three are the same.
	EXPECT_EQ(algorithm->getColor(2), fitted);
	EXPECT_EQ(algorithm->getColor(15), fitted);
	EXPECT_FLOAT_EQ(algorithm->getContrast(), 0.5f);

	EXPECT_EQ(scene->getId(), "AppScene");
	EXPECT_EQ(scene->getOrder(), 10000);
	EXPECT_EQ(scene->getSceneName(), u"Application");
	EXPECT_EQ(scene->SceneUIModel::getSceneMode(), SceneUIModel::kDark);
	EXPECT_EQ(scene->getAccentMode(), SceneUIModel::kAuto);
	expectSameLab(scene->SceneUIModel::getSceneColor(), initial);
	expectSameLab(scene->getAccentColor(), initial);
	IPtr<Binding::Value> modes = owned(scene->findValue("sceneMode"));
	auto* list = castTo<Binding::StringListValue>(modes.get());
	ASSERT_NE(list, nullptr);
	ASSERT_EQ(list->getCount(), 3);
	EXPECT_EQ(std::u16string(list->getStringAt(0)), u"System");
	EXPECT_EQ(std::u16string(list->getStringAt(2)), u"Light");
	// An unknown name gives null, so there is no reference to give back.
	EXPECT_EQ(scene->findValue("noSuchValue"), nullptr);

	// The platform was read once: its appearance and accent.
	const PlatformTheme::Info& info = PlatformTheme::instance().getInfo();
	EXPECT_EQ(info.appearance, 2);
	// The platform's accent has been read but not used: the scene starts in Dark, not in System,
	// and keeps its own colour.
	expectSameLab(info.accent, rgbToLab(0xFF3060C0u));
	EXPECT_EQ(getSceneUIModelRegistry().findModel("AppScene"), static_cast<SceneUIModel*>(scene));
}

TEST_F(AppSceneTest, ChoosingAModeResetsTheContrast)
{
	commitEdit("sceneContrast", 59);
	// One step is 0.005 around a middle of 0.5, so 59 gives 0.5 + 0.295 = 0.795.
	EXPECT_NEAR(algorithm->getContrast(), 0.795, 1e-4);
	// Entry 2 of the list is Light, which is mode 3: the mode is the list entry plus one.
	commitEdit("sceneMode", 2);
	EXPECT_EQ(scene->SceneUIModel::getSceneMode(), SceneUIModel::kLight);
	EXPECT_EQ(algorithm->getSceneMode(), 3);
	EXPECT_FLOAT_EQ(scene->getContrast(), 0.5f);
	EXPECT_FLOAT_EQ(algorithm->getContrast(), 0.5f);
	// The scene's own colour did not change; only its fitting went from the dark range to the
	// light one.
	EXPECT_EQ(algorithm->getSceneColor(), labToRgb(fittedLight(initial)));
	// Setting a value directly tells no handler.
	scene->setSceneModeValue(SceneUIModel::kDark);
	// The model now says Dark while the algorithm stays at 3, because no handler passed the new
	// mode on.
	EXPECT_EQ(algorithm->getSceneMode(), 3);
}

TEST_F(AppSceneTest, SystemModeFollowsThePlatform)
{
	// Entry 0 is System. The scene takes over the accent that was read at the start, without
	// waiting for a change of the platform.
	commitEdit("sceneMode", 0);
	const LAB::Color accent = rgbToLab(0xFF3060C0u);
	expectSameLab(scene->SceneUIModel::getSceneColor(), accent);
	EXPECT_EQ(algorithm->getSceneMode(), 2);
	EXPECT_EQ(algorithm->getSceneColor(), labToRgb(fittedDark(accent)));

	// Accent Auto: both colours follow the platform's accent.
	platform().change(2, 0xFFC03060u);
	const LAB::Color pink = rgbToLab(0xFFC03060u);
	expectSameLab(scene->SceneUIModel::getSceneColor(), pink);
	expectSameLab(scene->getAccentColor(), pink);
	EXPECT_EQ(algorithm->getSceneColor(), labToRgb(fittedDark(pink)));

	// Accent Custom: only the scene colour follows.
	commitEdit("accentMode", 1);
	platform().change(2, 0xFF30C060u);
	expectSameLab(scene->SceneUIModel::getSceneColor(), rgbToLab(0xFF30C060u));
	// Still the pink from before the switch to Custom, although the platform has moved on to
	// green.
	expectSameLab(scene->getAccentColor(), pink);

	// Light appearance gives Light; a high-contrast one gives mode 0, so the mode stays.
	platform().change(1, 0xFF30C060u);
	EXPECT_EQ(algorithm->getSceneMode(), 3);
	// Kept so that the next step can show that neither the mode nor the colour moved.
	const uint32 lightColour = algorithm->getSceneColor();
	platform().change(3, 0xFF30C060u);
	EXPECT_EQ(algorithm->getSceneMode(), 3);
	EXPECT_EQ(algorithm->getSceneColor(), lightColour);

	// A platform that cannot tell its appearance or accent: appearance 0, accent Gold.
	platform().hasAccent = false;
	platform().appearanceFails = true;
	// Both arguments are ignored: the accent query fails, and the appearance query fails although
	// it writes the 2. The theme must go by the result and not by the value written.
	platform().change(2, 0);
	EXPECT_EQ(PlatformTheme::instance().getInfo().appearance, 0);
	expectSameLab(PlatformTheme::instance().getInfo().accent, rgbToLab(0xFFFFCC66u));
}

TEST_F(AppSceneTest, OutsideSystemModeThePlatformChangesNothing)
{
	const uint32 before = algorithm->getSceneColor();
	// Light and pink would change both mode and colour if the scene were in System; in Dark they
	// only reach the theme's own reading.
	platform().change(1, 0xFFC03060u);
	EXPECT_EQ(algorithm->getSceneColor(), before);
	EXPECT_EQ(algorithm->getSceneMode(), 2);
	expectSameLab(scene->SceneUIModel::getSceneColor(), initial);
	// An accent change below 0.01 in every component is no change at all.
	PlatformTheme::Info seen = PlatformTheme::instance().getInfo();
	PlatformTheme::instance().refresh();
	EXPECT_TRUE(isSameThemeInfo(seen, PlatformTheme::instance().getInfo()));
}

TEST_F(AppSceneTest, TheAccentFollowsTheSceneColourInAutoMode)
{
	IPtr<Binding::Value> value = owned(scene->findValue("sceneColor"));
	auto* colour = static_cast<Values::LabColorValue*>(value.get());
	const LAB::Color green{150, 80, 60, 1};
	// Performed and not merely set, so that the handlers run; the accent is on Auto and takes the
	// same green.
	colour->performLab(green);
	expectSameLab(scene->getAccentColor(), green);
	EXPECT_EQ(algorithm->getSceneColor(), labToRgb(fittedDark(green)));
	// The accent colour reached the algorithm with the next change.
	commitEdit("sceneContrast", 20);
	EXPECT_EQ(algorithm->getColor(2), labToRgb(fittedDark(green)));
	EXPECT_EQ(algorithm->getColor(15), labToRgb(fittedDark(green)));
}

TEST_F(AppSceneTest, ColourPreferences)
{
	Preference::Coordinator& coordinator = Preference::Coordinator::instance();
	EXPECT_TRUE(coordinator.hasDependent(scene));
	// Remembers the computed colours, so that the end can show they come back once the preference
	// is gone.
	const uint32 sceneColour = algorithm->getSceneColor(), ruler = algorithm->getColor(155);
	coordinator.notifyDependents(2, 0xFF112233u);
	EXPECT_EQ(algorithm->getSceneColor(), sceneColour) << "role 2 changes nothing in the scene";
	EXPECT_EQ(algorithm->getColor(155), ruler);

	// Role 8 replaces colour 155 and role 9 colour 157. Further down, role 1 replaces both 2 and
	// 15, and role 0 the scene colour itself.
	coordinator.notifyDependents(8, 0xFF112233u);
	coordinator.notifyDependents(9, 0xFF445566u);
	EXPECT_EQ(algorithm->getColor(155), 0xFF112233u);
	EXPECT_EQ(getAppColor(157), 0xFF445566u);
	coordinator.notifyDependents(1, 0xFF778899u);
	EXPECT_EQ(algorithm->getColor(2), 0xFF778899u);
	EXPECT_EQ(algorithm->getColor(15), 0xFF778899u);
	// An alpha of zero is what makes a preference inactive, whatever the other components hold:
	// 0x00112233 removes the colour just as 0 does.
	coordinator.notifyDependents(8, 0x00112233u);
	coordinator.notifyDependents(9, 0);
	EXPECT_EQ(algorithm->getColor(155), ruler) << "an inactive preference removes the custom colour";
	coordinator.notifyDependents(0, 0xFF204060u);
	// A preferred scene colour is used as it is and is not fitted to the dark range.
	EXPECT_EQ(algorithm->getSceneColor(), 0xFF204060u);
}

TEST_F(AppSceneTest, AGroupOfChangesRunsTheUpdatersOnceInOrder)
{
	std::vector<std::string> log;
	SceneLogDependent dependent(log);
	SceneLogActor actor(log);
	scene->addActor(&actor);
	// Drops whatever adding the actor may have logged, so only the group below counts.
	log.clear();
	{
		// Holds the updates back while it lives, so three changes ask for one run together; its
		// end lets the run be delivered.
		SceneUpdates::DeferScope scope;
		scene->setSceneColor(0xFF204060u);
		scene->setContrast(0.8f);
		scene->setSceneMode(3);
		deliverSceneMessages();
		EXPECT_TRUE(log.empty()) << "nothing runs before the scope ends";
	}
	deliverSceneMessages();
	// One entry each for three changes, and the dependents are told before the actors.
	EXPECT_EQ(log, (std::vector<std::string>{"dependents", "actors"}));
	// Unchanged values request nothing; a contrast that is no number is ignored.
	log.clear();
	scene->setSceneColor(0xFF204060u);
	// 0.805 is only 0.005 away from 0.8, which counts as no change, so the algorithm keeps 0.8.
	scene->setContrast(0.805f);
	scene->setContrast(std::numeric_limits<float>::quiet_NaN());
	scene->setSceneMode(3);
	EXPECT_FALSE(SceneUpdates::isUpdatePending());
	EXPECT_FLOAT_EQ(algorithm->getContrast(), 0.8f);
	// The actor lives on the stack and has to leave the scene before it is destroyed.
	scene->removeActor(&actor);
}

TEST_F(AppSceneTest, ColourSlotsFollowTheScene)
{
	AppColor slot(25);
	EXPECT_EQ(slot.toARGB(), getAppColor(25));
	auto second = std::make_unique<AppColor>(4);
	AppColor copy = *second;
	// The source goes before the scene changes. The copy can follow the change only if it is
	// registered in its own right.
	second.reset();
	scene->setSceneColor(0xFF602040u);
	EXPECT_NE(slot.toARGB(), getAppColor(25)) << "a slot changes with the deferred update";
	deliverSceneMessages();
	EXPECT_EQ(slot.toARGB(), getAppColor(25));
	EXPECT_EQ(copy.toARGB(), getAppColor(4)) << "a copy is a slot of its own";
	EXPECT_EQ(slot.getColorId(), 25);
}

TEST(PlatformThemeTest, ReadingsNotifyTheModelsOnlyWhenTheyChange)
{
	auto* factory = new ThemeFactory;
	ASSERT_TRUE(UI::Platform::MacFactory::publish(factory, [](UI::Platform::IFactory* made) {
		delete static_cast<ThemeFactory*>(made);
	}));
	factory->scheme.appearanceFails = true;
	factory->scheme.hasAccent = false;
	SceneUIModelRegistryImpl& registry = getSceneUIModelRegistry();
	// Orders -1 and 9000 put the two at opposite ends of the registry, and both must hear each
	// change exactly once.
	IPtr<CountingModel> low = owned(new CountingModel("low", -1)), high = owned(new CountingModel("high", 9000));
	registry.addModel(low);
	registry.addModel(high);
	std::vector<std::string> heard;
	{
		// A theme of its own, so that its first reading is the first.
		PlatformThemeImpl theme;
		theme.refresh();
		EXPECT_EQ(theme.getInfo().appearance, 0);
		expectSameLab(theme.getInfo().accent, rgbToLab(0xFFFFCC66u));
		EXPECT_EQ(low->calls.size(), 1u) << "Gold differs from the transparent black it starts with";
		theme.refresh();
		EXPECT_EQ(low->calls.size(), 1u) << "an unchanged reading tells nobody";
		// Light to dark: every model once, in registry order.
		high->calls.clear();
		low->calls.clear();
		// The appearance can now be read while the accent still fails, so the accent stays Gold
		// and only the appearance makes a difference. It goes from 0 to 1 and then to 2, which
		// makes two notices for each model.
		factory->scheme.appearanceFails = false;
		factory->scheme.appearance = 1;
		theme.onSchemeChanged(&factory->scheme);
		factory->scheme.appearance = 2;
		theme.onSchemeChanged(&factory->scheme);
		EXPECT_EQ(theme.getInfo().appearance, 2);
		EXPECT_EQ(high->calls.size(), 2u);
		EXPECT_EQ(low->calls.size(), 2u);
	}
	// This registry is shared with the rest of the program, so the counting models must leave it.
	// The theme made above is already gone when the factory is destroyed.
	registry.removeModel(low);
	registry.removeModel(high);
	UI::Platform::destroyMacFactory();
}

TEST(ColorDependentTest, DependentsAreToldInTheOrderTheyWereMade)
{
	std::vector<int32> order;
	struct Dependent final : Preference::ColorDependent
	{
		Dependent(std::vector<int32>& order, int32 number) : order(order), number(number) {}
		void onPreferenceColorChanged(uint32 role, uint32) override
		{
			// Only the role this test sends is recorded, so other notices cannot disturb the
			// order.
			if(role == 12)
				order.push_back(number);
		}
		std::vector<int32>& order;
		int32 number;
	};
	Dependent first(order, 1), second(order, 2);
	// Held by pointer so that it can be destroyed between the two notices; the second one then
	// stops at 2.
	auto third = std::make_unique<Dependent>(order, 3);
	Preference::Coordinator::instance().notifyDependents(12, 0xFF000000u);
	third.reset();
	Preference::Coordinator::instance().notifyDependents(12, 0xFF000000u);
	EXPECT_EQ(order, (std::vector<int32>{1, 2, 3, 1, 2}));
}

TEST(SceneUIModelTest, AModelWithoutValues)
{
	IPtr<CountingModel> model = owned(new CountingModel("empty", 3));
	// createValues was never called, so each getter answers with a default: no mode, Gold and a
	// contrast of 0.5.
	EXPECT_EQ(model->getSceneMode(), SceneUIModel::kNoSceneMode);
	EXPECT_EQ(model->getAccentMode(), SceneUIModel::kNoAccentMode);
	expectSameLab(model->getSceneColor(), rgbToLab(0xFFFFCC66u));
	expectSameLab(model->getAccentColor(), rgbToLab(0xFFFFCC66u));
	EXPECT_EQ(model->getContrast(), 0.5f);
	// With no value to write to, the setters do nothing and do not create one.
	model->setSceneModeValue(SceneUIModel::kLight);
	model->setContrastValue(0.9f);
	model->setSceneColorValue({100, 10, 10, 1});
	EXPECT_EQ(model->getSceneMode(), SceneUIModel::kNoSceneMode);
	EXPECT_EQ(model->findValue("sceneMode"), nullptr);
	EXPECT_TRUE(model->calls.empty());
}

TEST(SceneUIModelTest, ValuesReportCommittedEditsOnly)
{
	IPtr<CountingModel> model = owned(new CountingModel("model", 3));
	// Set before the values are created, because the label becomes entry 0 of the mode list.
	model->setSystemLabel(u"Follow");
	model->createValues();
	EXPECT_EQ(model->getSceneMode(), SceneUIModel::kSystem);
	EXPECT_EQ(model->getAccentMode(), SceneUIModel::kAuto);
	EXPECT_EQ(model->getContrast(), 0.5f);
	IPtr<Binding::Value> mode = owned(model->findValue("sceneMode"));
	IPtr<Binding::Value> contrast = owned(model->findValue("sceneContrast"));
	// The range is not symmetric: -20 stands for 0.4 and 100 for 1.0, with 0 at 0.5.
	EXPECT_EQ(contrast->getMin(), -20);
	EXPECT_EQ(contrast->getMax(), 100);
	EXPECT_FALSE(mode->getFlags() & Binding::Value::kImmediate) << "deferred delivery again after creating";
	EXPECT_EQ(std::u16string(castTo<Binding::StringListValue>(mode.get())->getStringAt(0)), u"Follow");

	model->setSceneModeValue(SceneUIModel::kLight);
	EXPECT_EQ(model->getSceneMode(), SceneUIModel::kLight);
	EXPECT_TRUE(model->calls.empty()) << "setting a value calls no handler";
	// List entry 1 is reported to the handler as mode 2, and the same holds for the accent mode
	// below.
	mode->performEdit(1);
	contrast->performEdit(100);
	IPtr<Binding::Value> accent = owned(model->findValue("accentMode"));
	accent->performEdit(1);
	EXPECT_EQ(model->calls, (std::vector<std::string>{"mode 2", "contrast 1.000000", "accent mode 2"}));
	// Other messages and other tags reach no handler.
	model->calls.clear();
	// A handler runs only for message 1, sent by one of the model's values under its own tag. The
	// calls here break one of these conditions at a time: another message, a strange tag, and the
	// model itself as sender.
	model->update(mode.get(), 2);
	mode->setTag(999);
	model->update(mode.get(), 1);
	model->update(model.get(), 1);
	EXPECT_TRUE(model->calls.empty());
}

TEST(SceneUIModelTest, ContrastConversions)
{
	struct Case
	{
		float contrast;
		int32 stored;
	};
	// Single precision: 0.8 and 0.9 land just below 60 and 80, and are rounded to them; a float
	// between two steps takes the nearer one.
	const Case cases[] = {{0.5f, 0},   {1.0f, 100}, {0.8f, 60},     {0.9f, 80},      {0.6f, 20},
	                      {0.4f, -20}, {0.2f, -60}, {0.5074f, 1}, {0.4926f, -1}, {0.5088f, 2}};
	// Each step is 0.005: 0.5074 is 1.48 steps above the middle and gives 1, while 0.5088 is 1.76
	// steps above and gives 2. This conversion does not limit its result, so 0.2 gives -60.
	for(const Case& c : cases)
		EXPECT_EQ(SceneUIModel::contrastToInteger(c.contrast), c.stored) << c.contrast;
	EXPECT_FLOAT_EQ(SceneUIModel::contrastFromInteger(-20), 0.4f);
	EXPECT_FLOAT_EQ(SceneUIModel::contrastFromInteger(0), 0.5f);
	EXPECT_FLOAT_EQ(SceneUIModel::contrastFromInteger(100), 1.0f);
	// The way back does limit: 500 would mean 3.0 and comes out as 1.0.
	EXPECT_FLOAT_EQ(SceneUIModel::contrastFromInteger(500), 1.0f);

	IPtr<CountingModel> model = owned(new CountingModel("contrast", 3));
	model->createValues();
	// 0.2 converts to -60, which lies below the value's minimum.
	model->setContrastValue(0.2f);
	EXPECT_FLOAT_EQ(model->getContrast(), 0.4f) << "the value holds the integer to -20";
	// Not finite: ignored. A huge float saturates before the value limits it.
	for(float contrast : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
	                      -std::numeric_limits<float>::infinity()})
	{
		model->setContrastValue(contrast);
		EXPECT_FLOAT_EQ(model->getContrast(), 0.4f) << contrast;
	}
	// A float this large has no int32 counterpart, so the conversion ends at the largest or
	// smallest int32 instead of overflowing.
	EXPECT_EQ(SceneUIModel::contrastToInteger(1e30f), INT32_MAX);
	EXPECT_EQ(SceneUIModel::contrastToInteger(-3e38f), INT32_MIN);
	model->setContrastValue(1e30f);
	EXPECT_FLOAT_EQ(model->getContrast(), 1.0f);
}

// Every one of the contrast's steps comes back as itself from a save and a restore, however
// often: none creeps by a step at each cycle.
TEST(SceneUIModelTest, EveryContrastStepSurvivesSavingAndRestoring)
{
	// Collects every failing step and not just the first, so one run shows how far an error
	// reaches.
	std::vector<int32> crept;
	for(int32 step = -20; step <= 100; step++)
	{
		IPtr<CountingModel> model = owned(new CountingModel("studio", 1));
		model->createValues();
		IPtr<Binding::Value> contrast = owned(model->findValue("sceneContrast"));
		contrast->setValue(step);
		// Taken before the first save and compared exactly at the end, since even a tiny drift in
		// the float would add up over the cycles.
		const float shown = model->getContrast();
		for(int32 cycle = 0; cycle < 10; cycle++)
		{
			auto package = Core::ReferencePtr<Assets::PropertyPackage>::adopt(Assets::PropertyPackage::create("studio"));
			model->saveProperties(*package);
			// A new model starts at 0, so the step can come only from the package.
			model = owned(new CountingModel("studio", 1));
			model->createValues();
			model->loadProperties(*package);
		}
		// Looked up again, because the pointer still holds the value of the very first model and
		// that one never went through a restore.
		contrast = owned(model->findValue("sceneContrast"));
		if(contrast->getValue() != step || model->getContrast() != shown)
			crept.push_back(step);
		EXPECT_EQ(SceneUIModel::contrastToInteger(SceneUIModel::contrastFromInteger(step)), step);
	}
	// The message is evaluated only when the check fails, so front is never called on an empty
	// list.
	EXPECT_TRUE(crept.empty()) << crept.size() << " steps moved, the first " << crept.front();
}

TEST(SceneUIModelTest, TheSixProperties)
{
	IPtr<CountingModel> model = owned(new CountingModel("model", 3));
	const Assets::PropertyMap& properties = model->getProperties();
	std::vector<std::string> names;
	for(const auto& [name, property] : properties)
		names.push_back(name);
	EXPECT_EQ(names, (std::vector<std::string>{"accentColor", "accentMode", "sceneColor", "sceneContrast", "sceneID",
	                                           "sceneMode"}));
	auto property = [&](const char* name) { return properties.at(name); };
	EXPECT_EQ(property("sceneColor")->getValue(), Assets::PropertyValue(std::string())) << "no value, no text";
	// Answers true although no value exists yet: the type is right, and that is what the answer
	// tells.
	EXPECT_TRUE(property("sceneColor")->setValue(Assets::PropertyValue(std::string("L100,20,30,1"))));
	EXPECT_EQ(property("sceneID")->getValue(), Assets::PropertyValue(std::string("model")));

	model->setSceneName(u"Studio");
	model->createValues();
	struct ContrastCase
	{
		float set;
		int32 stored;
	};
	const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
	// Clamped to 0..1 first; NaN would survive the clamp and is ignored.
	const ContrastCase contrasts[] = {{0.2f, -20}, {-3, -20}, {1.7f, 100}, {0.8f, 60}, {0.9f, 80}, {0.6f, 20},
	                                  {0.4f, -20}, {nan, -20}, {inf, 100}, {-inf, -20}, {1e30f, 100}};
	IPtr<Binding::Value> contrast = owned(model->findValue("sceneContrast"));
	for(const ContrastCase& c : contrasts)
	{
		EXPECT_TRUE(property("sceneContrast")->setValue(Assets::PropertyValue(c.set)));
		// The rows run on one value, so each starts from what the last one left. The row with NaN
		// expects -20 because 0.4 put it there; a reset to the middle would show as 0.
		EXPECT_EQ(contrast->getValue(), c.stored) << c.set;
	}
	contrast->setValue(-20);
	EXPECT_EQ(property("sceneContrast")->getValue(), Assets::PropertyValue(0.4f));

	// The property speaks in modes, so Light is 3, while the value behind it stores list entry 2.
	EXPECT_TRUE(property("sceneMode")->setValue(Assets::PropertyValue(int32(3))));
	IPtr<Binding::Value> mode = owned(model->findValue("sceneMode"));
	EXPECT_EQ(std::u16string(castTo<Binding::StringListValue>(mode.get())->getStringAt(mode->getValue())), u"Light");
	EXPECT_EQ(property("sceneMode")->getValue(), Assets::PropertyValue(int32(3)));
	// A restored mode outside its enumeration changes nothing (INT32_MIN overflowed the index).
	EXPECT_TRUE(property("accentMode")->setValue(Assets::PropertyValue(int32(SceneUIModel::kCustom))));
	// The numbers just outside the modes and both ends of int32. The smallest one matters because
	// subtracting one to get the list entry would overflow.
	for(int32 outside : {std::numeric_limits<int32>::min(), -1, 0, 4, std::numeric_limits<int32>::max()})
	{
		property("sceneMode")->setValue(Assets::PropertyValue(outside));
		// The accent has only two modes, so 3 is already outside for it and takes the place of 4.
		property("accentMode")->setValue(Assets::PropertyValue(outside == 4 ? 3 : outside));
		EXPECT_EQ(model->getSceneMode(), SceneUIModel::kLight) << outside;
		EXPECT_EQ(model->getAccentMode(), SceneUIModel::kCustom) << outside;
	}

	// The wrong alternative answers false and changes nothing.
	EXPECT_FALSE(property("sceneMode")->setValue(Assets::PropertyValue(1.0f)));
	// The contrast is a float property and takes no integer, not even one that would lie in its
	// range.
	EXPECT_FALSE(property("sceneContrast")->setValue(Assets::PropertyValue(int32(1))));
	EXPECT_FALSE(property("sceneColor")->setValue(Assets::PropertyValue(int32(1))));
	EXPECT_EQ(model->getSceneMode(), SceneUIModel::kLight);

	EXPECT_TRUE(property("sceneColor")->setValue(Assets::PropertyValue(std::string("L100,20,30,1"))));
	// The text lists hue, chroma, lightness and alpha after the L and is written with two
	// decimals, whatever form was read.
	EXPECT_EQ(model->getSceneColorText(), "L100.00,20.00,30.00,1.00");
	model->setAccentColorText("not a colour");
	// Unreadable text raises no error; the accent then reads as hue 40, chroma 60 and lightness
	// 100.
	expectSameLab(model->getAccentColor(), LAB::Color{40, 60, 100, 1});
	EXPECT_EQ(property("accentColor")->getValue(), Assets::PropertyValue(std::string("L40.00,60.00,100.00,1.00")));
	EXPECT_TRUE(model->calls.empty()) << "property setters call no handler";

	std::u16string text = u"kept";
	// The result is the caller's own string, filled when the name is known and left as it was when
	// it is not, as with "sceneID" below.
	EXPECT_EQ(&model->getText("sceneName", text), &text);
	EXPECT_EQ(text, u"Studio");
	text = u"kept";
	model->getText("sceneID", text);
	EXPECT_EQ(text, u"kept");
}

TEST(SceneUIModelTest, SavingAndLoadingAssets)
{
	// A registry of its own keeps the application's scene out of the saved packages.
	SceneUIModelRegistryImpl saved;
	IPtr<CountingModel> studio = owned(new CountingModel("studio", 5)), unnamed = owned(new CountingModel("", 5)),
	                    stage = owned(new CountingModel("stage", 1));
	for(CountingModel* model : {studio.get(), unnamed.get(), stage.get()})
	{
		model->createValues();
		saved.addModel(model);
	}
	studio->setSceneModeValue(SceneUIModel::kDark);
	studio->setSceneColorValue({120, 30, 40, 1});
	studio->setContrastValue(1.0f);
	stage->setAccentModeValue(SceneUIModel::kCustom);
	auto parent = Core::ReferencePtr<Assets::PropertyPackage>::adopt(Assets::PropertyPackage::create("scenes"));
	// A null child in the list: saving, and loading further down, have to get past it.
	parent->addPackage(nullptr);
	EXPECT_TRUE(saved.saveAssets(*parent));
	std::vector<std::string> names;
	for(Assets::PropertyPackage* child : parent->getPackages())
		names.push_back(child ? child->getName() : "(null)");
	// The children follow registry order, studio with 5 before stage with 1. The model without an
	// id would sit between them.
	EXPECT_EQ(names, (std::vector<std::string>{"(null)", "studio", "stage"})) << "empty ids are skipped";

	auto stray = Core::ReferencePtr<Assets::PropertyPackage>::adopt(Assets::PropertyPackage::create("nobody"));
	// A package whose name belongs to no model; loading must pass over it without failing.
	stray->setInt("sceneMode", 3);
	parent->addPackage(stray.get());

	SceneUIModelRegistryImpl fresh;
	IPtr<CountingModel> studio2 = owned(new CountingModel("studio", 5)), stage2 = owned(new CountingModel("stage", 1)),
	                    other = owned(new CountingModel("other", 1));
	for(CountingModel* model : {studio2.get(), stage2.get(), other.get()})
	{
		model->createValues();
		fresh.addModel(model);
	}
	// The stage's contrast and mode are stored only in another type's list: they stay, and its
	// accent mode restores.
	Core::ReferencePtr<Assets::PropertyPackage> stagePackage = parent->findPackage("stage");
	// Emptied first, so that the values saved above cannot hide what happens to an entry of the
	// wrong type.
	stagePackage->clear();
	stagePackage->setInt("accentMode", 2);
	stagePackage->setInt("sceneContrast", 100);
	stagePackage->setFloat("sceneMode", 3);
	EXPECT_TRUE(fresh.loadAssets(*parent));
	EXPECT_EQ(studio2->getSceneMode(), SceneUIModel::kDark);
	expectSameLab(studio2->getSceneColor(), LAB::Color{120, 30, 40, 1});
	EXPECT_FLOAT_EQ(studio2->getContrast(), 1.0f);
	// The values are restored without calling a handler, and one apply at the end brings them into
	// effect together.
	EXPECT_EQ(studio2->calls, (std::vector<std::string>{"apply"})) << "restored, then applied once";
	EXPECT_EQ(stage2->getAccentMode(), SceneUIModel::kCustom);
	EXPECT_EQ(stage2->getSceneMode(), SceneUIModel::kSystem) << "stored as a float only";
	EXPECT_FLOAT_EQ(stage2->getContrast(), 0.5f) << "stored as an integer only";
	EXPECT_EQ(stage2->calls, (std::vector<std::string>{"apply"}));
	// "other" has no package, so it is neither restored nor applied.
	EXPECT_TRUE(other->calls.empty()) << "an unmatched package changes nothing";
	EXPECT_EQ(other->getSceneMode(), SceneUIModel::kSystem);
}

TEST(SceneUIModelTest, RegistryOrderAndNotices)
{
	SceneUIModelRegistryImpl registry;
	IPtr<CountingModel> a = owned(new CountingModel("a", 5)), b = owned(new CountingModel("b", 10000)),
	                    c = owned(new CountingModel("c", 5)), d = owned(new CountingModel("d", -1));
	for(CountingModel* model : {a.get(), b.get(), c.get(), d.get()})
		registry.addModel(model);
	std::vector<std::string> order;
	for(const IPtr<SceneUIModel>& model : registry.getModels())
		order.push_back(model->getId());
	// The highest order comes first. a and c share 5 and stay in the order they were added.
	EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c", "d"}));
	IPtr<SceneUIModel> found = owned(registry.findModel("c"));
	EXPECT_EQ(found.get(), c.get());
	EXPECT_EQ(registry.findModel("x"), nullptr);
	registry.notifyPlatformTheme(ThemeInfo{});
	EXPECT_EQ(a->calls, (std::vector<std::string>{"theme a"}));
	EXPECT_EQ(d->calls, (std::vector<std::string>{"theme d"}));
	// An order above 10000 is brought down to 10000, which is the application scene's own, so no
	// model can rank above it.
	EXPECT_EQ(CountingModel("clamped", 20000).getOrder(), 10000);
}

TEST(LabColorValueTest, TheLabColourIsTheMaster)
{
	IPtr<Values::LabColorValue> nearDefault = owned(new Values::LabColorValue({0.005f, 0, 0.004f, 0.995f}));
	expectSameLab(nearDefault->getLab(), LAB::Color{});
	// Shows that the near default became the default itself: an alpha of 0.995 would pack to less
	// than the full 0xFF.
	EXPECT_EQ(nearDefault->getColor(), 0xFF000000u);

	IPtr<Values::LabColorValue> value = owned(new Values::LabColorValue({210, 50, 50, 1}));
	EXPECT_EQ(value->getColor(), 0xFF008BA0u);
	// Lets the listener hear of a commit within the call, so the count can be checked without
	// delivering messages.
	value->setImmediateUpdate(true);
	int32 heard = 0;
	struct Listener : public CmObject
	{
		explicit Listener(int32& heard) : heard(heard) {}
		using CmObject::update;
		void update(CmObject*, int32) override { ++heard; }
		int32& heard;
	};
	IPtr<Listener> listener = owned(new Listener(heard));
	value->setListener(static_cast<IDependent*>(static_cast<FObject*>(listener.get())), 1, false);
	// Every component is off by less than 0.01, so the whole colour counts as the same and none of
	// it is taken over.
	value->setLab({210.009f, 50.009f, 50.009f, 0.991f});
	EXPECT_EQ(value->getLab().hue, 210.0f) << "within 0.01 nothing changes";
	value->setLab({210.02f, 50, 50, 1});
	EXPECT_NEAR(value->getLab().hue, 210.02, 1e-4);
	value->performLab(value->getLab());
	// The two setLab calls before do not count; only the perform told the listener.
	EXPECT_EQ(heard, 1) << "an unchanged perform still commits";
	// Packed colours from outside change nothing.
	value->setValue(0x12345678);
	value->performEdit(0x12345678);
	value->fromString(u"#FF0000");
	// Still the packed colour of hue 210: the 0.02 added above is too small to show in eight bits
	// per component.
	EXPECT_EQ(value->getColor(), 0xFF008BA0u);
	// A packed colour uses all 32 bits, and an opaque one is negative as an int32, so a narrower
	// range would cut it.
	EXPECT_EQ(value->getMin(), INT32_MIN);
	EXPECT_EQ(value->getMax(), INT32_MAX);
}

TEST(LabColorValueTest, PackedWritesByEveryRoadAndTheLabFace)
{
	IPtr<Values::LabColorValue> value = owned(new Values::LabColorValue({210, 50, 50, 1}));
	value->setImmediateUpdate(true);
	int32 heard = 0;
	struct Listener : public CmObject
	{
		explicit Listener(int32& heard) : heard(heard) {}
		using CmObject::update;
		void update(CmObject*, int32) override { ++heard; }
		int32& heard;
	};
	IPtr<Listener> listener = owned(new Listener(heard));
	value->setListener(static_cast<IDependent*>(static_cast<FObject*>(listener.get())), 1, false);
	const LAB::Color stored = value->getLab();

	// As a plain colour value: every packed write is ignored, none commits.
	UColorValue* packed = value.get();
	// Each way to write a packed colour is tried in turn. Taken for a plain colour value, the
	// object must refuse them all, since its LAB colour cannot be recovered exactly from eight
	// bits per component.
	const std::pair<const char*, std::function<void()>> writes[] = {
	    {"setColor", [&] { packed->setColor(0xFF123456u, true); }},
	    {"setColor GTK", [&] { packed->setColor(GTK::Color(0xFF123456u), true); }},
	    {"setValue", [&] { packed->setValue(0x12345678); }},
	    {"performEdit", [&] { packed->performEdit(0x12345678); }},
	    {"fromString", [&] { packed->fromString(u"#FF0000"); }},
	};
	for(const auto& [road, write] : writes)
	{
		write();
		EXPECT_EQ(packed->getColor(), 0xFF008BA0u) << road;
		expectSameLab(value->getLab(), stored);
	}
	EXPECT_EQ(heard, 0);

	// Through the LAB face, found by the interface id.
	Values::ILabColorValue* face = nullptr;
	// A successful query adds a reference, which the release further down gives back.
	ASSERT_EQ(packed->queryInterface(Values::ILabColorValue::iid, reinterpret_cast<void**>(&face)), ResultOk);
	ASSERT_EQ(face, static_cast<Values::ILabColorValue*>(value.get()));
	face->setLab({210.009f, 50.009f, 49.991f, 0.991f});
	EXPECT_EQ(face->getLab().lightness, 50.0f) << "0.009 everywhere is the same colour";
	face->setLab({210, 50, 20, 1});
	EXPECT_EQ(face->getColor(), value->getColor());
	EXPECT_NE(face->getColor(), 0xFF008BA0u);
	Values::LabColorValue fresh;
	static_cast<Values::ILabColorValue&>(fresh).setLab({0, 0.01f, 0, 1});
	// The limit itself already counts as a difference: 0.009 is dropped, 0.01 is stored.
	EXPECT_EQ(fresh.getLab().chroma, 0.01f) << "0.01 in one component is another colour";
	face->performLab(face->getLab());
	EXPECT_EQ(heard, 1) << "performing the stored colour still commits";
	// The LAB interface and the value share one enabled flag, so switching it on one side shows on
	// the other.
	face->setEnabled(false);
	EXPECT_FALSE(face->isEnabled());
	EXPECT_FALSE(value->getFlags() & Binding::Value::kEnabled);
	face->setEnabled(true);
	EXPECT_TRUE(value->isEnabled());
	face->release();

	IPtr<CmObject> copy = owned(value->clone());
	EXPECT_TRUE(copy->isA("UColorValue"));
	EXPECT_EQ(dynamic_cast<Values::LabColorValue*>(copy.get()), nullptr) << "a copy is a plain colour value";
	void* none = nullptr;
	EXPECT_NE(copy->queryInterface(Values::ILabColorValue::iid, &none), ResultOk);
	// The copy keeps the packed colour but not the LAB interface, so it can no longer refuse
	// packed writes.
	EXPECT_EQ(static_cast<UColorValue*>(copy.get())->getColor(), value->getColor());
}

// Adds nothing to the view fixture but a suite name of its own for the background tests.
class WindowBackgroundTest : public ViewTesting::ViewTest
{
};

TEST_F(WindowBackgroundTest, OpaqueBackgroundsTakeTheSchemeColour)
{
	IPtr<UScheme> scheme = owned(new UScheme);
	scheme->resetToDefaults();
	scheme->setColor(UScheme::kWindowBack, GTK::Color(0xFF336699u));
	window->setScheme(scheme);
	window->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFF0000u)));
	// Setting the brush may have marked the window already; clearing here makes the later count
	// the work of the refresh alone.
	window->clearDirtyRects();
	refreshWindowBackground(*window);
	EXPECT_GT(window->getDirtyRects().count(), 0u) << "the window was invalidated";
	IPtr<UBitmap> bitmap = owned(window->renderToBitmap(false));
	ASSERT_TRUE(bitmap);
	// The brush was red, so the scheme's colour in the bitmap shows that the refresh replaced it.
	EXPECT_EQ(ViewTesting::pixelOf(*bitmap, 5, 5), 0xFF336699u);

	// Same red with an alpha of zero. Only the alpha decides that the refresh leaves this brush
	// alone and marks nothing.
	window->setBackgroundBrush(GTK::Brush(GTK::Color(0x00FF0000u)));
	window->clearDirtyRects();
	refreshWindowBackground(*window);
	EXPECT_EQ(window->getBackgroundBrush().getColor().toARGB(), 0x00FF0000u) << "a transparent one stays";
	EXPECT_EQ(window->getDirtyRects().count(), 0u);
	bitmap = owned(window->renderToBitmap(false));
	ASSERT_TRUE(bitmap);
	EXPECT_EQ(ViewTesting::pixelOf(*bitmap, 5, 5), 0u);
	// Without desktop windows the walk finds nothing to change.
	refreshWindowBackgrounds();
}

TEST(PlatformSchemeListenersTest, OneSlotServesEveryListener)
{
	auto* factory = new ThemeFactory;
	ASSERT_TRUE(UI::Platform::MacFactory::publish(factory, [](UI::Platform::IFactory* made) {
		delete static_cast<ThemeFactory*>(made);
	}));
	struct Counting final : UI::Platform::ISchemeListener
	{
		tresult queryInterface(const FUID&, void** obj) override
		{
			*obj = nullptr;
			return ResultNoInterface;
		}
		uint32 addRef() override { return 1; }
		uint32 release() override { return 1; }
		void appearanceChanged() override
		{
			// Counted before the callback runs, so the count holds even when the callback changes
			// the list of listeners.
			++count;
			if(onTold)
				onTold();
		}
		int32 count = 0;
		std::function<void()> onTold;
	};
	Counting first, second;
	EXPECT_TRUE(PlatformSchemeListeners::add(&first));
	EXPECT_FALSE(PlatformSchemeListeners::add(&first)) << "registered once";
	EXPECT_TRUE(PlatformSchemeListeners::add(&second));
	// The scheme has room for one listener only. What sits there passes a single notice on to both
	// objects.
	ASSERT_NE(factory->scheme.listener, nullptr);
	factory->scheme.listener->appearanceChanged();
	EXPECT_EQ(first.count, 1);
	EXPECT_EQ(second.count, 1);
	// Removed during a notice: not called after its removal.
	first.onTold = [&] { PlatformSchemeListeners::remove(&second); };
	factory->scheme.listener->appearanceChanged();
	EXPECT_EQ(first.count, 2);
	// The first listener is told before the second and removes it in that moment, so the second
	// keeps its count of 1.
	EXPECT_EQ(second.count, 1);
	EXPECT_FALSE(PlatformSchemeListeners::contains(&second));
	// Leaves before the stack object is destroyed; the second try answers false because it is no
	// longer registered.
	EXPECT_TRUE(PlatformSchemeListeners::remove(&first));
	EXPECT_FALSE(PlatformSchemeListeners::remove(&first));
	UI::Platform::destroyMacFactory();
}

} // namespace Quillmark::AppUI::Colors
