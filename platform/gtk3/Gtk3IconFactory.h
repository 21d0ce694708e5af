#pragma once
// Icons from the icon theme at 32 pixels: the system names map to theme icons, the application
// icon comes from the bundle (the theme's generic program icon without one), and file icons
// come by the file's content type.

#include "ui/platform/PlatformServices.h"

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3IconFactory : public IIconFactory
{
public:
	// Inside another program the alert names keep their own icons.
	explicit Gtk3IconFactory(bool hosted = false) : hosted(hosted) {}

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	// Names are exact; null for names it does not know.
	FUnknown* createIcon(const char8* name) override;
	// Null for a path that does not exist; a volume's root shows its kind of drive.
	FUnknown* createFileIcon(const char8* path) override;

	// The theme icon a system name shows, "" for the application icon, null for unknown names.
	const char8* themeIconName(const char8* name) const;
	// The theme icon of a volume's root by the volume's kind: optical media, network shares,
	// removable media and other disks; null for a path that is no volume's root.
	static const char8* volumeIconName(const char8* path);

	static constexpr int32 kIconSize = 32;

private:
	bool hosted;
};

} // namespace Quillmark::UI::Platform::Gtk3
