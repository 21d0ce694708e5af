/*
 * Limits what a set-group-id start can bring into the process. One part removes environment
 * variables, and only under secure execution; the other compares, gives up and rechecks the group
 * ids, whatever the mode.
 */
#include "platform/host/HostSecureMode.h"

#include "platform/host/HostInfo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace Quillmark::Host {

const std::vector<std::string_view>& unsafeEnvironmentNames()
{
	static const std::vector<std::string_view> names = {
	    "ICU_DATA", "ICU_TIMEZONE_FILES_DIR", "TZDIR", "LOCPATH", "NLSPATH", "GCONV_PATH", "HOSTALIASES",
	    "GTK_MODULES", "GTK3_MODULES", "GTK_PATH", "GTK_EXE_PREFIX", "GTK_DATA_PREFIX", "GTK_IM_MODULE",
	    "GTK_IM_MODULE_FILE", "GTK_THEME", "GTK_RC_FILES", "GTK2_RC_FILES", "GDK_PIXBUF_MODULE_FILE",
	    "GDK_PIXBUF_MODULEDIR", "GIO_MODULE_DIR", "GIO_EXTRA_MODULES", "GIO_USE_VFS", "GSETTINGS_BACKEND",
	    "GSETTINGS_SCHEMA_DIR", "GI_TYPELIB_PATH", "PANGO_RC_FILE", "PANGO_LIBDIR", "PANGO_SYSCONFDIR",
	    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS",
	    "XCURSOR_PATH", "XCURSOR_THEME", "XLOCALEDIR", "XKB_CONFIG_ROOT", "XCOMPOSEFILE",
	    "LIBGL_DRIVERS_PATH", "GBM_BACKENDS_PATH", "__EGL_VENDOR_LIBRARY_DIRS", "__EGL_VENDOR_LIBRARY_FILENAMES",
	    "GST_PLUGIN_PATH", "GST_PLUGIN_SYSTEM_PATH"};
	return names;
}

void dropUnsafeEnvironment()
{
	if(!isSecureExecution())
		return;
	// unsetenv needs a terminated string, which a string_view does not promise, hence the copy.
	for(std::string_view name : unsafeEnvironmentNames())
		::unsetenv(std::string(name).c_str());
}

bool holdsForeignGroup()
{
	gid_t real = 0, effective = 0, saved = 0;
	// When the ids cannot be read the answer is the cautious one: a foreign group is assumed.
	if(::getresgid(&real, &effective, &saved) != 0)
		return true;
	return effective != real || saved != real;
}

bool dropGroupForGood(std::string& error)
{
	const gid_t real = ::getgid();
	// The saved id must change as well, or the process could switch its effective group back to it
	// later.
	if(::setresgid(real, real, real) != 0)
	{
		error = std::string("setresgid: ") + std::strerror(errno);
		return false;
	}
	gid_t nowReal = 0, nowEffective = 0, nowSaved = 0;
	if(::getresgid(&nowReal, &nowEffective, &nowSaved) != 0 || nowReal != real || nowEffective != real || nowSaved != real)
	{
		error = "the group is still held after setresgid";
		return false;
	}
	return true;
}

} // namespace Quillmark::Host
