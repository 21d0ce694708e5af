/*
 * Turns icon names and file paths into toolkit bitmaps by way of GdkPixbufs loaded at 32 pixels. A
 * name is first mapped to a theme icon name, where the empty string selects the application's own
 * picture, while a path is tried as a volume's root before its file icon is asked for. The loaders
 * hand a pixbuf reference they own to fromPixbuf, which gives it up after making the bitmap. A
 * failed load travels as null through the same path, so no step reports an error of its own.
 */
#include "platform/gtk3/Gtk3IconFactory.h"

#include "core/System.h"
#include "platform/gtk3/Gtk3Bitmaps.h"
#include "platform/host/HostLibrary.h"
#include "platform/host/HostVolumes.h"
#include "ui/platform/IFactory.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cstring>
#include <string>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3IconFactoryDetail {

struct IconName
{
	const char8* name;
	const char8* themeName; // "" is the application's own icon
};

constexpr IconName kIconNames[] = {
    {"kIconApplication", ""},
    {"kIconExclamation", "dialog-warning"},
    {"kIconAsterisk", "dialog-information"},
    {"kIconQuestion", "dialog-question"},
    {"kIconDesktop", "user-desktop"},
    {"kIconGenericOpenFolder", "folder-open"},
    {"kIconGenericClosedFolder", "folder"},
    {"kIconMyComputer", "computer"},
    {"kIconTrash", "user-trash"},
    {"kIconFullTrash", "user-trash-full"},
};

// Takes over the caller's reference to the pixbuf, so a caller must not unref it afterwards. Null
// is let through, which allows a loader's result to be passed in unchecked.
FUnknown* fromPixbuf(GdkPixbuf* pixbuf)
{
	if(!pixbuf)
		return nullptr;
	FUnknown* bitmap = bitmapFromPixbuf(getFactory()->getGraphicsFactory(), pixbuf);
	g_object_unref(pixbuf);
	return bitmap;
}

GdkPixbuf* loadThemeIcon(const char8* name)
{
	GtkIconTheme* theme = gtk_icon_theme_get_default();
	if(!theme)
		return nullptr;
	// The forced size scales an icon that the theme has only in other sizes, so the result does
	// not depend on what the theme ships. The caller owns the returned reference.
	return gtk_icon_theme_load_icon(theme, name, Gtk3IconFactory::kIconSize, GTK_ICON_LOOKUP_FORCE_SIZE, nullptr);
}

GdkPixbuf* loadApplicationIcon()
{
	if(Host::Bundle* bundle = System::getMainBundle())
	{
		const std::string path = bundle->path() + "/Rodarids/Resources/AppIcon.png";
		// Scaling keeps the proportions inside the 32 by 32 box: a 64 by 32 picture comes out as
		// 32 by 16. A missing or unreadable file gives null and falls through to the theme's icon.
		if(GdkPixbuf* own = gdk_pixbuf_new_from_file_at_size(path.c_str(), Gtk3IconFactory::kIconSize,
		                                                     Gtk3IconFactory::kIconSize, nullptr))
			return own;
	}
	return loadThemeIcon("application-x-executable");
}

} // namespace Gtk3IconFactoryDetail

using namespace Gtk3IconFactoryDetail;

tresult Gtk3IconFactory::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IIconFactory::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IIconFactory*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

// Null and "" are different answers here: null ends createIcon without a bitmap, "" sends it to
// loadApplicationIcon. The alert names are tested before the table because the table lists them
// too: "kIconQuestion" gives "" when not hosted and "dialog-question" when hosted.
const char8* Gtk3IconFactory::themeIconName(const char8* name) const
{
	if(!name)
		return nullptr;
	// The application's alerts show its own icon.
	if(!hosted && (std::strcmp(name, "kIconExclamation") == 0 || std::strcmp(name, "kIconAsterisk") == 0 ||
	               std::strcmp(name, "kIconQuestion") == 0))
		return "";
	for(const IconName& entry : kIconNames)
		if(std::strcmp(entry.name, name) == 0)
			return entry.themeName;
	return nullptr;
}

FUnknown* Gtk3IconFactory::createIcon(const char8* name)
{
	const char8* themeName = themeIconName(name);
	// The default icon theme belongs to the default screen, so without a display nothing is looked
	// up.
	if(!themeName || !gdk_screen_get_default())
		return nullptr;
	return fromPixbuf(*themeName ? loadThemeIcon(themeName) : loadApplicationIcon());
}

const char8* Gtk3IconFactory::volumeIconName(const char8* path)
{
	Host::VolumeFacts facts;
	// The path must equal the mount point as text; a file or folder inside the volume gives null
	// and gets its ordinary file icon.
	if(!path || !*path || !Host::volumeOfPath(path, facts) || facts.mount.mountPoint != path)
		return nullptr;
	// The medium is asked before the removable flags, so an optical disc that is also ejectable
	// stays "media-optical".
	if(facts.media == Host::VolumeMedia::kOptical)
		return "media-optical";
	if(facts.media == Host::VolumeMedia::kNetwork)
		return "network-server";
	if(facts.removable || facts.ejectable)
		return "media-floppy";
	return "drive-harddisk";
}

FUnknown* Gtk3IconFactory::createFileIcon(const char8* path)
{
	if(!path || !*path || !gdk_screen_get_default())
		return nullptr;
	// A theme without the drive icon does not end the search: the root is then treated like any
	// other folder below.
	if(const char8* drive = volumeIconName(path))
		if(FUnknown* icon = fromPixbuf(loadThemeIcon(drive)))
			return icon;
	GFile* file = g_file_new_for_path(path);
	GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_ICON, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
	g_object_unref(file);
	if(!info)
		return nullptr;
	GdkPixbuf* pixbuf = nullptr;
	if(GIcon* icon = g_file_info_get_icon(info))
		if(GtkIconInfo* found = gtk_icon_theme_lookup_by_gicon(gtk_icon_theme_get_default(), icon, kIconSize,
		                                                       GTK_ICON_LOOKUP_FORCE_SIZE))
		{
			pixbuf = gtk_icon_info_load_icon(found, nullptr);
			g_object_unref(found);
		}
	// The GIcon is borrowed from the info, so the info may go only after the pixbuf has been
	// loaded.
	g_object_unref(info);
	return fromPixbuf(pixbuf);
}

} // namespace Quillmark::UI::Platform::Gtk3
