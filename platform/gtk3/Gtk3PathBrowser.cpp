/*
 * Runs a GTK file or folder chooser modally and hands its outcome to a result and an optional
 * callback. The run turns the offered file types into filters, restores the saved choice, connects
 * the signal handlers, blocks until a response is noted, and reads paths and filter from the
 * chooser before tearing it down. A filter's tag ties it to its file type, both in the saved state
 * and in the result. The signal handlers share one record on the stack of the run, so none of them
 * may stay connected once the run returns.
 */
#include "platform/gtk3/Gtk3PathBrowser.h"

#include "base/IBStream.h"
#include "base/StringConvert.h"
#include "base/ToUtf8String.h"
#include "platform/gtk3/Gtk3BaseWindow.h"
#include "platform/gtk3/Gtk3EventHandler.h"
#include "platform/gtk3/Gtk3Window.h"
#include "ui/platform/IContext.h"
#include "ui/platform/IPlugView.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <utility>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3PathBrowserDetail {

constexpr uint32 kStateCode = 0x4D616353; // "MacS"
constexpr uint32 kStateVersion = 2;
// More than any state we write; a larger stream is not ours.
constexpr size_t kMaxStateBytes = 64 * 1024;

std::string utf8Of(const PathBrowserText& text)
{
	// A null text and a zero length both give an empty string, which the callers take as "not
	// given".
	return text.text && text.length ? utf16ToUtf8(text.text, text.length) : std::string();
}

std::u16string utf16Of(const char* text)
{
	std::u16string out;
	if(text)
		StringConvert::toUtf16(text, std::strlen(text), kCP_UTF8, out);
	return out;
}

bool sameUnits(const PathBrowserText& text, const std::u16string& units)
{
	// With equal lengths of zero the text pointer is not touched, so it may be null for an empty
	// type.
	return text.length == units.size() && (units.empty() || std::equal(units.begin(), units.end(), text.text));
}

// The extension an entry filters by: its DOS type, else its Unix type.
std::string extensionOf(const FileTypeEntry& entry)
{
	std::string extension = utf8Of(entry.dosType);
	return extension.empty() ? utf8Of(entry.unixType) : extension;
}

// A cursor over the state's bytes. A take that fails leaves both the position and the output as
// they were; one that succeeds moves on, so the order of the calls is the layout of the format.
class StateReader
{
public:
	StateReader(const uint8* bytes, size_t count) : bytes(bytes), count(count) {}
	bool take(void* out, size_t size)
	{
		// The position never passes the count, so the subtraction cannot wrap, whereas adding the
		// size to the position could. Null bytes, as an empty vector may give, are refused here
		// too.
		if(!bytes || count - position < size)
			return false;
		// The state is little-endian, as is every machine this runs on.
		std::memcpy(out, bytes + position, size);
		position += size;
		return true;
	}

private:
	const uint8* bytes;
	size_t count;
	size_t position = 0;
};

// Appends the value's bytes in machine order, the counterpart of StateReader::take: a uint32 of 2
// becomes 02 00 00 00.
template <class T>
void putBytes(std::vector<uint8>& out, T value)
{
	const auto* at = reinterpret_cast<const uint8*>(&value);
	out.insert(out.end(), at, at + sizeof(T));
}

} // namespace Gtk3PathBrowserDetail

using namespace Gtk3PathBrowserDetail;

// Each letter becomes a bracket pair of both cases and digits stay as they are: "mp3" gives
// "*.[mM][pP]3".
std::string makeExtensionPattern(const std::string& extension)
{
	if(extension.empty())
		return {};
	std::string pattern = "*.";
	// The character has to be unsigned: the ctype functions are undefined for negative values,
	// which the bytes of non-ASCII UTF-8 text would be as signed char.
	for(unsigned char c : extension)
	{
		if(std::isalpha(c))
		{
			pattern += '[';
			pattern += char(std::tolower(c));
			pattern += char(std::toupper(c));
			pattern += ']';
		}
		else if(c == '*' || c == '?' || c == '[' || c == ']' || c == '\\')
		{
			// Inside brackets a glob character stands for itself.
			pattern += '[';
			pattern += char(c);
			pattern += ']';
		}
		else
			pattern += char(c);
	}
	return pattern;
}

std::vector<PathBrowserFilter> makePathBrowserFilters(IFileTypeArray* types, int32 kind, IContext* context)
{
	std::vector<PathBrowserFilter> filters;
	const int32 count = types ? types->getCount() : 0;
	if(count <= 0)
		return filters;
	// A save gets no catch-all entry, and with a single type there is nothing to choose between.
	if(kind != PathBrowserConfiguration::kSaveFile && count >= 2)
	{
		const char16* all = u"All File Types";
		const char16* translated = context ? context->translate(all) : nullptr;
		std::u16string name(translated ? translated : all);
		PathBrowserFilter filter;
		filter.name = utf16ToUtf8(name.c_str(), name.size());
		filter.tag = kAllFileTypesTag;
		filter.patterns = {"*"};
		filters.push_back(filter);
	}
	std::vector<std::string> names;
	std::vector<std::string> extensions;
	bool repeated = false;
	std::set<std::string> seen;
	for(int32 i = 0; i < count; ++i)
	{
		FileTypeEntry entry;
		// A skipped entry leaves a gap in the tags, not a shift: the tag is the index in the type
		// array, which may differ from the filter's place in the list.
		if(types->getEntry(i, entry) != ResultOk)
			continue;
		PathBrowserFilter filter;
		filter.name = utf8Of(entry.name);
		filter.tag = i;
		const std::string extension = extensionOf(entry);
		if(std::string pattern = makeExtensionPattern(extension); !pattern.empty())
			filter.patterns.push_back(pattern);
		if(std::string mime = utf8Of(entry.mimeType); !mime.empty())
			filter.mimeTypes.push_back(mime);
		// The insertion stands first so that it runs for every name, even after a repeat has been
		// found.
		repeated = !seen.insert(filter.name).second || repeated;
		extensions.push_back(utf8Of(entry.dosType));
		filters.push_back(filter);
	}
	if(repeated)
	{
		// The extensions were collected for type filters alone, so the index moves only on those
		// and the catch-all entry in front does not shift it. Two types named "Audio" with "wav"
		// and "aif" become "Audio [.wav]" and "Audio [.aif]".
		size_t at = 0;
		for(PathBrowserFilter& filter : filters)
			if(filter.tag != kAllFileTypesTag)
				filter.name += " [." + extensions[at++] + "]";
	}
	return filters;
}

PathBrowserState readPathBrowserState(const uint8* bytes, size_t count, IFileTypeArray* types, bool saving)
{
	// Starts out invalid with the tag for all types; each early return below hands back just that,
	// so a half-read state never leaks out.
	PathBrowserState state;
	StateReader reader(bytes, count);
	uint32 code = 0, version = 0;
	int64 tag = 0;
	int16 disclosed = 0;
	// The fixed part is 18 bytes: code 4, version 4, tag 8, disclosed flag 2. The checks stop at
	// the first failure, so the code is compared before anything after it is read.
	if(!reader.take(&code, 4) || code != kStateCode || !reader.take(&version, 4) || version > kStateVersion ||
	   !reader.take(&tag, 8) || !reader.take(&disclosed, 2))
		return state;
	// The first version stored "All File Types" of opening choosers as 0.
	if(version == 1 && tag == 0 && !saving)
		tag = kAllFileTypesTag;
	// Only a real type index is followed by a type text; the tag for all types is negative and
	// ends the state here.
	if(tag >= 0)
	{
		uint32 length = 0;
		if(!reader.take(&length, 4) || length > kMaxStoredTypeLength)
			return state;
		std::u16string stored(length, u'\0');
		if(length && !reader.take(stored.data(), size_t(length) * 2))
			return state;
		// The text outranks the index, as the list may have been reordered since: a type stored at
		// index 1 that now stands at 3 gives tag 3.
		const int32 typeCount = types ? types->getCount() : 0;
		for(int32 i = 0; i < typeCount; ++i)
		{
			FileTypeEntry entry;
			if(types->getEntry(i, entry) == ResultOk && sameUnits(entry.dosType, stored))
			{
				tag = i;
				break;
			}
		}
	}
	state.valid = true;
	state.tag = tag;
	state.disclosed = disclosed != 0;
	return state;
}

// Writes the fields in the order readPathBrowserState takes them. For a type with the extension
// "wav" that is 18 fixed bytes, 4 for the length and 6 for the text, 28 in all; for all types it
// is the 18 alone.
std::vector<uint8> writePathBrowserState(int64 tag, bool disclosed, IFileTypeArray* types)
{
	std::vector<uint8> out;
	if(tag > 4294967294LL)
		return out;
	FileTypeEntry entry;
	// The entry is read before any byte goes out, so a failure returns an empty vector and not a
	// truncated state.
	if(tag >= 0 && (!types || types->getEntry(int32(tag), entry) != ResultOk))
		return out;
	putBytes<uint32>(out, kStateCode);
	putBytes<uint32>(out, kStateVersion);
	putBytes<int64>(out, tag);
	putBytes<int16>(out, disclosed ? 1 : 0);
	if(tag >= 0)
	{
		// Cut to the longest text the reader accepts, as a longer one would make the whole state
		// invalid.
		const uint32 length = std::min(entry.dosType.length, kMaxStoredTypeLength);
		putBytes<uint32>(out, length);
		for(uint32 i = 0; i < length; ++i)
			putBytes<uint16>(out, uint16(entry.dosType.text[i]));
	}
	return out;
}

namespace Gtk3PathBrowserDetail {

// What one run's signal handlers share.
struct ChooserRun
{
	IPathBrowserCallback* callback = nullptr;
	bool saving = false;
	// What the modal loop waits for; the response itself is looked at only after the loop.
	bool responded = false;
	int response = GTK_RESPONSE_NONE;
	// The last selection told to the callback, kept to drop signals that change nothing.
	std::string lastSelection;
};

// No file name counts as an empty selection. Clearing a selection is therefore told once as an
// empty text, while a first signal without a selection is dropped, since the last selection starts
// out empty.
void tellSelection(GtkFileChooser* chooser, gpointer data)
{
	auto* run = static_cast<ChooserRun*>(data);
	if(!run->callback)
		return;
	gchar* name = gtk_file_chooser_get_filename(chooser);
	std::string selection = name ? name : "";
	g_free(name);
	if(selection == run->lastSelection)
		return;
	// Stored before the callback runs, so a signal raised from inside the callback is compared
	// with the new selection.
	run->lastSelection = selection;
	std::u16string text = utf16Of(selection.c_str());
	run->callback->onSelectionChanged(text.c_str(), uint32(text.size()));
}

void tellFolder(GtkFileChooser* chooser, gpointer data)
{
	auto* run = static_cast<ChooserRun*>(data);
	gchar* folder = gtk_file_chooser_get_current_folder(chooser);
	if(run->callback && folder && *folder)
	{
		std::u16string text = utf16Of(folder);
		run->callback->onFolderChanged(text.c_str(), uint32(text.size()));
	}
	// The folder may be null here, which g_free accepts.
	g_free(folder);
}

void noteResponse(gpointer, int response, gpointer data)
{
	auto* run = static_cast<ChooserRun*>(data);
	run->response = response;
	run->responded = true;
}

std::vector<uint8> readAll(IBStream* stream)
{
	std::vector<uint8> bytes;
	uint8 chunk[512];
	int32 got = 0;
	// The limit is checked before each read, so the result may exceed it by up to 511 bytes. The
	// copy is capped at the chunk's size in case a stream reports more than was asked for.
	while(bytes.size() < kMaxStateBytes && stream->read(chunk, int32(sizeof(chunk)), &got) == ResultOk && got > 0)
		bytes.insert(bytes.end(), chunk, chunk + std::min<size_t>(size_t(got), sizeof(chunk)));
	return bytes;
}

bool isFolder(const std::string& path)
{
	return !path.empty() && g_file_test(path.c_str(), G_FILE_TEST_IS_DIR);
}

// The window the chooser stays above: the given one, else the frontmost modal window.
GtkWindow* parentOf(IWindow* window)
{
	if(window)
	{
		IGtk3BaseWindow* base = nullptr;
		if(window->queryInterface(IGtk3BaseWindow::iid, reinterpret_cast<void**>(&base)) == ResultOk && base)
		{
			// The reference from queryInterface is given back as soon as the native window is
			// known; the caller gets a plain pointer that it does not own.
			GtkWindow* native = base->getNativeWindow();
			base->release();
			if(native)
				return native;
		}
	}
	Gtk3Window* modal = Gtk3Window::frontModalWindow();
	return modal ? modal->getNativeWindow() : nullptr;
}

} // namespace Gtk3PathBrowserDetail

tresult runGtk3PathBrowser(const PathBrowserConfiguration* configuration, PathBrowserResult* result,
                           Gtk3EventHandler* eventHandler, IContext* context)
{
	if(!configuration || !result)
		return ResultInvalidArgument;
	const PathBrowserConfiguration& setup = *configuration;
	const int32 kind = setup.kind;
	const bool saving = kind == PathBrowserConfiguration::kSaveFile;
	// Any kind other than saving and choosing a folder opens files; whether several may be picked
	// is set on the chooser below.
	const GtkFileChooserAction action = saving ? GTK_FILE_CHOOSER_ACTION_SAVE
	                                    : kind == PathBrowserConfiguration::kChooseFolder
	                                        ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
	                                        : GTK_FILE_CHOOSER_ACTION_OPEN;
	// Built from pointer and length, so the title needs no terminating zero.
	const std::string title = setup.title ? std::string(setup.title, setup.titleLength) : std::string();
	const char* acceptLabel = saving ? "_Save" : kind == PathBrowserConfiguration::kChooseFolder ? "_Select" : "_Open";
	GtkWindow* parent = parentOf(setup.parentWindow);

	// A toolkit view can only go into a chooser dialog of our own, and only that dialog tells
	// the selection as it changes (the native chooser forwards folder changes alone); without
	// either need the native chooser runs, which may be the desktop's own.
	IPtr<IPlugView> plugView(setup.accessoryView);
	GtkFileChooserNative* native = nullptr;
	GtkWidget* dialog = nullptr;
	if(plugView || setup.callback)
	{
		dialog = gtk_file_chooser_dialog_new(title.c_str(), parent, action, "_Cancel", GTK_RESPONSE_CANCEL, acceptLabel,
		                                     GTK_RESPONSE_ACCEPT, nullptr);
		// A reference of our own keeps the pointer valid even when the dialog is destroyed while
		// the loop runs; it is given back at the very end.
		g_object_ref_sink(dialog);
		gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
	}
	else
	{
		native = gtk_file_chooser_native_new(title.c_str(), parent, action, acceptLabel, "_Cancel");
		gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
	}
	GtkFileChooser* chooser = native ? GTK_FILE_CHOOSER(native) : GTK_FILE_CHOOSER(dialog);
	gtk_file_chooser_set_local_only(chooser, TRUE);
	gtk_file_chooser_set_select_multiple(chooser, kind == PathBrowserConfiguration::kOpenFiles);
	// Packages are folders here and links resolve by themselves: those options have nothing to do.
	gtk_file_chooser_set_create_folders(chooser, !setup.options[PathBrowserConfiguration::kNoNewFolders]);
	// GTK replaces an existing file silently unless asked to confirm.
	if(saving)
		gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);

	// The filters stand for the file-type popup.
	std::vector<PathBrowserFilter> filters = makePathBrowserFilters(setup.fileTypes, kind, context);
	// Runs parallel to the filter list: the same index gives the description and its GTK object,
	// which is how tags are mapped to GTK filters and back.
	std::vector<GtkFileFilter*> made;
	int32 allowed = 0;
	for(const PathBrowserFilter& filter : filters)
	{
		GtkFileFilter* gtkFilter = gtk_file_filter_new();
		gtk_file_filter_set_name(gtkFilter, filter.name.c_str());
		for(const std::string& pattern : filter.patterns)
			gtk_file_filter_add_pattern(gtkFilter, pattern.c_str());
		for(const std::string& mime : filter.mimeTypes)
			gtk_file_filter_add_mime_type(gtkFilter, mime.c_str());
		if(filter.tag != kAllFileTypesTag && (!filter.patterns.empty() || !filter.mimeTypes.empty()))
			allowed++;
		// A type that names neither extension nor MIME type filters nothing out.
		if(filter.patterns.empty() && filter.mimeTypes.empty())
			gtk_file_filter_add_pattern(gtkFilter, "*");
		// Taking the floating reference keeps each filter alive apart from the chooser, so the
		// pointers can still be compared after the run.
		g_object_ref_sink(gtkFilter);
		gtk_file_chooser_add_filter(chooser, gtkFilter);
		made.push_back(gtkFilter);
	}
	// The choice is saved and reported only if at least two types really filter something or a
	// toolkit view is shown. With one type the settings are neither read nor written and the
	// selected type stays -1.
	const bool hasChoice = allowed > 1 || plugView;

	PathBrowserState state;
	if(hasChoice && setup.settings)
	{
		// Read after the filters were added, since the stored tag is looked up among them. An
		// invalid state, or a tag that no filter has, leaves the chooser's filter alone.
		std::vector<uint8> bytes = readAll(setup.settings);
		state = readPathBrowserState(bytes.data(), bytes.size(), setup.fileTypes, saving);
		if(state.valid)
			for(size_t i = 0; i < filters.size(); ++i)
				if(filters[i].tag == state.tag)
					gtk_file_chooser_set_filter(chooser, made[i]);
	}

	// The toolkit view goes below the chooser, in a box of its own size.
	GtkWidget* holder = nullptr;
	if(plugView)
	{
		PlugViewRect size{};
		if(plugView->querySize(&size) == ResultOk)
		{
			holder = gtk_event_box_new();
			g_object_ref_sink(holder);
			// An empty or inverted rectangle still asks for one pixel, as GTK takes only -1 or
			// more and reads -1 as "no request".
			gtk_widget_set_size_request(holder, std::max(1, int(size.right - size.left)),
			                            std::max(1, int(size.bottom - size.top)));
			gtk_file_chooser_set_extra_widget(chooser, holder);
			gtk_widget_show(holder);
			if(plugView->attachToParent(holder, "NSView") != ResultOk)
			{
				// A view that cannot be attached is dropped; the filters still show.
				gtk_file_chooser_set_extra_widget(chooser, nullptr);
				g_object_unref(holder);
				// Null tells the cleanup at the end that there is no attached view to detach.
				holder = nullptr;
			}
		}
	}

	// Where it starts: a start path of unknown kind names a file in its parent folder.
	if(setup.startPath && setup.startPathLength)
	{
		std::string start(setup.startPath, setup.startPathLength);
		std::string folder = start;
		if(setup.startPathKindUnknown)
		{
			// When saving, "/music/song.wav" starts in "/music" with "song.wav" in the name field.
			// When opening, an existing file is selected instead.
			gchar* base = g_path_get_basename(start.c_str());
			gchar* dir = g_path_get_dirname(start.c_str());
			folder = dir;
			// For a root path GLib gives the separator as base name, and for an empty one ".";
			// neither is a name to offer.
			if(saving && base && std::strcmp(base, G_DIR_SEPARATOR_S) != 0 && std::strcmp(base, ".") != 0)
				gtk_file_chooser_set_current_name(chooser, base);
			else if(!saving && !isFolder(start) && g_file_test(start.c_str(), G_FILE_TEST_EXISTS))
				gtk_file_chooser_set_filename(chooser, start.c_str());
			g_free(base);
			g_free(dir);
		}
		// A folder that does not exist is passed over, and the chooser starts where GTK puts it.
		if(isFolder(folder))
			gtk_file_chooser_set_current_folder(chooser, folder.c_str());
	}

	// The handlers get the address of this record, so it has to outlive their connections.
	ChooserRun run;
	run.callback = setup.callback;
	run.saving = saving;
	IPtr<IPathBrowserCallback> heldCallback(setup.callback);
	const gulong selectionHandler = g_signal_connect(chooser, "selection-changed", G_CALLBACK(tellSelection), &run);
	const gulong folderHandler = g_signal_connect(chooser, "current-folder-changed", G_CALLBACK(tellFolder), &run);
	// The response comes from the native chooser or from the dialog, whichever was made, while the
	// other two signals belong to the file chooser interface both share.
	const gulong responseHandler = g_signal_connect(native ? static_cast<gpointer>(native) : static_cast<gpointer>(dialog),
	                                                "response", G_CALLBACK(noteResponse), &run);

	// Paired with the call at the end that reports the modal state as over; there is no return
	// between the two.
	if(eventHandler)
		eventHandler->modalStateChanged(nullptr, true);
	if(native)
		gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
	else
		gtk_widget_show(dialog);
	const void* modalWindow = native ? static_cast<const void*>(native) : static_cast<const void*>(dialog);
	Gtk3Application::runModalForWindow(eventHandler, modalWindow, [eventHandler, &run] {
		// With an event handler its nested loop runs until a response is noted; without one the
		// default main context is iterated, sleeping between events.
		if(eventHandler)
			eventHandler->runNestedLoop([&run] { return run.responded; });
		else
			while(!run.responded)
				g_main_context_iteration(nullptr, TRUE);
		return 0;
	});

	// Escape closes a chooser dialog by destroying it, which takes its handlers with it: only
	// those still there go.
	for(auto [instance, handler] : {std::pair<gpointer, gulong>{chooser, selectionHandler}, {chooser, folderHandler},
	                                {native ? static_cast<gpointer>(native) : static_cast<gpointer>(dialog), responseHandler}})
		if(g_signal_handler_is_connected(instance, handler))
			g_signal_handler_disconnect(instance, handler);

	// Cancelling, closing and any other response count as not accepted. The paths are added before
	// onFinished, so the callback can rely on them being in the result.
	if(run.response == GTK_RESPONSE_ACCEPT)
	{
		if(result->paths)
		{
			// GTK's file names are the bytes on disk, which no text of a name that is no UTF-8 keeps.
			GSList* names = gtk_file_chooser_get_filenames(chooser);
			for(GSList* at = names; at; at = at->next)
			{
				const char* name = static_cast<const char*>(at->data);
				if(name && *name)
					result->paths->addNativePath(name, uint32(std::strlen(name)));
			}
			g_slist_free_full(names, g_free);
		}
		if(setup.callback)
			setup.callback->onFinished(true);
	}
	else if(setup.callback)
		setup.callback->onFinished(false);

	result->selectedFileType = -1;
	if(hasChoice)
	{
		// Stays at all types when the current filter is none of ours.
		int64 tag = kAllFileTypesTag;
		GtkFileFilter* current = gtk_file_chooser_get_filter(chooser);
		for(size_t i = 0; i < made.size(); ++i)
			if(made[i] == current)
				tag = filters[i].tag;
		// The choice is saved after a cancel too. The disclosed flag goes back as it was read, as
		// nothing here changes it.
		if(setup.settings)
		{
			std::vector<uint8> bytes = writePathBrowserState(tag, state.disclosed, setup.fileTypes);
			if(!bytes.empty())
				setup.settings->write(bytes.data(), int32(bytes.size()), nullptr);
		}
		// The tag for all types does not fit the result's index and is reported as -1.
		result->selectedFileType = tag == kAllFileTypesTag ? -1 : int32(tag);
	}

	// Set only if the view was attached. The view leaves the box before the box is taken out and
	// released, so it does not go down with its parent widget.
	if(holder)
	{
		plugView->detachFromParent();
		gtk_file_chooser_set_extra_widget(chooser, nullptr);
		g_object_unref(holder);
	}
	if(native)
	{
		gtk_native_dialog_hide(GTK_NATIVE_DIALOG(native));
		gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(native));
		g_object_unref(native);
	}
	else
	{
		gtk_widget_destroy(dialog);
		g_object_unref(dialog);
	}
	// Gives back the references taken when the filters were made; the chooser dropped its own
	// above.
	for(GtkFileFilter* filter : made)
		g_object_unref(filter);
	if(eventHandler)
		eventHandler->modalStateChanged(nullptr, false);
	// A cancelled chooser also ends here: success means that it ran, and the callback and the
	// paths tell whether something was chosen.
	return ResultOk;
}

} // namespace Quillmark::UI::Platform::Gtk3
