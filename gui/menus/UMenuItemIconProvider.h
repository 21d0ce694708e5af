#pragma once
// The icon of a menu item as the native menu draws it on request: a copy of the item's icon.

#include "gui/menus/UMenuItem.h"
#include "ui/platform/IMenu.h"
#include "ui/platform/IWindowPeer.h"

namespace Quillmark {

class UMenuItemIconProvider : public UI::Platform::CountedPlatformObject<UI::Platform::IMenuIconProvider>
{
public:
	explicit UMenuItemIconProvider(const UMenuItem::Icon& icon) : icon(icon) {}

	tresult queryInterface(const FUID& iid, void** object) override;
	// A bitmap's size; a glyph reports none.
	tresult getIconSize(double& width, double& height) override;
	void drawIcon(Graphics::IDrawDevice* device, double width, double height) override;
	// 0 for a glyph or a one-colour bitmap.
	tresult isTemplateIcon() override;

	const UMenuItem::Icon& getIcon() const { return icon; }

private:
	~UMenuItemIconProvider() override = default;

	UMenuItem::Icon icon;
};

} // namespace Quillmark
