/*
 * Tests the filters a path browser offers, the bytes in which it stores the last file type, and
 * whole runs of the chooser in a temporary folder. The small interface classes at the top feed
 * types and stored settings in, and record the paths, notices and bytes that come back. A chooser
 * test fills a configuration, creates a ChooserScript and then calls run, which returns once the
 * chooser has been answered. The script must exist before that call, because its timers fire
 * inside the chooser's main loop and play the user there. What the step sees goes into locals of
 * the test and is checked after the run.
 */
#include "platform/gtk3/Gtk3PathBrowser.h"

#include "base/IBStream.h"
#include "base/ToUtf8String.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3PathBrowserTestDetail {

// Owns the UTF-16 text of one type, because getEntry fills an entry from pointers into these
// strings.
struct TypeTexts
{
	std::u16string name, dosType, mimeType;
};

// The offered types, kept as the platform reads them.
class TypeArray : public IFileTypeArray
{
public:
	explicit TypeArray(std::vector<TypeTexts> types) : types(std::move(types)) {}
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	// The count is fixed and release deletes nothing, so the object can live on a test's stack.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	int32 getCount() override { return int32(types.size()); }
	tresult getEntry(int32 index, FileTypeEntry& entry) override
	{
		// The state test relies on this refusal: with two types, tag 7 has no entry to store.
		if(index < 0 || index >= getCount())
			return ResultInvalidArgument;
		// A reference, not a copy: the pointers put into the entry below have to outlive this
		// call, and they hold while `types` is left unchanged.
		const TypeTexts& texts = types[size_t(index)];
		entry = FileTypeEntry();
		entry.name = {texts.name.c_str(), uint32(texts.name.size())};
		entry.dosType = {texts.dosType.c_str(), uint32(texts.dosType.size())};
		entry.mimeType = {texts.mimeType.c_str(), uint32(texts.mimeType.size())};
		return ResultOk;
	}
	std::vector<TypeTexts> types;
};

// Keeps two separate buffers: read consumes `input` from `position`, write appends to `written`.
// What a chooser stores therefore never mixes with the settings it was given.
class MemoryStream : public IBStream
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override
	{
		// A read is cut to what is left: with 30 bytes of input and the position at 20, a request
		// for 16 yields 10. At the end the count is 0, and ResultFalse is returned with the
		// caller's count untouched.
		int32 count = std::min<int32>(numBytes, int32(input.size() - position));
		if(count <= 0)
			return ResultFalse;
		std::memcpy(buffer, input.data() + position, size_t(count));
		position += size_t(count);
		if(numBytesRead)
			*numBytesRead = count;
		return ResultOk;
	}
	tresult write(const void* buffer, int32 numBytes, int32* numBytesWritten) override
	{
		const auto* bytes = static_cast<const uint8*>(buffer);
		written.insert(written.end(), bytes, bytes + numBytes);
		if(numBytesWritten)
			*numBytesWritten = numBytes;
		return ResultOk;
	}
	// The position moves through read alone, so a reader gets a single forward pass over the
	// input.
	tresult seek(int64, int32, int64*) override { return ResultNotImplemented; }
	tresult tell(int64*) override { return ResultNotImplemented; }
	std::vector<uint8> input;
	size_t position = 0;
	std::vector<uint8> written;
};

// Collects the answered paths in the order they arrive. Text is converted from UTF-16, native
// paths are kept byte for byte, and both end up in the same list.
class Paths : public IMutableStringArray
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult add(const char16* text, uint32 length) override
	{
		texts.push_back(utf16ToUtf8(text, length));
		return ResultOk;
	}
	// The bytes themselves: the plain names of the tests read the same as text.
	tresult addNativePath(const char8* bytes, uint32 length) override
	{
		texts.emplace_back(bytes, length);
		return ResultOk;
	}
	int32 getCount() override { return int32(texts.size()); }
	tresult getAt(int32, IStringResult*) override { return ResultNotImplemented; }
	std::vector<std::string> texts;
};

// Records the notices in order of arrival. The tests compare the whole of `endings`, so a second
// end notice for one run would fail them as surely as a missing one.
class Heard : public CountedPlatformObject<IPathBrowserCallback>
{
public:
	tresult queryInterface(const FUID&, void** object) override { return refuse(object); }
	void onSelectionChanged(const char16* path, uint32 length) override
	{
		selections.push_back(utf16ToUtf8(path, length));
	}
	void onFolderChanged(const char16* path, uint32 length) override { folders.push_back(utf16ToUtf8(path, length)); }
	void onFileTypeChanged(const FileTypeEntry&) override {}
	void onFinished(bool ok) override { endings.push_back(ok); }
	std::vector<std::string> selections, folders;
	std::vector<bool> endings;
};

// Keeps the order of the filters, so a comparison checks their sequence as well as their names.
std::vector<std::string> namesOf(const std::vector<PathBrowserFilter>& filters)
{
	std::vector<std::string> names;
	for(const PathBrowserFilter& filter : filters)
		names.push_back(filter.name);
	return names;
}

// Lets GTK itself judge the pattern, so the tests check what a chooser would show and not merely
// how the pattern is spelled.
bool filterMatches(const std::string& pattern, const char* name)
{
	GtkFileFilter* filter = gtk_file_filter_new();
	// A new filter carries a floating reference. Sinking it makes the reference ours, which the
	// unref below then gives up.
	g_object_ref_sink(filter);
	gtk_file_filter_add_pattern(filter, pattern.c_str());
	GtkFileFilterInfo info{};
	// GTK looks at the flags in `contains` to learn which fields are filled. Without this one the
	// pattern rule would be passed over and no name would match.
	info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
	info.display_name = name;
	const bool matched = gtk_file_filter_filter(filter, &info);
	g_object_unref(filter);
	return matched;
}

// Returns the last visible toplevel of the type or of a class derived from it, or null when there
// is none. The caller gets no reference of its own.
GtkWidget* visibleWindowOf(GType type)
{
	GtkWidget* found = nullptr;
	GList* windows = gtk_window_list_toplevels();
	for(GList* at = windows; at; at = at->next)
		if(G_TYPE_CHECK_INSTANCE_TYPE(at->data, type) && gtk_widget_get_visible(GTK_WIDGET(at->data)))
			found = GTK_WIDGET(at->data);
	// Frees the list alone; the windows in it are not owned here.
	g_list_free(windows);
	return found;
}

// Plays the user at the chooser: `step` runs every 50 ms while a chooser is up, until it
// answers true. After 10 s any chooser or question still up is cancelled, so no run hangs.
class ChooserScript
{
public:
	// Both timers hold `this`, so the script must stay at its address while they are installed.
	// They wait for a running main loop, which the chooser's run provides.
	explicit ChooserScript(std::function<bool(GtkWidget* chooser)> step) : step(std::move(step))
	{
		stepSource = g_timeout_add(50, &ChooserScript::tick, this);
		guardSource = g_timeout_add(10000, &ChooserScript::giveUp, this);
	}
	// Removes the timers that are still installed, so that none fires with a pointer to a script
	// that is gone. An id of 0 means the source has ended by itself; GLib complains about removing
	// such a source again.
	~ChooserScript()
	{
		if(stepSource)
			g_source_remove(stepSource);
		if(guardSource)
			g_source_remove(guardSource);
	}
	bool timedOut = false;

private:
	static gboolean tick(gpointer data)
	{
		auto* self = static_cast<ChooserScript*>(data);
		// Before the chooser appears there is nothing to act on, so the timer just keeps polling.
		GtkWidget* chooser = visibleWindowOf(GTK_TYPE_FILE_CHOOSER_DIALOG);
		if(!chooser || !self->step(chooser))
			return G_SOURCE_CONTINUE;
		// Returning G_SOURCE_REMOVE destroys the source, so its id is cleared for the destructor.
		self->stepSource = 0;
		return G_SOURCE_REMOVE;
	}
	static gboolean giveUp(gpointer data)
	{
		auto* self = static_cast<ChooserScript*>(data);
		self->timedOut = true;
		self->guardSource = 0;
		// The question goes first: its loop runs inside the chooser's, which cannot finish before
		// the question is answered.
		if(GtkWidget* question = visibleWindowOf(GTK_TYPE_MESSAGE_DIALOG))
			gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
		if(GtkWidget* chooser = visibleWindowOf(GTK_TYPE_FILE_CHOOSER_DIALOG))
			gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
		return G_SOURCE_REMOVE;
	}
	std::function<bool(GtkWidget*)> step;
	guint stepSource = 0;
	guint guardSource = 0;
};

// Returns the names as GTK gives them, in bytes and without conversion, which the test with a name
// outside UTF-8 depends on. GTK hands over both the list and its strings, so they are copied and
// then freed.
std::vector<std::string> filenamesOf(GtkWidget* chooser)
{
	std::vector<std::string> names;
	GSList* list = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(chooser));
	for(GSList* at = list; at; at = at->next)
		names.emplace_back(static_cast<const char*>(at->data));
	g_slist_free_full(list, g_free);
	return names;
}

std::string filterNameOf(GtkWidget* chooser)
{
	GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser));
	const char* name = filter ? gtk_file_filter_get_name(filter) : nullptr;
	// A std::string must not be built from a null pointer, so a missing filter or name reads as
	// empty and fails a comparison instead of crashing the test.
	return name ? name : "";
}

// Gives each test a folder of its own with three empty files and a subfolder. `heard` and `paths`
// gather over all runs within one test, so a test with several runs has to allow for what earlier
// ones left.
class Gtk3PathBrowserTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	void SetUp() override
	{
		Gtk3PlatformTest::SetUp();
		// mkdtemp replaces the X characters in place, so this has to be a writable array, and
		// `folder` is taken from it afterwards.
		char pattern[] = "/tmp/sw-chooser-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		folder = pattern;
		for(const char* name : {"one.wav", "Two.WAV", "three.aif"})
			std::fclose(std::fopen((folder / name).c_str(), "w"));
		std::filesystem::create_directory(folder / "sub");
	}
	void TearDown() override
	{
		// The overload with an error code does not throw, so a failed removal still lets the base
		// class tear down.
		std::error_code ignored;
		std::filesystem::remove_all(folder, ignored);
		Gtk3PlatformTest::TearDown();
	}
	// Attaches the recorders and runs the chooser to its end. Setting the callback also decides
	// which chooser appears, which is why the cancelling test calls the factory directly for its
	// first run.
	tresult run(PathBrowserConfiguration& setup, PathBrowserResult& result)
	{
		setup.callback = &heard;
		result.paths = &paths;
		return factory->runPathBrowser(&setup, &result);
	}

	std::filesystem::path folder;
	Heard heard;
	Paths paths;
};

} // namespace Gtk3PathBrowserTestDetail

using namespace Gtk3PathBrowserTestDetail;

TEST(Gtk3PathBrowserFilters, NamesFollowTheKindAndRepeats)
{
	const TypeTexts wave{u"Wave", u"wav", u"audio/x-wav"}, aiff{u"Aiff", u"aif", u""}, sound{u"Sound", u"snd", u""},
	    otherSound{u"Sound", u"au", u""};
	// Opening with two or more types puts "All File Types" first; a single type, or saving, goes
	// without it. One repeated name adds the extension to all the type names: "Sound" occurs
	// twice, so "Wave" becomes "Wave [.wav]" too.
	const struct
	{
		int32 kind;
		std::vector<TypeTexts> types;
		std::vector<std::string> names;
	} cases[] = {
	    {PathBrowserConfiguration::kOpenFile, {wave, aiff}, {"All File Types", "Wave", "Aiff"}},
	    {PathBrowserConfiguration::kOpenFiles, {wave}, {"Wave"}},
	    {PathBrowserConfiguration::kSaveFile, {wave, aiff}, {"Wave", "Aiff"}},
	    {PathBrowserConfiguration::kOpenFile, {sound, wave, otherSound},
	     {"All File Types", "Sound [.snd]", "Wave [.wav]", "Sound [.au]"}},
	    {PathBrowserConfiguration::kSaveFile, {}, {}},
	};
	for(const auto& entry : cases)
	{
		TypeArray types(entry.types);
		EXPECT_EQ(namesOf(makePathBrowserFilters(&types, entry.kind, nullptr)), entry.names) << entry.names.size();
	}
	TypeArray two({wave, aiff});
	std::vector<PathBrowserFilter> filters = makePathBrowserFilters(&two, PathBrowserConfiguration::kOpenFile, nullptr);
	ASSERT_EQ(filters.size(), 3u);
	// A type's tag is its index in the offered list, not its place among the filters. The combined
	// filter comes first, so the filter at place 1 has tag 0.
	EXPECT_EQ(filters[0].tag, kAllFileTypesTag);
	EXPECT_EQ(filters[1].tag, 0);
	EXPECT_EQ(filters[1].mimeTypes, std::vector<std::string>{"audio/x-wav"});
	// GTK's patterns distinguish case, so each letter becomes a set of both its forms.
	EXPECT_EQ(filters[2].patterns, std::vector<std::string>{"*.[aA][iI][fF]"});
}

TEST(Gtk3PathBrowserFilters, ExtensionsMatchInAnyCaseAndStayLiteral)
{
	// No extension gives no pattern at all, rather than one ending in a bare dot.
	EXPECT_EQ(makeExtensionPattern(""), "");
	// The characters *, ? and [ have a meaning in patterns but must stand for themselves here:
	// "a*" matches "x.a*" and not "x.ab". The dot counts as well, so "awav" is no match for "wav".
	const struct
	{
		const char* extension;
		const char* name;
		bool matches;
	} cases[] = {
	    {"wav", "a.wav", true},   {"wav", "A.WAV", true},  {"wav", "a.wave", false}, {"wav", "awav", false},
	    {"a*", "x.a*", true},     {"a*", "x.ab", false},   {"[x]", "f.[x]", true},   {"[x]", "f.x", false},
	    {"t?", "f.t?", true},     {"t?", "f.tx", false},   {"tar.gz", "f.TAR.GZ", true},
	};
	for(const auto& entry : cases)
		EXPECT_EQ(filterMatches(makeExtensionPattern(entry.extension), entry.name), entry.matches)
		    << entry.extension << " " << entry.name;
}

TEST(Gtk3PathBrowserState, RoundTripsAndRefusesForeignBytes)
{
	TypeArray types({{u"Wave", u"wav", u""}, {u"Aiff", u"aif", u""}});
	// 0 and 1 name entries of the list, while -5 names none and must still come back unchanged.
	for(int64 tag : {int64(0), int64(1), kAllFileTypesTag, int64(-5)})
		for(bool disclosed : {false, true})
		{
			// Read back with the same types. The last argument of the reader tells whether the
			// chooser saves, which matters for version 1 streams at the end of this test.
			std::vector<uint8> bytes = writePathBrowserState(tag, disclosed, &types);
			PathBrowserState state = readPathBrowserState(bytes.data(), bytes.size(), &types, false);
			EXPECT_TRUE(state.valid) << tag;
			EXPECT_EQ(state.tag, tag);
			EXPECT_EQ(state.disclosed, disclosed);
			// Every shorter stream is invalid.
			for(size_t cut = 0; cut < bytes.size(); ++cut)
				EXPECT_FALSE(readPathBrowserState(bytes.data(), cut, &types, false).valid) << tag << " " << cut;
		}

	// The stored type finds its entry again when the list changed; a vanished one keeps its index.
	std::vector<uint8> aiff = writePathBrowserState(1, false, &types);
	// Aiff was entry 1 when written and is entry 0 here, so the stored text wins over the stored
	// index.
	TypeArray moved({{u"Aiff", u"aif", u""}, {u"Wave", u"wav", u""}});
	EXPECT_EQ(readPathBrowserState(aiff.data(), aiff.size(), &moved, false).tag, 0);
	// No Aiff is left, so index 1 stands, although that entry is now Mp3.
	TypeArray without({{u"Wave", u"wav", u""}, {u"Mp3", u"mp3", u""}, {u"Ogg", u"ogg", u""}});
	EXPECT_EQ(readPathBrowserState(aiff.data(), aiff.size(), &without, false).tag, 1);

	// Nothing is written for tags beyond 32 bits or entries that cannot be read.
	EXPECT_TRUE(writePathBrowserState(4294967295LL, false, &types).empty());
	// With two types the indexes end at 1, so the entry for 7 cannot be read and no bytes come
	// out.
	EXPECT_TRUE(writePathBrowserState(7, false, &types).empty());
	// A tag of -1 refers to no entry, so it can be written even without a type list.
	EXPECT_FALSE(writePathBrowserState(-1, false, nullptr).empty());

	// Overwrites four bytes in a copy of a valid stream, so each check below breaks a single
	// field. memcpy is needed because an offset such as 18 is not aligned for a uint32.
	auto patched = [&](size_t offset, uint32 value) {
		std::vector<uint8> bytes = aiff;
		std::memcpy(bytes.data() + offset, &value, 4);
		return readPathBrowserState(bytes.data(), bytes.size(), &types, false);
	};
	EXPECT_FALSE(patched(0, 0x4D616354).valid); // another code
	EXPECT_FALSE(patched(4, 3).valid); // a later version
	EXPECT_FALSE(patched(18, kMaxStoredTypeLength + 1).valid); // an overlong type text
	// Read as a signed number this length would be -1, so a limit checked on signed values alone
	// would let it through.
	EXPECT_FALSE(patched(18, 0xFFFFFFFF).valid);
	// Version 1 stored "All File Types" of opening choosers as 0; saving choosers have no such item.
	std::vector<uint8> first = writePathBrowserState(0, false, &types);
	// Offset 4 is where the version starts, as in the patched stream above. The rest of the stream
	// stays as written.
	first[4] = 1;
	EXPECT_EQ(readPathBrowserState(first.data(), first.size(), &types, false).tag, kAllFileTypesTag);
	EXPECT_EQ(readPathBrowserState(first.data(), first.size(), &types, true).tag, 0);
	EXPECT_FALSE(readPathBrowserState(nullptr, 0, &types, false).valid);
}

TEST_F(Gtk3PathBrowserTest, OpenOneFileTellsTheSelectionAndTheEnd)
{
	TypeArray types({{u"Wave", u"wav", u""}});
	PathBrowserConfiguration setup;
	setup.kind = PathBrowserConfiguration::kOpenFile;
	setup.title = "Choose a Sound";
	// The length excludes the terminating null: "Choose a Sound" has 14 characters.
	setup.titleLength = 14;
	setup.fileTypes = &types;
	// The configuration takes a bare pointer, so the string needs a name that lives past the run;
	// the result of folder.string() alone would be gone after the statement.
	const std::string start = folder.string();
	setup.startPath = start.c_str();
	setup.startPathLength = uint32(start.size());
	PathBrowserResult result;
	// Neither a valid index nor the expected -1, so the check at the end proves that the run wrote
	// the field.
	result.selectedFileType = 5;
	int32 depthInside = -1;
	std::string titleInside, filterInside;
	const std::string chosen = (folder / "Two.WAV").string();
	// The first tick looks at the chooser and selects; later ticks wait until the selection shows.
	// Accepting at once could come before the chooser has loaded the folder.
	bool asked = false;
	ChooserScript script([&](GtkWidget* chooser) {
		if(!asked)
		{
			depthInside = factory->getGtk3EventHandler().getModalDepth();
			titleInside = gtk_window_get_title(GTK_WINDOW(chooser));
			filterInside = filterNameOf(chooser);
			gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(chooser), chosen.c_str());
			asked = true;
			return false;
		}
		if(filenamesOf(chooser) != std::vector<std::string>{chosen})
			return false;
		Gtk3Testing::screenshot(chooser, "path-browser-open");
		gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
		return true;
	});
	EXPECT_EQ(run(setup, result), ResultOk);
	EXPECT_FALSE(script.timedOut);
	EXPECT_EQ(depthInside, 1);
	EXPECT_EQ(factory->getGtk3EventHandler().getModalDepth(), 0);
	EXPECT_EQ(titleInside, "Choose a Sound");
	EXPECT_EQ(filterInside, "Wave");
	EXPECT_EQ(paths.texts, std::vector<std::string>{chosen});
	// Stops the test here if nothing was heard, because back() on an empty vector is undefined. A
	// selection may be told more than once, so just the last one is compared.
	ASSERT_FALSE(heard.selections.empty()) << heard.folders.size();
	EXPECT_EQ(heard.selections.back(), chosen);
	EXPECT_NE(std::find(heard.folders.begin(), heard.folders.end(), start), heard.folders.end());
	EXPECT_EQ(heard.endings, std::vector<bool>{true});
	// One type and no toolkit view: no choice of filter, nothing stored.
	EXPECT_EQ(result.selectedFileType, -1);
}

// GTK's file names are bytes: a folder whose name is no UTF-8 is answered with its bytes, which
// no text of it keeps, and so is the file chosen in it.
TEST_F(Gtk3PathBrowserTest, ANameThatIsNoUtf8IsAnsweredAsItsBytes)
{
	// The bytes FF, FE and FD occur nowhere in valid UTF-8, so a path that went through a text
	// conversion could not come back equal.
	const std::filesystem::path odd = folder / "odd\xff\xfe";
	std::filesystem::create_directory(odd);
	const std::string file = (odd / "take\xfd.wav").string();
	std::fclose(std::fopen(file.c_str(), "w"));
	for(const bool chooseFolder : {true, false})
	{
		SCOPED_TRACE(chooseFolder ? "folder" : "file");
		// The fixture's list still holds the path of the previous round, which would spoil the
		// comparison below.
		paths.texts.clear();
		PathBrowserConfiguration setup;
		setup.kind = chooseFolder ? PathBrowserConfiguration::kChooseFolder : PathBrowserConfiguration::kOpenFile;
		// For the file case the start path itself holds the odd bytes, so they have to survive on
		// the way in as well as on the way out.
		const std::string start = (chooseFolder ? folder : odd).string();
		setup.startPath = start.c_str();
		setup.startPathLength = uint32(start.size());
		const std::string chosen = chooseFolder ? odd.string() : file;
		ChooserScript script([&](GtkWidget* chooser) {
			// Selects again on every tick until GTK reports the path, since an early request may
			// come before the folder is loaded.
			if(filenamesOf(chooser) != std::vector<std::string>{chosen})
			{
				gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(chooser), chosen.c_str());
				return false;
			}
			gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
			return true;
		});
		PathBrowserResult result;
		EXPECT_EQ(run(setup, result), ResultOk);
		EXPECT_FALSE(script.timedOut);
		EXPECT_EQ(paths.texts, std::vector<std::string>{chosen});
	}
}

TEST_F(Gtk3PathBrowserTest, SeveralFilesKeepTheChosenFilterForNextTime)
{
	TypeArray types({{u"Wave", u"wav", u""}, {u"Aiff", u"aif", u""}});
	MemoryStream settings;
	// Tag 1 is Aiff, so the chooser should open with that filter and not with the first in its
	// list.
	settings.input = writePathBrowserState(1, false, &types);
	PathBrowserConfiguration setup;
	setup.kind = PathBrowserConfiguration::kOpenFiles;
	setup.fileTypes = &types;
	setup.settings = &settings;
	const std::string start = folder.string();
	setup.startPath = start.c_str();
	setup.startPathLength = uint32(start.size());
	std::vector<std::string> filterNames;
	std::string filterInside;
	const std::string first = (folder / "one.wav").string(), second = (folder / "Two.WAV").string();
	// Only the two wave files show under the wave filter.
	std::filesystem::remove(folder / "sub");
	bool asked = false;
	ChooserScript script([&](GtkWidget* chooser) {
		if(!asked)
		{
			// Read before the filter is changed below, as this is the one moment that shows the
			// restored choice.
			filterInside = filterNameOf(chooser);
			GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
			for(GSList* at = filters; at; at = at->next)
				filterNames.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(at->data)));
			// The user picks the wave filter and two files.
			gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(chooser), GTK_FILE_FILTER(filters->next->data));
			// Only the list belongs to the caller; the filters stay with the chooser.
			g_slist_free(filters);
			asked = true;
			return false;
		}
		// The chooser loads the folder in the background: select until both are selected.
		if(filenamesOf(chooser).size() != 2)
		{
			// The wave filter hides three.aif, so selecting all leaves exactly two files.
			gtk_file_chooser_select_all(GTK_FILE_CHOOSER(chooser));
			return false;
		}
		gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
		return true;
	});
	PathBrowserResult result;
	EXPECT_EQ(run(setup, result), ResultOk);
	EXPECT_FALSE(script.timedOut);
	EXPECT_EQ(filterNames, (std::vector<std::string>{"All File Types", "Wave", "Aiff"}));
	// The stored choice came back.
	EXPECT_EQ(filterInside, "Aiff");
	std::vector<std::string> chosen = paths.texts;
	// The order of the answers is not part of the check. Sorted by bytes, the capital T of
	// "Two.WAV" comes before the o of "one.wav".
	std::sort(chosen.begin(), chosen.end());
	EXPECT_EQ(chosen, (std::vector<std::string>{second, first}));
	// Wave is the second filter but type 0, and the result counts types.
	EXPECT_EQ(result.selectedFileType, 0);
	// Comparing all the bytes also shows that the state was written once, since a second write
	// would have been appended.
	EXPECT_EQ(settings.written, writePathBrowserState(0, false, &types));
}

TEST_F(Gtk3PathBrowserTest, CancellingChoosesNothing)
{
	PathBrowserConfiguration setup;
	setup.kind = PathBrowserConfiguration::kChooseFolder;
	setup.options[PathBrowserConfiguration::kNoNewFolders] = 1;
	// Both start values are the opposite of what is expected, so the checks also fail if the step
	// never ran.
	bool creates = true;
	GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
	ChooserScript script([&](GtkWidget* chooser) {
		creates = gtk_file_chooser_get_create_folders(GTK_FILE_CHOOSER(chooser));
		action = gtk_file_chooser_get_action(GTK_FILE_CHOOSER(chooser));
		gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
		return true;
	});
	// Without a callback the native chooser runs; with it our own dialog.
	PathBrowserResult result;
	result.paths = &paths;
	EXPECT_EQ(factory->runPathBrowser(&setup, &result), ResultOk);
	EXPECT_FALSE(creates);
	EXPECT_EQ(action, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
	EXPECT_TRUE(paths.texts.empty());
	// The first script's step has ended with its one answer, so it cannot act on this second
	// chooser.
	ChooserScript again([&](GtkWidget* chooser) {
		// Closing the window has to count as cancelling.
		gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_DELETE_EVENT);
		return true;
	});
	EXPECT_EQ(run(setup, result), ResultOk);
	EXPECT_FALSE(again.timedOut);
	EXPECT_TRUE(paths.texts.empty());
	// A single entry, because the first run had no callback to tell.
	EXPECT_EQ(heard.endings, std::vector<bool>{false});
	EXPECT_EQ(factory->runPathBrowser(nullptr, &result), ResultInvalidArgument);
	EXPECT_EQ(factory->runPathBrowser(&setup, nullptr), ResultInvalidArgument);
}

TEST_F(Gtk3PathBrowserTest, SavingOverAFileAsksFirst)
{
	TypeArray types({{u"Wave", u"wav", u""}, {u"Aiff", u"aif", u""}});
	PathBrowserConfiguration setup;
	setup.kind = PathBrowserConfiguration::kSaveFile;
	setup.fileTypes = &types;
	// A start path of unknown kind: its folder, with its last component as the proposed name.
	const std::string start = (folder / "one.wav").string();
	setup.startPath = start.c_str();
	setup.startPathLength = uint32(start.size());
	setup.startPathKindUnknown = true;
	std::string nameInside, folderInside;
	std::vector<std::string> filterNames;
	int32 questions = 0;
	guint answerSource = 0;
	ChooserScript script([&](GtkWidget* chooser) {
		gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser));
		nameInside = name ? name : "";
		g_free(name);
		gchar* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
		folderInside = current ? current : "";
		g_free(current);
		// Until the chooser shows the start folder, the name and folder are simply read anew. The
		// filter names are appended after this check and so are gathered once.
		if(folderInside != folder.string())
			return false;
		GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
		for(GSList* at = filters; at; at = at->next)
			filterNames.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(at->data)));
		g_slist_free(filters);
		// The chooser asks whether to replace the file, in a loop of its own: answer it from
		// another source, once.
		answerSource = g_timeout_add(100, [](gpointer data) -> gboolean {
			// A lambda without captures converts to the plain function pointer GLib takes, so the
			// counter has to come in through `data`.
			GtkWidget* question = visibleWindowOf(GTK_TYPE_MESSAGE_DIALOG);
			if(!question)
				return G_SOURCE_CONTINUE;
			++*static_cast<int32*>(data);
			Gtk3Testing::screenshot(question, "path-browser-replace");
			gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_ACCEPT);
			return G_SOURCE_REMOVE;
		}, &questions);
		// Sent after the answering timer is installed, so that something can close the question
		// once it is up.
		gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
		return true;
	});
	PathBrowserResult result;
	EXPECT_EQ(run(setup, result), ResultOk);
	EXPECT_FALSE(script.timedOut);
	// If no question came, the timer is still polling with a pointer to `questions`, which dies
	// with this test. After an answer it has removed itself, and its id must not be used again.
	if(questions == 0 && answerSource)
		g_source_remove(answerSource);
	EXPECT_EQ(nameInside, "one.wav");
	EXPECT_EQ(folderInside, folder.string());
	// Saving never offers every type.
	EXPECT_EQ(filterNames, (std::vector<std::string>{"Wave", "Aiff"}));
	EXPECT_EQ(questions, 1);
	// The proposed name was accepted unchanged, so the answer is the start path itself.
	EXPECT_EQ(paths.texts, std::vector<std::string>{start});
	EXPECT_EQ(heard.endings, std::vector<bool>{true});
	EXPECT_EQ(result.selectedFileType, 0);
}

// Adds the modal records to the path browser fixture, so a test has both `run` with its folder and
// `principal`.
class Gtk3PathBrowserRecordsTest : public Gtk3Testing::WithModalRecords<Gtk3PathBrowserTest>
{
};

// A chooser's modal run reaches the program's application object while the chooser is up.
TEST_F(Gtk3PathBrowserRecordsTest, TheChoosersRunIsRecordedByTheProgramsApplicationObject)
{
	ASSERT_NE(principal, nullptr);
	PathBrowserConfiguration setup;
	setup.kind = PathBrowserConfiguration::kChooseFolder;
	// A small folder of the test's own, shown before the answer, so that no listing of a large
	// one is still under way when the chooser goes.
	const std::string start = folder.string();
	setup.startPath = start.c_str();
	setup.startPathLength = uint32(start.size());
	size_t openInside = 0;
	const void* recorded = nullptr;
	ChooserScript script([&](GtkWidget* chooser) {
		gchar* shown = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
		// Compared before the string is freed; a null folder counts as not there yet.
		const bool there = shown && start == shown;
		g_free(shown);
		if(!there)
			return false;
		// GLib does not dispatch a source again while its own callback is running, so the step is
		// not entered a second time during this wait.
		Gtk3Testing::pumpFor(std::chrono::milliseconds(100));
		// Taken while the chooser is up, because the record is expected to be gone after the run.
		// The first entry is touched only if there is one.
		openInside = principal->open.size();
		recorded = openInside ? principal->open[0].window : nullptr;
		gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
		return true;
	});
	PathBrowserResult result;
	EXPECT_EQ(run(setup, result), ResultOk);
	EXPECT_FALSE(script.timedOut);
	EXPECT_EQ(openInside, 1u);
	EXPECT_NE(recorded, nullptr);
	// The run must leave no open record behind and must have been ended exactly once.
	EXPECT_TRUE(principal->open.empty());
	EXPECT_EQ(principal->ended, 1);
}

} // namespace Quillmark::UI::Platform::Gtk3
