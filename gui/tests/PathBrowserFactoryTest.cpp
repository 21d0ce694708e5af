/*
 * Checks how a path browser run travels from a configuration through the factory to whichever
 * dialog is registered as a component, and back to the caller. The configuration owns a request
 * that the setters fill; a run passes it to the dialog, relays the selections made meanwhile and
 * ends with one finished call carrying the chosen paths. A scripted dialog and a recording caller
 * stand at the two ends. Every test begins with a new application context, because the
 * registration of the dialog lives there and the look-up keeps its last answer.
 */
#include "gui/preferences/PathBrowserFactory.h"

#include "base/ClassFactory.h"
#include "base/ToUtf8String.h"
#include "core/ComponentContext.h"
#include "core/ComponentRegistry.h"
#include "files/IPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::IPathBrowser {

namespace PathBrowserFactoryTestDetail {

// A null path becomes "(none)", so that an empty notification leaves a visible entry in the
// recorded list instead of being lost.
std::string pathTextOf(IPath* path)
{
	if(!path)
		return "(none)";
	char16 buffer[IPath::kPathBufferSize] = {};
	path->getPath(buffer);
	return toUtf8String(String(buffer));
}

// Keeps the request it was given, reports each scripted selection, answers the scripted paths.
struct ScriptedDialog : PathBrowser::IDialog
{
	// Selections are reported first, then one folder change, and only then are the answers
	// returned. The order expected of the caller below follows from this.
	PathBrowser::PathSet run(const PathBrowser::Request& request) override
	{
		++runs;
		kind = request.kind;
		for(const std::string& selection : selections)
		{
			// The path exists only during the callback, so whoever hears of it has to copy what it
			// needs, as the recording caller does with the text.
			FNPath path(selection, FPath::kFile);
			request.callback->selectedPathChanged(&path);
		}
		if(request.callback)
			request.callback->selectedFolderChanged(nullptr);
		PathBrowser::PathSet paths;
		for(const std::string& answer : answers)
			paths.push_back(owned(new FNPath(answer, FPath::kFile)));
		return paths;
	}
	int32 runs = 0;
	int32 kind = -1;
	std::vector<std::string> selections;
	std::vector<std::string> answers;
};

// Everything heard goes into one list, selections and results alike, so a single comparison checks
// both the content and the order.
struct RecordingCaller : ICallback
{
	void pathSelected(IPath* path) override { heard.push_back(pathTextOf(path)); }
	void finished(bool ok, IList* results) override
	{
		heard.push_back(ok ? "ok" : "cancelled");
		// A cancelled run comes without a list, and then "cancelled" is the last entry.
		if(!results)
			return;
		for(int32 i = 0; i < results->getCount(); ++i)
		{
			// queryInterface hands out a reference, which is released below once the text is
			// copied. An item that is no path leaves this null and is noted as "(none)".
			IPath* path = nullptr;
			if(FUnknown* item = results->getAt(i))
				item->queryInterface(IPath::iid, reinterpret_cast<void**>(&path));
			heard.push_back(pathTextOf(path));
			if(path)
				path->release();
		}
	}
	std::vector<std::string> heard;
};

// A configuration that does not tell its request.
struct ForeignConfiguration : IConfiguration
{
	// Refuses every interface, including the one through which the request is reached, so the
	// factory has a configuration it can do nothing with.
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	// Not counted, since the object lives on the stack of its test; a release must never delete
	// it.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult setTitle(const char16*) override { return 0; }
	tresult setInitialPath(IPath*) override { return 0; }
	tresult setSettingsKey(const char8*, const char8*) override { return 0; }
	tresult addFileType(const char16*, const char16*, const char16*, const char16*) override { return 0; }
	tresult setFlags(int32) override { return 0; }
};

class PathBrowserFactoryTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Core::createAppContext();
		// A borrowed record: the registry does not own the dialog, which is a member of the
		// fixture.
		Core::getAppContext()->registry().set(Core::makeBorrowedRecord<PathBrowser::IDialog>(&dialog));
		configuration = Factory::instance().createConfiguration();
	}
	void TearDown() override
	{
		configuration->release();
		// Replaces the context that still points to the dialog, before the fixture and the dialog
		// in it are destroyed.
		Core::createAppContext();
	}
	PathBrowser::Request& request()
	{
		IConfigImpl* impl = nullptr;
		configuration->queryInterface(IConfigImpl::iid, reinterpret_cast<void**>(&impl));
		// The reference from queryInterface is given back at once. The returned request stays
		// valid as long as the fixture holds the configuration.
		impl->release();
		return *impl->getRequest();
	}

	ScriptedDialog dialog;
	IConfiguration* configuration = nullptr;
};

} // namespace PathBrowserFactoryTestDetail

using namespace PathBrowserFactoryTestDetail;

TEST_F(PathBrowserFactoryTest, SettersFillTheRequestAndRefuseMissingArguments)
{
	// A new configuration resolves aliases and nothing else; it starts nowhere.
	EXPECT_EQ(std::vector<uint8>(request().options, request().options + 6), (std::vector<uint8>{0, 0, 1, 0, 0, 0}));
	EXPECT_EQ(request().startPath, nullptr);

	EXPECT_EQ(configuration->setTitle(u"Choose Library"), 0);
	EXPECT_EQ(request().title, "Choose Library");
	// The setters answer 0 for success and 2 for a missing argument.
	EXPECT_EQ(configuration->setTitle(nullptr), 2);

	// Group and key are only useful together, so either one missing refuses the call.
	EXPECT_EQ(configuration->setSettingsKey("Paths", nullptr), 2);
	EXPECT_EQ(configuration->setSettingsKey(nullptr, "Library"), 2);
	EXPECT_EQ(configuration->setSettingsKey("Paths", "Library"), 0);
	EXPECT_EQ(request().settingsGroup, "Paths");
	EXPECT_EQ(request().settingsKey, "Library");

	EXPECT_EQ(configuration->addFileType(nullptr, u"txt", nullptr, nullptr), 2);
	EXPECT_EQ(configuration->addFileType(u"Archive", u"ZIP", u"public.zip-archive", u"application/zip"), 0);
	// The refused call above added no half-filled entry, so there is exactly one type.
	ASSERT_EQ(request().fileTypes.size(), 1u);
	const FFileType& type = request().fileTypes[0];
	EXPECT_EQ(toUtf8String(type.getName()), "Archive");
	EXPECT_EQ(type.getMacType(), 0);
	// Given as "ZIP" and kept in lower case.
	EXPECT_EQ(toUtf8String(type.getExtension()), std::string("zip"));
	EXPECT_TRUE(type.getUnixType().isEmpty());
	EXPECT_EQ(toUtf8String(type.getMimeType()), std::string("application/zip"));
	EXPECT_EQ(toUtf8String(type.getTypeIdentifier()), std::string("public.zip-archive"));

	// The start path is a copy: the caller's path may change or go afterwards.
	{
		FNPath start(std::string("/music/library"), FPath::kFolder);
		EXPECT_EQ(configuration->setInitialPath(start.asIPath()), 0);
		start.setName(u"other");
	}
	ASSERT_NE(request().startPath, nullptr);
	EXPECT_EQ(request().startPath->getText8(), "/music/library");
	// Unlike a missing title, a null start path is accepted, but it changes nothing: the earlier
	// path stays.
	EXPECT_EQ(configuration->setInitialPath(nullptr), 0);
	EXPECT_EQ(request().startPath->getText8(), "/music/library");
}

TEST_F(PathBrowserFactoryTest, FlagBitsSetAllSixOptions)
{
	// {bits, options [0] packages, [1] hide extension, [2] aliases, [3], [4] no new folders, [5]}
	const struct
	{
		int32 bits;
		std::vector<uint8> options;
	} cases[] = {
	    {0, {0, 0, 0, 0, 0, 0}},
	    {IConfiguration::kResolveAliasesFlag, {0, 0, 1, 0, 0, 0}},
	    {IConfiguration::kPackagesAsFoldersFlag, {1, 0, 0, 0, 0, 0}},
	    {IConfiguration::kHideExtensionFlag, {0, 1, 0, 0, 0, 0}},
	    {IConfiguration::kOption6Flag, {0, 0, 0, 0, 0, 1}},
	    {IConfiguration::kOption4Flag, {0, 0, 0, 1, 0, 0}},
	    {IConfiguration::kNoFolderCreationFlag, {0, 0, 0, 0, 1, 0}},
	    {0x3F, {1, 1, 1, 1, 1, 1}},
	};
	for(const auto& entry : cases)
	{
		// Every call starts from all options set, so that a bit left untouched shows.
		configuration->setFlags(0x3F);
		EXPECT_EQ(configuration->setFlags(entry.bits), 0);
		EXPECT_EQ(std::vector<uint8>(request().options, request().options + 6), entry.options) << entry.bits;
	}
}

TEST_F(PathBrowserFactoryTest, RunRelaysSelectionsAndHandsOverTheResults)
{
	dialog.selections = {"/a/first.wav"};
	// Deliberately not in alphabetical order, to show that the results arrive in the order the
	// dialog gave them.
	dialog.answers = {"/b/two.wav", "/a/one.wav"};
	RecordingCaller caller;
	EXPECT_EQ(Factory::instance().run(PathBrowser::Request::kOpenFiles, configuration, &caller), 0);
	EXPECT_EQ(dialog.kind, PathBrowser::Request::kOpenFiles);
	// One entry for the selection, "(none)" for the folder change without a path, then the outcome
	// and the two results.
	EXPECT_EQ(caller.heard, (std::vector<std::string>{"/a/first.wav", "(none)", "ok", "/b/two.wav", "/a/one.wav"}));

	// A kind above 3 keeps the configured one; nothing chosen is cancelled, without a list.
	dialog.selections.clear();
	dialog.answers.clear();
	RecordingCaller cancelled;
	EXPECT_EQ(Factory::instance().run(7, configuration, &cancelled), 0);
	// 7 is above 3, so the kind stays what the run before had put into the request.
	EXPECT_EQ(dialog.kind, PathBrowser::Request::kOpenFiles);
	EXPECT_EQ(cancelled.heard, (std::vector<std::string>{"(none)", "cancelled"}));

	// The request keeps the relay of the last run; it must no longer reach its caller.
	ASSERT_TRUE(request().callback);
	FNPath late(std::string("/late.wav"), FPath::kFile);
	request().callback->selectedPathChanged(&late);
	// Still the two entries from the run itself: the relay outlives the run, but it has let go of
	// its caller.
	EXPECT_EQ(cancelled.heard.size(), 2u);
}

TEST_F(PathBrowserFactoryTest, MissingPiecesRunNothing)
{
	RecordingCaller caller;
	ForeignConfiguration foreign;
	EXPECT_EQ(Factory::instance().run(0, nullptr, &caller), 2);
	EXPECT_EQ(Factory::instance().run(0, &foreign, &caller), 2);
	EXPECT_EQ(Factory::instance().run(0, configuration, nullptr), 2);
	// Each of the three calls is turned down before a dialog opens, and the caller is not told
	// anything, not even "cancelled".
	EXPECT_EQ(dialog.runs, 0);
	EXPECT_TRUE(caller.heard.empty());

	// Unknown interfaces answer -1 and null.
	void* object = &caller;
	EXPECT_EQ(configuration->queryInterface(IList::iid, &object), -1);
	EXPECT_EQ(object, nullptr);
	object = &caller;
	EXPECT_EQ(Factory::instance().queryInterface(IConfiguration::iid, &object), -1);
	EXPECT_EQ(object, nullptr);

	// Without a dialog component every run is cancelled.
	Core::getAppContext()->registry().remove(PathBrowser::IDialog::interfaceName);
	dialog.answers = {"/chosen.wav"};
	// The run itself counts as a success; that nothing was chosen is told through the callback
	// alone. There is no "(none)" either, because the scripted dialog with its folder change never
	// ran.
	EXPECT_EQ(Factory::instance().run(0, configuration, &caller), 0);
	EXPECT_EQ(caller.heard, (std::vector<std::string>{"cancelled"}));
	EXPECT_EQ(dialog.runs, 0);
}

TEST_F(PathBrowserFactoryTest, ResultListWalksOnlyWhenReadOutOfOrder)
{
	PathBrowser::PathSet paths;
	for(const char8* text : {"/r/0", "/r/1", "/r/2", "/r/3", "/r/4"})
		paths.push_back(owned(new FNPath(std::string(text), FPath::kFile)));
	auto* list = new Factory::ResultList(paths);
	// Read in order, each index continues where the last one stopped and costs one step, five in
	// all. The casts add no reference, so nothing has to be released.
	for(int32 i = 0; i < 5; ++i)
		EXPECT_EQ(pathTextOf(static_cast<IPath*>(static_cast<IPath2*>(list->getAt(i)))), "/r/" + std::to_string(i));
	EXPECT_EQ(list->getWalkedSteps(), 5);

	// Index 3 after index 0 walks from the start: one step to read 0, three to reach 3, one to read it.
	auto* jumping = new Factory::ResultList(paths);
	jumping->getAt(0);
	EXPECT_EQ(pathTextOf(static_cast<IPath*>(static_cast<IPath2*>(jumping->getAt(3)))), "/r/3");
	EXPECT_EQ(jumping->getWalkedSteps(), 5);
	// Indices just below and just above the range give null.
	EXPECT_EQ(jumping->getAt(-1), nullptr);
	EXPECT_EQ(jumping->getAt(5), nullptr);
	// Adding and removing leave the results alone.
	jumping->append(nullptr);
	jumping->remove(paths[0]->asIPath());
	EXPECT_EQ(jumping->getCount(), 5);
	list->release();
	jumping->release();
}

TEST_F(PathBrowserFactoryTest, TheClassRegistryHandsOutTheOneFactory)
{
	ClassFactory* classes = ClassFactory::instance();
	ASSERT_NE(classes, nullptr);
	FUnknown* made = classes->createByCID(IFactory::iid);
	// Creating by class id yields the shared factory, not a new object.
	EXPECT_EQ(made, static_cast<FUnknown*>(&Factory::instance()));
	// The count is a fixed 1000 whichever way it is asked to move, so the shared factory cannot be
	// released away.
	EXPECT_EQ(Factory::instance().addRef(), 1000u);
	EXPECT_EQ(Factory::instance().release(), 1000u);
}

TEST_F(PathBrowserFactoryTest, LookupFollowsRegistrations)
{
	// Asks for a refresh, so an answer kept from an earlier context cannot be returned here.
	EXPECT_EQ(PathBrowser::getFactory(true), &dialog);
	// A later registration replaces the kept answer; a refresh finds it as well.
	ScriptedDialog second;
	Core::getAppContext()->registry().set(Core::makeBorrowedRecord<PathBrowser::IDialog>(&second));
	EXPECT_EQ(PathBrowser::getFactory(), &second);
	EXPECT_EQ(PathBrowser::getFactory(true), &second);
	Core::getAppContext()->registry().remove(PathBrowser::IDialog::interfaceName);
	EXPECT_NE(dynamic_cast<PathBrowser::NoDialog*>(PathBrowser::getFactory()), nullptr);
	// A fresh root context is asked afresh, and a registration after a miss is found.
	Core::createAppContext();
	EXPECT_NE(dynamic_cast<PathBrowser::NoDialog*>(PathBrowser::getFactory()), nullptr);
	Core::getAppContext()->registry().set(Core::makeBorrowedRecord<PathBrowser::IDialog>(&second));
	EXPECT_EQ(PathBrowser::getFactory(), &second);
	// Each refresh listens again: the listener of the one before goes, so only one is told.
	PathBrowser::getFactory(true);
	PathBrowser::getFactory(true);
	// Listeners can be counted only on this registry class; with another one the check is left
	// out.
	if(auto* registry = dynamic_cast<Core::ComponentRegistry*>(&Core::getAppContext()->registry()))
		EXPECT_EQ(registry->countListeners(Core::StringView(PathBrowser::IDialog::interfaceName)), 1);
	// The second dialog is a local that the registry only borrows, so its record has to go before
	// the test returns.
	Core::getAppContext()->registry().remove(PathBrowser::IDialog::interfaceName);
	EXPECT_NE(dynamic_cast<PathBrowser::NoDialog*>(PathBrowser::getFactory()), nullptr);
}

} // namespace Quillmark::IPathBrowser
