/*
 * Reads appearance and accent from the platform scheme and keeps them as one record. A start-up
 * procedure makes the single theme object, which then listens for scheme notices. Both a notice
 * and refresh end in onSchemeChanged, which compares the fresh reading with the stored record and
 * tells the scene UI model registry of a difference.
 */
#include "gui/appui/colors/PlatformTheme.h"

#include "base/OneTimeProcedure.h"
#include "graphics/gtk/Color.h"
#include "gui/appui/colors/SceneUIModel.h"
#include "gui/view/PlatformSchemeListeners.h"
#include "ui/platform/IFactory.h"

namespace Quillmark::AppUI::Colors {

namespace PlatformThemeDetail {

UI::Platform::IScheme* currentScheme()
{
	UI::Platform::IFactory* factory = UI::Platform::getFactory();
	return factory ? factory->getScheme() : nullptr;
}

bool makePlatformTheme()
{
	PlatformTheme::instance();
	return true;
}

OneTimeProcedure gPlatformThemeStartUp(makePlatformTheme, "PlatformTheme", 50);

} // namespace PlatformThemeDetail

PlatformTheme& PlatformTheme::instance()
{
	static PlatformThemeImpl theme;
	return theme;
}

PlatformThemeImpl::PlatformThemeImpl()
{
	// A fully transparent black: the first reading counts as a change.
	info.appearance = 0;
	info.accent = rgbToLab(0);
	PlatformSchemeListeners::add(this);
}

PlatformThemeImpl::~PlatformThemeImpl()
{
	PlatformSchemeListeners::remove(this);
}

void PlatformThemeImpl::refresh()
{
	// A platform installed after the theme was made gets the listener now.
	PlatformSchemeListeners::attach();
	onSchemeChanged(PlatformThemeDetail::currentScheme());
}

void PlatformThemeImpl::onSchemeChanged(UI::Platform::IScheme* scheme)
{
	const uint32 gold = GTK::Color(GTK::kGoldColor).toARGB();
	Info next;
	next.appearance = 0;
	uint32 accent = gold;
	if(scheme)
	{
		// A failed call may have written to its argument, so the fallback is set again here and
		// for the accent below.
		if(scheme->getAppearance(next.appearance) != ResultOk)
			next.appearance = 0;
		if(scheme->getNamedColor("Accent", accent) != ResultOk)
			accent = gold;
	}
	next.accent = rgbToLab(accent);
	if(isSameThemeInfo(next, info))
		return;
	// Stored before the notice, so that a model calling getInfo during it sees the new record.
	info = next;
	getSceneUIModelRegistry().notifyPlatformTheme(info);
}

void PlatformThemeImpl::appearanceChanged()
{
	onSchemeChanged(PlatformThemeDetail::currentScheme());
}

tresult PlatformThemeImpl::queryInterface(const FUID& iid, void** obj)
{
	// No count is taken: the object is a static, and its addRef and release return a fixed 1000.
	if(iid == FUnknown::iid)
	{
		*obj = static_cast<FUnknown*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

} // namespace Quillmark::AppUI::Colors
