#pragma once
// The platform's appearance and accent colour as last read, passed on to every scene UI model
// when they change. The platform is reached through its scheme only.

#include "gui/appui/colors/ColorConversions.h"
#include "ui/platform/PlatformServices.h"

namespace Quillmark::AppUI::Colors {

class PlatformTheme
{
public:
	using Info = ThemeInfo;

	// Made on first use; it listens to the platform scheme from then on.
	static PlatformTheme& instance();

	// Reads the scheme of the platform installed now.
	virtual void refresh() = 0;
	virtual const Info& getInfo() const = 0;
	// Reads appearance and "Accent" (Gold when the scheme has none; appearance 0 when it cannot
	// tell); the models are told when the record changed.
	virtual void onSchemeChanged(UI::Platform::IScheme* scheme) = 0;

protected:
	virtual ~PlatformTheme() = default;
};

class PlatformThemeImpl final : public PlatformTheme, public UI::Platform::ISchemeListener
{
public:
	PlatformThemeImpl();
	~PlatformThemeImpl() override;

	void refresh() override;
	const Info& getInfo() const override { return info; }
	void onSchemeChanged(UI::Platform::IScheme* scheme) override;

	// The platform scheme's notice; counting does nothing.
	void appearanceChanged() override;
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

private:
	Info info;
};

} // namespace Quillmark::AppUI::Colors
