/*
 * Holds the application's colour scene and carries its settings into the one application
 * algorithm. AppSceneImpl joins two sides: the SceneUIModel values hold what was chosen, and the
 * AppScene functions act on the algorithm. Changes of the model or the platform theme pass through
 * applySceneColors, which fits the colours to the mode, and then request an update; the updaters
 * registered in the constructor notify dependents, repaint window backgrounds and update actors.
 * Both bases have getSceneMode and getSceneColor, so calls name the base they mean. initAppScene
 * must run to fill the model.
 */
#include "gui/appui/colors/AppScene.h"

#include "components/TranslatedString.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/PlatformTheme.h"
#include "gui/appui/colors/SceneUpdates.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quillmark::AppUI::Colors {

namespace AppSceneDetail {

// The range a scene or accent colour is fitted into in one mode; hue is kept.
struct LabRange
{
	float chromaMin, chromaMax, lightnessMin, lightnessMax;
};

constexpr LabRange kDarkScene{5, 15, 5, 20};
constexpr LabRange kDarkAccent{5, 15, 5, 20};
constexpr LabRange kLightScene{5, 10, 80, 100};
constexpr LabRange kLightAccent{5, 10, 80, 100};

// Scales the full range into the given one and does not just clip, so a colour already inside it
// moves too. Chroma 65.5 and lightness 50 become 10 and 12.5 in the dark range, 7.5 and 90 in the
// light one.
LAB::Color fitted(const LAB::Color& color, const LabRange& range)
{
	LAB::Color result = color;
	result.chroma = range.chromaMin + (range.chromaMax - range.chromaMin) * std::clamp(color.chroma / 131.0f, 0.0f, 1.0f);
	result.lightness =
	    range.lightnessMin + (range.lightnessMax - range.lightnessMin) * std::clamp(color.lightness / 100.0f, 0.0f, 1.0f);
	return result;
}

const TranslatedString& applicationText()
{
	static const TranslatedString text(u"Application", "AppUI::Colors");
	return text;
}

const TranslatedString& systemText()
{
	static const TranslatedString text(u"System", "AppUI::Colors");
	return text;
}

// The desktop's windows, each held for the walk.
std::vector<IPtr<UWindow>> desktopWindows()
{
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return {};
	// The walk goes over a copy, so windows opened, closed or reordered meanwhile do not disturb
	// it.
	const std::vector<UWindow*>& order = desktop->getWindowOrder();
	return std::vector<IPtr<UWindow>>(order.begin(), order.end());
}

} // namespace AppSceneDetail

// ---- AppScene ----

IScene* AppScene::instance()
{
	return AppSceneImpl::instance();
}

uint32 AppScene::getSceneColor()
{
	return getAlgorithm()->getSceneColor();
}

int32 AppScene::getSceneMode()
{
	return getAlgorithm()->getSceneMode();
}

void AppScene::setSceneMode(int32 mode)
{
	IAlgorithm* algorithm = getAlgorithm();
	if(algorithm->getSceneMode() == mode)
		return;
	algorithm->setSceneMode(mode);
	SceneUpdates::requestUpdate();
}

void AppScene::setSceneColor(uint32 color)
{
	IAlgorithm* algorithm = getAlgorithm();
	if(algorithm->getSceneColor() == color)
		return;
	algorithm->setSceneColor(color);
	SceneUpdates::requestUpdate();
}

void AppScene::setContrast(float contrast)
{
	IAlgorithm* algorithm = getAlgorithm();
	// The same test as in the algorithm, so a change it would ignore requests no update.
	if(!std::isfinite(contrast) || std::fabs(algorithm->getContrast() - contrast) < 0.01f)
		return;
	algorithm->setContrast(contrast);
	SceneUpdates::requestUpdate();
}

void AppScene::setAccentColor(uint32 color)
{
	// The accent is a custom colour on ids 2 and 15 and so overrides their derived colours. No
	// update is requested here; callers in this class do it after applySceneColors.
	IAlgorithm* algorithm = getAlgorithm();
	algorithm->setCustomColor(2, color);
	algorithm->setCustomColor(15, color);
}

// ---- AppSceneImpl ----

AppSceneImpl* AppSceneImpl::instance()
{
	static AppSceneImpl scene;
	return &scene;
}

AppSceneImpl::AppSceneImpl() : SceneUIModel("AppScene", 10000)
{
	getSceneUIModelRegistry().addModel(this);
	// The updaters are added once, as the scene is a single static object; the last one captures
	// it.
	SceneUpdates::addUpdater([] {
		if(SceneDependenciesImpl* dependencies = getSceneDependencies())
			dependencies->notify();
	});
	SceneUpdates::addUpdater([] { refreshWindowBackgrounds(); });
	SceneUpdates::addUpdater([this] { updateActors(); });
}

AppSceneImpl::~AppSceneImpl()
{
	// The registry was made first, so it is still there, and must not release a scene that is
	// gone.
	getSceneUIModelRegistry().removeModel(this);
}

tresult AppSceneImpl::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IScene::iid)
	{
		*obj = static_cast<IScene*>(this);
		return ResultOk;
	}
	return SceneUIModel::queryInterface(iid, obj);
}

IAlgorithm* AppSceneImpl::getAlgorithm()
{
	static AppAlgorithm algorithm;
	return &algorithm;
}

int32 AppSceneImpl::modeOfAppearance(int32 appearance)
{
	// An unknown appearance gives 0. The algorithm then takes over the application's current mode,
	// which is its own, so 2 or 3 stays as it was, and applySceneColors returns before it touches
	// colours or contrast.
	return appearance == 2 ? 2 : appearance == 1 ? 3 : 0;
}

void AppSceneImpl::initialize()
{
	setSceneName(AppSceneDetail::applicationText().text());
	setSystemLabel(AppSceneDetail::systemText().text());
	createValues();
	setSceneModeValue(kDark);
	const LAB::Color initial{210.0f, 50.0f, 50.0f, 1.0f};
	setSceneColorValue(initial);
	setAccentModeValue(kAuto);
	setAccentColorValue(initial);
	setContrastValue(0.5f);
	// Until here the algorithm has the unfitted colour from its constructor; this brings in the
	// fitted one.
	applyScene();
}

void AppSceneImpl::applySceneColors(int32 mode, const LAB::Color& sceneColor, const LAB::Color& accentColor, float contrast)
{
	AppScene::setSceneMode(mode);
	// The fitting ranges exist for dark (2) and light (3) alone; other modes keep colours and
	// contrast.
	if(mode != 2 && mode != 3)
		return;
	const bool dark = mode == 2;
	AppScene::setSceneColor(labToRgb(AppSceneDetail::fitted(sceneColor, dark ? AppSceneDetail::kDarkScene : AppSceneDetail::kLightScene)));
	setAccentColor(labToRgb(AppSceneDetail::fitted(accentColor, dark ? AppSceneDetail::kDarkAccent : AppSceneDetail::kLightAccent)));
	setContrast(contrast);
}

void AppSceneImpl::onPlatformThemeChanged(const ThemeInfo& info)
{
	if(SceneUIModel::getSceneMode() != kSystem)
		return;
	// The model is filled first, because the call below reads the colours back from it. An accent
	// that is not on kAuto keeps its own colour.
	setSceneColorValue(info.accent);
	if(getAccentMode() == kAuto)
		setAccentColorValue(info.accent);
	applySceneColors(modeOfAppearance(info.appearance), SceneUIModel::getSceneColor(), getAccentColor(), getContrast());
	SceneUpdates::requestUpdate();
}

void AppSceneImpl::onSceneModeChanged(SceneMode mode)
{
	if(mode == kDark || mode == kLight)
	{
		setContrastValue(0.5f);
		// The model's mode is passed on unconverted, so kDark and kLight have to match the
		// algorithm's 2 and 3.
		applySceneColors(SceneUIModel::getSceneMode(), SceneUIModel::getSceneColor(), getAccentColor(), getContrast());
	}
	else if(mode == kSystem)
	{
		const ThemeInfo& info = PlatformTheme::instance().getInfo();
		setSceneColorValue(info.accent);
		setAccentModeValue(kAuto);
		setAccentColorValue(info.accent);
		setContrastValue(0.5f);
		applySceneColors(modeOfAppearance(info.appearance), SceneUIModel::getSceneColor(), getAccentColor(), getContrast());
	}
	SceneUpdates::requestUpdate();
}

void AppSceneImpl::onSceneColorChanged(const LAB::Color& color)
{
	// The mode comes from the algorithm, since the model may say kSystem, which is a choice and
	// not a mode that colours can be fitted to.
	applySceneColors(AppScene::getSceneMode(), SceneUIModel::getSceneColor(), getAccentColor(), getContrast());
	if(getAccentMode() == kAuto)
		setAccentColorValue(color);
	SceneUpdates::requestUpdate();
}

void AppSceneImpl::onContrastChanged(float)
{
	applySceneColors(AppScene::getSceneMode(), SceneUIModel::getSceneColor(), getAccentColor(), getContrast());
	SceneUpdates::requestUpdate();
}

void AppSceneImpl::onAccentColorChanged(const LAB::Color&)
{
	applySceneColors(AppScene::getSceneMode(), SceneUIModel::getSceneColor(), getAccentColor(), getContrast());
	SceneUpdates::requestUpdate();
}

void AppSceneImpl::onAccentModeChanged(AccentMode mode)
{
	if(mode == kAuto)
		setAccentColorValue(SceneUIModel::getSceneColor());
	SceneUpdates::requestUpdate();
}

void AppSceneImpl::applyScene()
{
	// Mode, colour, contrast and the last line can each request an update; the scope spans them
	// all.
	SceneUpdates::DeferScope scope;
	const SceneMode mode = SceneUIModel::getSceneMode();
	if(mode == kDark || mode == kLight)
		applySceneColors(mode, SceneUIModel::getSceneColor(), getAccentColor(), getContrast());
	else if(mode == kSystem)
		applySceneColors(modeOfAppearance(PlatformTheme::instance().getInfo().appearance), SceneUIModel::getSceneColor(),
		                 getAccentColor(), getContrast());
	SceneUpdates::requestUpdate();
}

void AppSceneImpl::onPreferenceColorChanged(uint32 role, uint32 color)
{
	SceneUpdates::DeferScope scope;
	IAlgorithm* algorithm = getAlgorithm();
	switch(role)
	{
	case 0:
		// The colour goes to the algorithm as given, without fitting, and the model's values stay
		// as they are.
		AppScene::setSceneColor(color);
		break;
	case 1:
		// A colour with alpha 0 removes the custom entry, and the id returns to its derived
		// colour. The same holds for roles 8 and 9.
		algorithm->setCustomColor(2, color);
		algorithm->setCustomColor(15, color);
		break;
	case 8:
		algorithm->setCustomColor(155, color);
		break;
	case 9:
		algorithm->setCustomColor(157, color);
		break;
	default:
		break;
	}
}

// ---- window backgrounds ----

void refreshWindowBackground(UWindow& window)
{
	// Held while it changes: invalidating may reach code that lets the window go.
	IPtr<UWindow> held(&window);
	GTK::Brush brush = window.getBackgroundBrush();
	// A fully transparent background stays so; painting it with the scheme's colour would make the
	// window opaque.
	if(brush.getColor().alpha == 0)
		return;
	UScheme* scheme = window.getScheme();
	if(!scheme)
		return;
	// Only the colour of the fetched brush is replaced before it is set again, so its other
	// properties carry over.
	brush.setColor(scheme->getColor(UScheme::kWindowBack).getColor());
	window.setBackgroundBrush(brush);
	window.invalid();
}

void refreshWindowBackgrounds()
{
	for(const IPtr<UWindow>& window : AppSceneDetail::desktopWindows())
		refreshWindowBackground(*window);
}

void initAppScene()
{
	PlatformTheme& theme = PlatformTheme::instance();
	AppSceneImpl* scene = AppSceneImpl::instance();
	// The theme is refreshed first, because applyScene, at the end of initialize, reads the
	// appearance from it when the mode is kSystem.
	theme.refresh();
	scene->initialize();
}

} // namespace Quillmark::AppUI::Colors
