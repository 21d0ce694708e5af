#pragma once
// File and folder choosers on GTK: a GtkFileChooserNative (a GtkFileChooserDialog when a
// toolkit view goes into the chooser) set up from the toolkit's configuration, one filter per
// offered file type, and a small saved state that brings the chosen filter back next time.
// The filter table and the saved state are plain functions, so that they are tested and fuzzed
// without a display.

#include "ui/platform/IPathBrowser.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Quillmark::UI::Platform {
class IContext;
}

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3EventHandler;

// The tag of the filter that shows every file type.
constexpr int64 kAllFileTypesTag = INT64_MIN;

// One filter of the chooser: its name and what it matches.
struct PathBrowserFilter
{
	std::string name;
	// The file-type index, or kAllFileTypesTag.
	int64 tag = 0;
	// Glob patterns that match the extension in any case ("*.[wW][aA][vV]"), and MIME types.
	std::vector<std::string> patterns;
	std::vector<std::string> mimeTypes;
};

// "All File Types" (translated by the context when there is one) first when opening with two
// types or more; then one filter per type named after it, with " [.ext]" added to every name
// once two types share one.
std::vector<PathBrowserFilter> makePathBrowserFilters(IFileTypeArray* types, int32 kind, IContext* context);
// A glob pattern matching "*.<extension>" in any case; the glob's own characters in the
// extension are escaped. Empty for an empty extension.
std::string makeExtensionPattern(const std::string& extension);

// The saved state of the filter choice ("MacS", version 2, little-endian).
struct PathBrowserState
{
	bool valid = false;
	int64 tag = kAllFileTypesTag;
	bool disclosed = false;
};

// Longest stored type text, in UTF-16 units; longer ones make the state invalid.
constexpr uint32 kMaxStoredTypeLength = 256;

// Unreadable, short or foreign bytes give an invalid state. A stored type names the filter by
// its extension: the first entry with that extension gives the index, else the stored one stays.
PathBrowserState readPathBrowserState(const uint8* bytes, size_t count, IFileTypeArray* types, bool saving);
// Empty when nothing is to be written (a tag beyond 32 bits, an entry that cannot be read).
std::vector<uint8> writePathBrowserState(int64 tag, bool disclosed, IFileTypeArray* types);

// Runs the chooser in a modal phase inside our loop; 0 once it has ended, 2 without a
// configuration or a result. The callback hears the selection, the folder and the end.
tresult runGtk3PathBrowser(const PathBrowserConfiguration* configuration, PathBrowserResult* result,
                           Gtk3EventHandler* eventHandler, IContext* context);

} // namespace Quillmark::UI::Platform::Gtk3
