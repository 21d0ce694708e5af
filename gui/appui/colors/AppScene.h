#pragma once
// The application scene: the one scene that colours the whole program unless a view carries a
// scene of its own. It owns the application algorithm and keeps it in line with the user's
// scene settings (its scene UI model), the platform's appearance and accent colour, and the
// colour preferences. Every change requests one deferred scene update, which tells the scene
// dependents, refreshes the window backgrounds and tells the scene's actors, in this order.

#include "gui/appui/colors/ColorDependent.h"
#include "gui/appui/colors/Scene.h"
#include "gui/appui/colors/SceneUIModel.h"

namespace Quillmark {
class UWindow;
}

namespace Quillmark::AppUI::Colors {

class AppScene : public Scene
{
public:
	// The scene interface of the application scene, made on first use.
	static IScene* instance();

	virtual void initialize() = 0;
	IAlgorithm* getAlgorithm() override = 0;
	// The algorithm's.
	uint32 getSceneColor() override;
	int32 getSceneMode() override;
	// Each changes the algorithm and requests an update only when the value differs.
	void setSceneMode(int32 mode) override;
	void setSceneColor(uint32 color) override;
	virtual void setContrast(float contrast);
	// The custom colour of ids 2 and 15; requests no update.
	virtual void setAccentColor(uint32 color);
};

class AppSceneImpl final : public AppScene, public SceneUIModel, public Preference::ColorDependent
{
public:
	static AppSceneImpl* instance();

	// A static: counting never deletes it.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }

	void initialize() override;
	IAlgorithm* getAlgorithm() override;

	Scene* getScene() override { return this; }
	void onPlatformThemeChanged(const ThemeInfo& info) override;
	void onSceneModeChanged(SceneMode mode) override;
	void onSceneColorChanged(const LAB::Color& color) override;
	void onContrastChanged(float contrast) override;
	void onAccentColorChanged(const LAB::Color& color) override;
	void onAccentModeChanged(AccentMode mode) override;
	void applyScene() override;

	void onPreferenceColorChanged(uint32 role, uint32 color) override;

	// The one place where the settings reach the algorithm: the colours are fitted into the
	// ranges of Dark or Light; other modes pass only the mode on.
	void applySceneColors(int32 mode, const LAB::Color& sceneColor, const LAB::Color& accentColor, float contrast);

	// The platform appearance as a scene mode: 2 gives Dark, 1 Light, anything else 0.
	static int32 modeOfAppearance(int32 appearance);

private:
	AppSceneImpl();
	~AppSceneImpl() override;
};

// Sets an opaque window background (one with any alpha) to colour 17 of the window's scheme
// and invalidates the window; a fully transparent one is left alone.
void refreshWindowBackground(UWindow& window);
// The same for every window of the desktop.
void refreshWindowBackgrounds();

// The start-up step: the platform theme, the scene, a first reading of the platform, then
// the scene's settings.
void initAppScene();

} // namespace Quillmark::AppUI::Colors
