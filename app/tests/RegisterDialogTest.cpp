// The register dialog on the headless platform, built from the program's skin: the disk figures
// and the warning of each mode, the folder chooser that a chosen-folder mode asks at once, the
// container list, and the answers of its runs (confirmed, cancelled, the move question of the
// library operations).
#include "app/RegisterDialogViewController.h"
#include "app/ReportAlert.h"
#include "app/SingleFileSelectController.h"

#include "app/tests/DialogTestSupport.h"
#include "../../gui/tests/ValueTestSupport.h"
#include "components/FGlobalDefaultPool.h"
#include "files/FNPath.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/menus/UKeyCode.h"
#include "gui/preferences/PathBrowser.h"
#include "base/values/StringValue.h"
#include "gui/controls/UTextEdit.h"
#include "gui/view/URowColumn.h"
#include "gui/views/UCheckBoxBase.h"
#include "library/ContentRegistration.h"
#include "library/LibraryChecks.h"
#include "library/LibraryMover.h"
#include "library/RegistrationLayout.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/platform/IFactory.h"

#include <fstream>

namespace Quillmark::WQD::registerdialog_test {

using DialogTesting::listLines;
using DialogTesting::utf8;
using UI::Platform::Headless::HeadlessDialogs;
using UI::Platform::Headless::PathBrowserAnswer;

String text16(const std::string& text)
{
	return String(text.c_str(), uint32(kCP_UTF8), -1, true);
}

std::string sizeText(double bytes)
{
	String text;
	formatSize(text, 4, bytes);
	return utf8(text);
}

constexpr UKeyCode kReturn(0, 4, 0);
constexpr UKeyCode kEscape(0, 6, 0);

class RegisterDialogTest : public DialogTesting::DialogTest
{
protected:
	void SetUp() override
	{
		DialogTest::SetUp();
		if(HasFatalFailure())
			return;
		for(const char* folder : {"/downloads", "/music", "/destination"})
			std::filesystem::create_directories(root + folder);
		write("/downloads/Strings.kpxsound", 1000);
		write("/downloads/Brass.kpxsound", 3000);
		write("/music/Keys.kpxsound", 500);
		FGlobalDefaultPool::instance().removeDefaults(SingleFileSelectController::kSettingsSection);
		PathBrowser::registerDialog(*application);
	}
	void TearDown() override
	{
		FGlobalDefaultPool::instance().removeDefaults(SingleFileSelectController::kSettingsSection);
		DialogTest::TearDown();
	}

	void write(const std::string& name, size_t bytes) { std::ofstream(root + name) << std::string(bytes, 'x'); }
	std::vector<RodaridInfo> contentsOf(const std::vector<std::string>& names) const
	{
		std::vector<RodaridInfo> contents;
		for(const std::string& name : names)
		{
			IPtr<FNPath> path = owned(new FNPath(root + name, FPath::kFile));
			contents.emplace_back(path.get(), QuMedia::ArchiveInfo(), false, std::string(), false, nullptr, false, false,
			                      std::string());
		}
		return contents;
	}
	std::vector<RodaridInfo> downloads() const { return contentsOf({"/downloads/Strings.kpxsound", "/downloads/Brass.kpxsound"}); }
	static RegisterSettings settingsOf(int32 mode, const std::string& path, bool keep)
	{
		RegisterSettings settings;
		settings.mode = mode;
		settings.path = text16(path);
		settings.keepInstallationFiles = keep;
		return settings;
	}
	static HeadlessDialogs& dialogs()
	{
		auto* service = UI::Platform::getFactory()->getPlatformService(UI::Platform::Alert::IDialog::iid);
		return *static_cast<HeadlessDialogs*>(static_cast<UI::Platform::Alert::IDialog*>(service));
	}
	static std::string text(IController& controller, const char8* name)
	{
		auto* value = castTo<Binding::StringValue>(controller.getValue(name));
		return value ? utf8(value->getText()) : std::string("(none)");
	}
	static bool okEnabled(IController& controller) { return controller.getValue("ok")->isEnabled(); }

	// Runs the dialog through the library's entry with the steps posted into its loop; each
	// gets the dialog's controller. Whatever the steps leave open closes as cancelled.
	RegisterSettings run(const std::vector<RodaridInfo>& contents, const RegisterSettings& settings, const char8* templateName,
	                     std::vector<std::function<void(UModalDialog&, IController&)>> steps)
	{
		for(auto& step : steps)
			controller->postJob([this, step] {
				const auto& stack = desktop->getModalStack();
				auto* dialog = stack.empty() ? nullptr : castTo<UModalDialog>(stack.back());
				ASSERT_NE(dialog, nullptr);
				ASSERT_NE(dialog->getController(), nullptr);
				step(*dialog, *dialog->getController());
			});
		controller->postJob([this] {
			if(!desktop->getModalStack().empty())
				desktop->getModalStack().back()->requestClose();
		});
		UIWizard::AlternateWizard alternate(&wizard);
		RegisterSettings answer = runRegisterDialog(contents, settings, templateName);
		controller->processAll();
		return answer;
	}
	static std::function<void(UModalDialog&, IController&)> press(UKeyCode key)
	{
		return [key](UModalDialog& dialog, IController&) { dialog.onKeyDown(key); };
	}
	static std::function<void(UModalDialog&, IController&)> edit(const char8* name, int32 value)
	{
		return [name, value](UModalDialog&, IController& controller) { controller.getValue(name)->performEdit(value); };
	}
	static std::function<void(UModalDialog&, IController&)> type(const std::string& path)
	{
		return [path](UModalDialog&, IController& controller) {
			controller.getValue("Path")->fromString(text16(path).text16());
		};
	}
};

TEST_F(RegisterDialogTest, TheDiskFiguresAndTheWarningFollowTheChoice)
{
	std::filesystem::create_directories(getDefaultRodaridPath());
	const std::string warning = RegisterDialogViewController::kWarningText;
	struct Case
	{
		const char* name;
		std::vector<std::string> files;
		int32 mode;
		std::string path;
		bool keep;
		std::string needed;
		bool warns;
	};
	const std::vector<Case> cases = {
	    {"copies need their size", {"/downloads/Strings.kpxsound", "/downloads/Brass.kpxsound"}, 1, "/destination", true,
	     sizeText(4000), false},
	    {"a move within the volume needs nothing", {"/downloads/Strings.kpxsound", "/music/Keys.kpxsound"}, 1, "/destination",
	     false, sizeText(0), false},
	    {"the default location", {"/downloads/Strings.kpxsound"}, 0, "", true, sizeText(1000), false},
	    {"a folder that does not exist has no room", {"/downloads/Strings.kpxsound"}, 1, "/nowhere", true, sizeText(1000), true},
	    {"a file that cannot be read costs nothing", {"/downloads/gone.kpxsound"}, 1, "/nowhere", true, sizeText(0), false},
	    {"nothing to install needs nothing", {}, 1, "/nowhere", true, sizeText(0), false},
	    // A typed relative or blank folder would resolve against the working folder.
	    {"a relative folder is no target", {"/downloads/Strings.kpxsound"}, 1, "relative/folder", true, sizeText(1000), true},
	    {"a blank folder is no target", {}, 1, "   ", true, sizeText(0), true},
	};
	for(const Case& c : cases)
	{
		const std::string path = c.path.empty() || c.path.front() != '/' ? c.path : root + c.path;
		IPtr<RegisterDialogViewController> dialog =
		    owned(new RegisterDialogViewController(contentsOf(c.files), settingsOf(c.mode, path, c.keep)));
		EXPECT_EQ(text(*dialog, "DiskSpaceNeeded"), c.needed) << c.name;
		EXPECT_EQ(text(*dialog, "Warning"), c.warns ? warning : "") << c.name;
		EXPECT_EQ(okEnabled(*dialog), !c.warns) << c.name;
		EXPECT_NE(text(*dialog, "DiskSpaceAvailable"), "") << c.name;

		// Registering in place needs no room anywhere: all three texts go, OK is enabled.
		dialog->getValue("RegisterMode")->performEdit(2);
		for(const char8* name : {"Warning", "DiskSpaceNeeded", "DiskSpaceAvailable"})
			EXPECT_EQ(text(*dialog, name), "") << c.name << " " << name;
		EXPECT_TRUE(okEnabled(*dialog)) << c.name;
		EXPECT_FALSE(dialog->getValue("KeepInstallationFiles")->isEnabled()) << c.name;
		EXPECT_FALSE(dialog->getPathController()->getValue("Browse")->isEnabled()) << c.name;
	}
	// No chooser was needed: every chosen-folder case had a folder text.
	EXPECT_TRUE(dialogs().getPathBrowsers().empty());
}

// On a fresh installation the default library folder is not there yet: the move makes it, on
// the volume of the nearest folder on its way, whose room counts.
TEST_F(RegisterDialogTest, TheDefaultFolderStillToBeMadeHasTheRoomOfTheFolderItWillBeMadeIn)
{
	ASSERT_FALSE(std::filesystem::exists(getDefaultRodaridPath()));
	for(bool keep : {false, true})
	{
		IPtr<RegisterDialogViewController> dialog = owned(new RegisterDialogViewController(downloads(), settingsOf(0, "", keep)));
		EXPECT_EQ(text(*dialog, "Warning"), "") << keep;
		EXPECT_TRUE(okEnabled(*dialog)) << keep;
		EXPECT_NE(text(*dialog, "DiskSpaceAvailable"), sizeText(0)) << keep;
		// Within the volume a move needs nothing.
		EXPECT_EQ(text(*dialog, "DiskSpaceNeeded"), sizeText(keep ? 4000 : 0)) << keep;
	}
	EXPECT_FALSE(std::filesystem::exists(getDefaultRodaridPath())) << "showing the figures makes no folder";
}

TEST_F(RegisterDialogTest, EditsRecomputeTheFiguresAndAnEmptyChosenFolderIsAskedForAtOnce)
{
	IPtr<RegisterDialogViewController> dialog = owned(new RegisterDialogViewController(downloads(), settingsOf(0, "", false)));
	EXPECT_TRUE(dialog->getValue("KeepInstallationFiles")->isEnabled());
	EXPECT_FALSE(dialog->getValue("Path")->isEnabled());

	// To a chosen folder while none is known: the chooser opens, for a folder, and its answer
	// is the path.
	PathBrowserAnswer chosen;
	chosen.paths.push_back(text16(root + "/destination").text16());
	dialogs().answerPathBrowser(chosen);
	dialog->getValue("RegisterMode")->performEdit(1);
	ASSERT_EQ(dialogs().getPathBrowsers().size(), 1u);
	EXPECT_EQ(dialogs().getPathBrowsers()[0].kind, PathBrowser::Request::kChooseFolder);
	EXPECT_EQ(dialogs().getPathBrowsers()[0].title, "Choose Library Destination Folder");
	EXPECT_EQ(text(*dialog, "Path"), root + "/destination");
	EXPECT_TRUE(dialog->getValue("Path")->isEnabled());
	EXPECT_EQ(text(*dialog, "DiskSpaceNeeded"), sizeText(0));

	// Keeping the files makes them cost their size; a typed folder that is missing warns.
	dialog->getValue("KeepInstallationFiles")->performEdit(1);
	EXPECT_EQ(text(*dialog, "DiskSpaceNeeded"), sizeText(4000));
	EXPECT_TRUE(okEnabled(*dialog));
	dialog->getValue("Path")->fromString(text16(root + "/missing").text16());
	EXPECT_EQ(text(*dialog, "Warning"), RegisterDialogViewController::kWarningText);
	EXPECT_FALSE(okEnabled(*dialog));
	EXPECT_EQ(text(*dialog, "DiskSpaceAvailable"), sizeText(0));

	// Back to a chosen folder with a folder set asks nothing.
	dialog->getValue("RegisterMode")->performEdit(0);
	dialog->getValue("RegisterMode")->performEdit(1);
	EXPECT_EQ(dialogs().getPathBrowsers().size(), 1u);
}

TEST_F(RegisterDialogTest, SizeVolatileFilesAndTheContainerList)
{
	IPtr<RegisterDialogViewController> fromDownloads =
	    owned(new RegisterDialogViewController(downloads(), settingsOf(2, "", false)));
	EXPECT_EQ(text(*fromDownloads, "Size"), sizeText(4000));
	EXPECT_EQ(fromDownloads->getValue("hasVolatileFiles")->getValue(), 1);
	// Only the path is looked at (the test's own folder lies in a temporary one).
	IPtr<FNPath> kept = owned(new FNPath(std::string("/srv/music/Keys.kpxsound"), FPath::kFile));
	std::vector<RodaridInfo> music;
	music.emplace_back(kept.get(), QuMedia::ArchiveInfo(), false, std::string(), false, nullptr, false, false, std::string());
	IPtr<RegisterDialogViewController> fromMusic = owned(new RegisterDialogViewController(music, settingsOf(2, "", false)));
	EXPECT_EQ(fromMusic->getValue("hasVolatileFiles")->getValue(), 0);
	EXPECT_EQ(fromMusic->getValue("hasvolatilefiles"), nullptr);
	// The dialog's choices warn of those files only where there are some.
	auto warns = [this](RegisterDialogViewController& dialog) {
		IPtr<UView> choices = owned(wizard.createView("RegisterChoices", &dialog, nullptr));
		EXPECT_TRUE(choices);
		bool found = false;
		std::function<void(UView*)> look = [&](UView* view) {
			for(int32 index = 0; view && index < view->getChildCount(); index++)
			{
				found = found || utf8(view->getChild(index)->getName()).find("temporary or download folder") != std::string::npos;
				look(view->getChild(index));
			}
		};
		look(choices.get());
		return found;
	};
	EXPECT_TRUE(warns(*fromDownloads));
	EXPECT_FALSE(warns(*fromMusic));

	// The list: one empty heading line, then a line per container name.
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='Only' size='0,0,300,200'>"
	                                    "<view name='list' size='0,0,300,200'/><view name='other' size='0,0,10,10'/>"
	                                    "</template></templates></skin>"));
	IPtr<UView> root = owned(wizard.createView("Only", fromDownloads, nullptr));
	ASSERT_TRUE(root);
	ASSERT_EQ(root->getChildCount(), 2);
	EXPECT_EQ(listLines(root->getChild(0)), (std::vector<std::string>{"", "  - Strings", "  - Brass"}));
	EXPECT_EQ(castTo<UScrollView>(root->getChild(1)), nullptr);
	IPtr<RegisterDialogViewController> empty = owned(new RegisterDialogViewController({}, settingsOf(2, "", false)));
	IPtr<UView> emptyRoot = owned(wizard.createView("Only", empty, nullptr));
	EXPECT_EQ(listLines(emptyRoot->getChild(0)), std::vector<std::string>{""});
	EXPECT_EQ(text(*empty, "Size"), sizeText(0));
}

// A report's line that names a file whose name is no UTF-8 shows the name whole, its odd bytes as
// U+FFFD, as the alerts' messages show it.
TEST_F(RegisterDialogTest, AReportLineNamingAFileThatIsNoUtf8ShowsItWhole)
{
	auto* column = new URowColumn(Rect(0, 0, 300, 60), UViewLayouter::kVertical);
	addReportSection(*column, ReportSection{"Links that stay:", {"'/a/x\xff.kpxsound' belongs to another user", "caf\xc3\xa9"}});
	IPtr<UScrollView> scroll = owned(makeReportScrollView(column, Rect(0, 0, 300, 60)));
	EXPECT_EQ(listLines(scroll.get()), (std::vector<std::string>{"Links that stay:",
	                                                              "  - '/a/x\xEF\xBF\xBD.kpxsound' belongs to another user",
	                                                              "  - caf\xc3\xa9"}));
}

TEST_F(RegisterDialogTest, RunsAnswerWhatTheDialogShowedWhenItClosed)
{
	// The three modes as the user picks them, confirmed with Return (the default location
	// exists, so that it has room).
	std::filesystem::create_directories(getDefaultRodaridPath());
	struct Case
	{
		int32 mode;
		bool keep;
	};
	for(const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}})
	{
		RegisterSettings answer = run(downloads(), settingsOf(0, root + "/destination", false), "RegisterDialog",
		                              {edit("KeepInstallationFiles", c.keep ? 1 : 0), edit("RegisterMode", c.mode),
		                               type("  " + root + "/destination\t"), press(kReturn)});
		EXPECT_TRUE(answer.confirmed) << c.mode;
		EXPECT_EQ(answer.mode, c.mode);
		EXPECT_EQ(answer.keepInstallationFiles, c.keep) << c.mode;
		// Trimmed of its blanks.
		EXPECT_EQ(utf8(answer.path), root + "/destination") << c.mode;
	}

	// An invalid folder keeps OK disabled: Return does not confirm, the dialog stays until
	// the folder is valid.
	bool stayed = false;
	RegisterSettings fixed = run(downloads(), settingsOf(1, "relative", true), "InstallerDialog",
	                             {press(kReturn),
	                              [&](UModalDialog& shown, IController& dialog) {
		                              stayed = !okEnabled(dialog);
		                              savePicture(platformOf(shown), "InstallerDialog.png");
	                              },
	                              type(root + "/destination"), press(kReturn)});
	EXPECT_TRUE(stayed);
	EXPECT_TRUE(fixed.confirmed);
	EXPECT_EQ(utf8(fixed.path), root + "/destination");

	// Cancelling answers the values as they stood, unconfirmed.
	RegisterSettings cancelled =
	    run(downloads(), settingsOf(0, "", false), "RegisterDialog", {edit("RegisterMode", 2), press(kEscape)});
	EXPECT_FALSE(cancelled.confirmed);
	EXPECT_EQ(cancelled.mode, 2);

	// The extra interface travels with the answer.
	RegisterSettings withExtra = settingsOf(2, "", false);
	IPtr<CmObject> extra = owned(new CmObject);
	withExtra.extra = static_cast<FObject*>(extra.get());
	EXPECT_EQ(run({}, withExtra, "MoveDialog", {press(kReturn)}).extra.get(), withExtra.extra.get());

	// A template the skin lacks shows nothing and confirms nothing.
	EXPECT_FALSE(run(downloads(), settingsOf(2, "", false), "NoSuchDialog", {}).confirmed);
}

// The check box and the radio buttons on the dialog's light ground: unticked ones are light
// inside their frame, ticked ones carry the accent colour (the scheme's own boxes were filled
// black either way).
TEST_F(RegisterDialogTest, TheChoicesShowWhetherTheyAreTickedOnTheLightGround)
{
	std::filesystem::create_directories(getDefaultRodaridPath());
	struct Box
	{
		bool on;
		bool radio;
		uint32 centre;
		uint32 inside;
	};
	auto boxesOf = [this](UModalDialog& shown) {
		Testing::deliverDeferred();
		controller->flush();
		HeadlessTesting::HeadlessWindow* platform = platformOf(shown);
		std::vector<Box> boxes;
		std::vector<UView*> pending{&shown};
		while(platform && !pending.empty())
		{
			UView* view = pending.back();
			pending.pop_back();
			for(int32 index = 0; index < view->getChildCount(); index++)
				pending.push_back(view->getChild(index));
			auto* box = castTo<UCheckBoxBase>(view);
			if(!box || !box->isVisible())
				continue;
			const Point at = box->getWindowOffset();
			const int32 middle = box->getHeight() / 2;
			// The middle of the box, and a point inside its frame clear of the tick and the dot.
			boxes.push_back({box->isOn(), (box->getFlags() & UCheckBoxBase::kRadio) != 0,
			                 platform->pixelAt(at.x + 8, at.y + middle) & 0xFFFFFF,
			                 platform->pixelAt(at.x + 3, at.y + middle - 4) & 0xFFFFFF});
		}
		return boxes;
	};
	auto light = [](uint32 rgb) { return ((rgb >> 16) & 0xFF) >= 0xE0 && ((rgb >> 8) & 0xFF) >= 0xE0 && (rgb & 0xFF) >= 0xE0; };
	auto accent = [](uint32 rgb) { return (rgb & 0xFF) >= 0xB0 && ((rgb >> 16) & 0xFF) <= 0x60; };
	std::vector<Box> before;
	std::vector<Box> after;
	run(downloads(), settingsOf(0, root + "/destination", false), "RegisterDialog",
	    {[&](UModalDialog& shown, IController&) {
		     before = boxesOf(shown);
		     savePicture(platformOf(shown), "RegisterDialog.png");
	     },
	     edit("KeepInstallationFiles", 1), edit("RegisterMode", 1),
	     [&](UModalDialog& shown, IController&) { after = boxesOf(shown); }});
	for(const std::vector<Box>* shown : {&before, &after})
	{
		ASSERT_EQ(shown->size(), 4u);
		int32 ticked = 0;
		for(const Box& box : *shown)
		{
			ticked += box.on ? 1 : 0;
			if(box.on)
				EXPECT_TRUE(accent(box.inside)) << std::hex << box.inside << (box.radio ? " radio" : " check box");
			else
				EXPECT_TRUE(light(box.centre) && light(box.inside))
				    << std::hex << box.centre << " " << box.inside << (box.radio ? " radio" : " check box");
		}
		EXPECT_EQ(ticked, shown == &before ? 1 : 2);
	}
}

TEST_F(RegisterDialogTest, TheMoveQuestionProposesTheFolderAndAnswersTheDestination)
{
	UIWizard::AlternateWizard alternate(&wizard);
	struct Case
	{
		const char* name;
		std::string initial;
		std::vector<std::function<void(UModalDialog&, IController&)>> steps;
		bool confirmed;
		std::string destination;
		// Choosing a folder mode without a folder opens the chooser at once: it is cancelled, or
		// answers this folder as its bytes on disk.
		bool chooser = false;
		std::string chosen = {};
	};
	const std::string folder = root + "/destination";
	// Folders whose names a text does not keep: bytes that are no UTF-8, a blank at the end.
	const std::string odd = root + "/dest\xff\xfe", blank = root + "/ends with a blank ";
	for(const std::string& made : {odd, blank})
		std::filesystem::create_directories(made);
	const std::vector<Case> cases = {
	    {"the proposed folder", folder, {press(kReturn)}, true, folder},
	    {"the default location", folder, {edit("RegisterMode", 0), press(kReturn)}, true, ""},
	    {"no proposal: the default location", "", {press(kReturn)}, true, ""},
	    {"a folder typed with a '#'", "", {edit("RegisterMode", 1), type(folder + "/A#B"), press(kReturn)}, true, folder + "/A#B",
	     true},
	    {"cancelled", folder, {press(kEscape)}, false, ""},
	    {"a proposed folder that is no UTF-8", odd, {press(kReturn)}, true, odd},
	    {"a chosen folder that is no UTF-8", "", {edit("RegisterMode", 1), press(kReturn)}, true, odd, true, odd},
	    {"a chosen folder ending with a blank", "", {edit("RegisterMode", 1), press(kReturn)}, true, blank, true, blank},
	};
	for(const Case& c : cases)
	{
		std::vector<std::function<void(UModalDialog&, IController&)>> steps = c.steps;
		for(auto& step : steps)
			controller->postJob([this, step] {
				auto* dialog = castTo<UModalDialog>(desktop->getModalStack().empty() ? nullptr : desktop->getModalStack().back());
				ASSERT_NE(dialog, nullptr);
				step(*dialog, *dialog->getController());
			});
		Core::URI destination;
		if(c.chooser)
		{
			PathBrowserAnswer answer;
			answer.ok = !c.chosen.empty();
			if(answer.ok)
				answer.nativePaths = {c.chosen};
			dialogs().answerPathBrowser(answer);
		}
		EXPECT_EQ(askMoveDestination(c.initial, {}, destination), c.confirmed) << c.name;
		EXPECT_EQ(std::string(destination.getFilePath()), c.destination) << c.name;
		controller->processAll();
		EXPECT_TRUE(desktop->getModalStack().empty()) << c.name;
		EXPECT_EQ(dialogs().pendingPathBrowserAnswers(), 0u) << c.name;
	}
}

// The move form counts the library's own files: each container names itself as the one it
// "replaces", which left every library at 0 bytes beside what the move needs.
TEST_F(RegisterDialogTest, TheMoveQuestionShowsTheLibrarysTotalSize)
{
	UIWizard::AlternateWizard alternate(&wizard);
	WQDLibrary library;
	for(const std::string name : {"/music/Keys.kpxsound", "/downloads/Brass.kpxsound"})
	{
		auto container = std::make_unique<WQDKPXSound>();
		container->setFileLocation(Core::URI::fromPath(root + name));
		container->setFileSize(int64(std::filesystem::file_size(root + name)));
		container->setLibrary(&library);
		library.addKPXSound(std::move(container));
	}
	std::string shown;
	controller->postJob([this, &shown] {
		auto* dialog = castTo<UModalDialog>(desktop->getModalStack().empty() ? nullptr : desktop->getModalStack().back());
		ASSERT_NE(dialog, nullptr);
		shown = text(*dialog->getController(), "Size");
		press(kEscape)(*dialog, *dialog->getController());
	});
	Core::URI destination;
	EXPECT_FALSE(askMoveDestination(root + "/destination", {&library}, destination));
	controller->processAll();
	EXPECT_EQ(shown, sizeText(3500));
}

// The move form names the libraries it moves, a line each, and needs what their containers
// move: a container already where the move would put it stays and counts nothing, and a rename
// within the volume needs no room there.
TEST_F(RegisterDialogTest, TheMoveQuestionNamesItsLibrariesAndNeedsWhatTheyMove)
{
	UIWizard::AlternateWizard alternate(&wizard);
	write("/destination/Brass.kpxsound", 3000);
	std::vector<std::unique_ptr<WQDLibrary>> libraries;
	for(const auto& [name, files] : std::vector<std::pair<std::string, std::vector<std::string>>>{
	        {"Strings", {"/downloads/Strings.kpxsound", "/music/Keys.kpxsound"}}, {"Brass", {"/destination/Brass.kpxsound"}}})
	{
		libraries.push_back(std::make_unique<WQDLibrary>(nullptr, name, "", CmUID(), 2, ""));
		for(const std::string& file : files)
		{
			auto container = std::make_unique<WQDKPXSound>();
			container->setFileLocation(Core::URI::fromPath(root + file));
			container->setFileSize(int64(std::filesystem::file_size(root + file)));
			container->setLibrary(libraries.back().get());
			libraries.back()->addKPXSound(std::move(container));
		}
	}
	std::vector<std::string> lines;
	std::string needed;
	std::string warning;
	controller->postJob([&] {
		auto* dialog = castTo<UModalDialog>(desktop->getModalStack().empty() ? nullptr : desktop->getModalStack().back());
		ASSERT_NE(dialog, nullptr);
		needed = text(*dialog->getController(), "DiskSpaceNeeded");
		warning = text(*dialog->getController(), "Warning");
		std::vector<UView*> pending{dialog};
		while(!pending.empty() && lines.empty())
		{
			UView* view = pending.back();
			pending.pop_back();
			lines = listLines(view);
			for(int32 index = 0; index < view->getChildCount(); index++)
				pending.push_back(view->getChild(index));
		}
		press(kEscape)(*dialog, *dialog->getController());
	});
	Core::URI destination;
	EXPECT_FALSE(askMoveDestination(root + "/destination", {libraries[0].get(), libraries[1].get()}, destination));
	controller->processAll();
	EXPECT_EQ(lines, (std::vector<std::string>{"", "  - Strings", "  - Brass"}));
	EXPECT_EQ(needed, sizeText(1500));
	EXPECT_EQ(warning, "");
}

// A folder's path longer than the field: the field shows its end, the folder's own name, and
// the whole path in its tooltip. Two paths whose last letters come in another order take the
// same width and show alike but at the field's right end (a centred text cut off at both ends
// showed them alike there too).
TEST_F(RegisterDialogTest, ALongFolderPathShowsItsEndInTheFieldAndWholeInTheTooltip)
{
	std::string way = root;
	for(int depth = 0; depth < 6; depth++)
		way += "/a folder on the way " + std::to_string(depth);
	struct Shown
	{
		std::string tooltip;
		std::vector<uint32> left;
		std::vector<uint32> right;
	};
	auto shown = [&](const char8* form, const std::string& folder) {
		Shown result;
		run(downloads(), settingsOf(1, folder, false), form, {[&](UModalDialog& dialog, IController&) {
			    Testing::deliverDeferred();
			    controller->flush();
			    HeadlessTesting::HeadlessWindow* platform = platformOf(dialog);
			    UTextEdit* field = nullptr;
			    std::vector<UView*> pending{&dialog};
			    while(!pending.empty() && !field)
			    {
				    UView* view = pending.back();
				    pending.pop_back();
				    field = castTo<UTextEdit>(view);
				    for(int32 index = 0; index < view->getChildCount(); index++)
					    pending.push_back(view->getChild(index));
			    }
			    ASSERT_TRUE(field && platform);
			    // As the tooltip handler asks a control, at the pointer's place in it.
			    String tip;
			    static_cast<const UControl&>(*field).getTooltip(Point(field->getWidth() / 2, field->getHeight() / 2), tip);
			    result.tooltip = utf8(tip);
			    savePicture(platform, (std::string(form) + "-long-path.png").c_str());
			    // The field's first and last quarter.
			    const Point at = field->getWindowOffset();
			    const int32 quarter = field->getWidth() / 4;
			    for(int32 y = 0; y < field->getHeight(); y++)
				    for(int32 x = 0; x < quarter; x++)
				    {
					    result.left.push_back(platform->pixelAt(at.x + x, at.y + y));
					    result.right.push_back(platform->pixelAt(at.x + field->getWidth() - quarter + x, at.y + y));
				    }
		    }});
		return result;
	};
	for(const char8* form : {"RegisterDialog", "MoveDialog"})
	{
		const Shown libraries = shown(form, way + "/Libraries");
		const Shown reordered = shown(form, way + "/Librarise");
		EXPECT_EQ(libraries.tooltip, way + "/Libraries") << form;
		EXPECT_EQ(reordered.tooltip, way + "/Librarise") << form;
		ASSERT_FALSE(libraries.right.empty()) << form;
		EXPECT_NE(libraries.right, reordered.right) << form << ": the folder's own name does not show";
		EXPECT_EQ(libraries.left, reordered.left) << form << ": the path's start shows alike";
	}
}

} // namespace Quillmark::WQD::registerdialog_test
