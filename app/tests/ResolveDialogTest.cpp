// The resolve dialog on the headless platform, from the program's skin: the problem values and
// the repairs they preselect for a model made by the test, what each list shows, the embedded
// destination with its OK rule, and the duplicates it listed for the removal step.
#include "app/RegisterDialogViewController.h"
#include "app/ResolveDialogController.h"

#include "app/tests/DialogTestSupport.h"
#include "base/values/StringValue.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/menus/UKeyCode.h"
#include "library/ArchiveInfo.h"
#include "library/RegistrationLayout.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDState.h"

#include <fstream>

namespace Quillmark::WQD::resolvedialog_test {

using DialogTesting::listLines;
using DialogTesting::utf8;

QuMedia::ArchiveInfo missing(uint8 guid, const char* family, const char* name)
{
	QuMedia::ArchiveInfo info;
	FUID id;
	uint8 bytes[16] = {guid};
	std::memcpy(&id, bytes, sizeof(bytes));
	info.setGUID(id);
	info.set(QuMedia::ArchiveInfo::kLongFamilyName, String(family));
	info.set(QuMedia::ArchiveInfo::kLongName, String(name));
	return info;
}

// The library list as the dialog asks it, answering what the test sets.
class ScriptedSource : public IResolveIssuesSource
{
public:
	bool getDuplicatesArray(std::vector<DuplicatePair>& pairs) override
	{
		pairs.insert(pairs.end(), duplicates.begin(), duplicates.end());
		return !duplicates.empty();
	}
	std::vector<WQDLibrary*> getScatteredLibraries() override { return scattered; }
	bool hasScatteredLibraries() override { return !scattered.empty(); }
	std::string getDefaultPath() override { return defaultPath; }
	WQDState* getModel() override { return &model; }

	std::vector<DuplicatePair> duplicates;
	std::vector<WQDLibrary*> scattered;
	std::string defaultPath;
	WQDState model;
};

constexpr UKeyCode kReturn(0, 4, 0);

class ResolveDialogTest : public DialogTesting::DialogTest
{
protected:
	void SetUp() override
	{
		DialogTest::SetUp();
		if(HasFatalFailure())
			return;
		std::filesystem::create_directories(root + "/scattered/a");
		std::filesystem::create_directories(root + "/scattered/b");
		// The default location exists, so that it has room for what is gathered there.
		std::filesystem::create_directories(getDefaultRodaridPath());
	}

	// A library with a container in each of two folders.
	void scatter()
	{
		for(const char* name : {"/scattered/a/one.kpxsound", "/scattered/b/two.kpxsound"})
		{
			std::ofstream(root + name) << std::string(2048, 'x');
			auto container = std::make_unique<WQDKPXSound>();
			container->setFileLocation(Core::URI::fromPath(root + name));
			container->setLongName(name);
			container->setFileSize(2048);
			container->setLibrary(&library);
			library.addKPXSound(std::move(container));
		}
		source.scattered = {&library};
	}
	// The lists of a template holding the three list views.
	std::vector<std::vector<std::string>> lists(ResolveDialogController& dialog)
	{
		EXPECT_TRUE(wizard.parseDescription("<skin><templates><template name='Lists' size='0,0,300,300'>"
		                                    "<view name='duplicatesList' size='0,0,300,100'/>"
		                                    "<view name='linksList' size='0,100,300,100'/>"
		                                    "<view name='missingList' size='0,200,300,100'/>"
		                                    "<view name='OptimizeLinks' size='0,0,10,10'/>"
		                                    "</template></templates></skin>"));
		IPtr<UView> root = owned(wizard.createView("Lists", &dialog, nullptr));
		std::vector<std::vector<std::string>> texts;
		for(int32 index = 0; root && index < 3 && index < root->getChildCount(); index++)
			texts.push_back(listLines(root->getChild(index)));
		return texts;
	}

	ScriptedSource source;
	WQDLibrary library;
};

TEST_F(ResolveDialogTest, ProblemsPreselectTheirRepairsAndListWhatTheyTouch)
{
	struct Case
	{
		const char* name;
		std::function<void()> make;
		std::vector<std::string> on;
	};
	const std::vector<Case> cases = {
	    {"nothing wrong", [] {}, {}},
	    {"duplicates",
	     [this] {
		     source.duplicates = {{"/keep/a.kpxsound", {ResolveDialogController::removeLine("/copy/a.kpxsound")}}};
	     },
	     {"hasDuplicates", "RemoveDuplicates"}},
	    {"a broken link",
	     [this] {
		     source.model.getBrokenLinks()[Core::URI::fromPath("/links/gone.kpxsound")] = Core::URI::fromPath("/gone");
	     },
	     {"hasBrokenLinks", "UnregisterMissing"}},
	    {"a misplaced link",
	     [this] {
		     source.model.getMisplacedLinks()[Core::URI::fromPath("/links/wrong.kpxsound")] = Core::URI::fromPath("/right");
	     },
	     {"hasMisplacedLinks", "OptimizeRegistration"}},
	    {"missing content, only listed",
	     [this] { source.model.getMissingArchives()[missing(1, "Keys", "Grand").getGUID()] = missing(1, "Keys", "Grand"); },
	     {"hasMissingDependencies"}},
	    {"a scattered library", [this] { scatter(); }, {"hasScatteredLibraries", "OptimizeScatteredLibraries"}},
	};
	const std::vector<std::string> names = {"hasDuplicates",      "hasBrokenLinks",          "hasMisplacedLinks",
	                                        "hasMissingDependencies", "hasScatteredLibraries", "RemoveDuplicates",
	                                        "UnregisterMissing",  "OptimizeRegistration",    "OptimizeScatteredLibraries"};
	for(const Case& c : cases)
	{
		source.duplicates.clear();
		source.scattered.clear();
		source.model.getBrokenLinks().clear();
		source.model.getMisplacedLinks().clear();
		source.model.getMissingArchives().clear();
		c.make();
		IPtr<ResolveDialogController> dialog = owned(new ResolveDialogController(source));
		for(const std::string& name : names)
		{
			const bool expected = std::find(c.on.begin(), c.on.end(), name) != c.on.end();
			ASSERT_NE(dialog->getValue(name.c_str()), nullptr) << name;
			EXPECT_EQ(dialog->getValue(name.c_str())->getValue() != 0, expected) << c.name << ": " << name;
			EXPECT_EQ(dialog->getFlag(name.c_str()), expected) << c.name << ": " << name;
		}
		EXPECT_TRUE(dialog->getValue("ok")->isEnabled()) << c.name;
	}
}

TEST_F(ResolveDialogTest, TheListsShowTheDuplicatesTheBrokenLinksAndTheMissingContentByFamily)
{
	source.duplicates = {{"/keep/a.kpxsound", {ResolveDialogController::removeLine("/copy/a.kpxsound")}},
	                     {"/keep/b.kpxsound", {ResolveDialogController::removeLine("/x/b.kpxsound"),
	                                           ResolveDialogController::removeLine("/y/b.kpxsound")}}};
	source.model.getBrokenLinks()[Core::URI::fromPath("/links/gone.kpxsound")] = Core::URI::fromPath("/gone");
	source.model.getBrokenLinks()[Core::URI::fromPath("/links/lost.kpxsound")] = Core::URI::fromPath("/lost");
	// Unique by archive, then grouped by family; one name twice (two archives) shows once.
	for(const QuMedia::ArchiveInfo& info : {missing(3, "Keys", "Upright"), missing(1, "Keys", "Grand"),
	                                        missing(2, "Brass", "Horns"), missing(4, "Keys", "Grand")})
		source.model.getMissingArchives()[info.getGUID()] = info;
	IPtr<ResolveDialogController> dialog = owned(new ResolveDialogController(source));
	std::vector<std::vector<std::string>> shown = lists(*dialog);
	ASSERT_EQ(shown.size(), 3u);
	EXPECT_EQ(shown[0], (std::vector<std::string>{"/keep/a.kpxsound", "  - Remove:  '/copy/a.kpxsound'", "/keep/b.kpxsound",
	                                               "  - Remove:  '/x/b.kpxsound'", "  - Remove:  '/y/b.kpxsound'"}));
	EXPECT_EQ(shown[1], (std::vector<std::string>{"", "  - /links/gone.kpxsound", "  - /links/lost.kpxsound"}));
	EXPECT_EQ(shown[2], (std::vector<std::string>{"Brass", "  -    Horns", "Keys", "  -    Grand", "  -    Upright"}));

	// The removal takes only what was listed, under its keeper.
	EXPECT_TRUE(dialog->wasListedForRemoval("/keep/b.kpxsound", "/y/b.kpxsound"));
	EXPECT_FALSE(dialog->wasListedForRemoval("/keep/a.kpxsound", "/y/b.kpxsound"));
	EXPECT_FALSE(dialog->wasListedForRemoval("/keep/a.kpxsound", "/z/a.kpxsound"));

	// Nothing wrong: empty lists (the links' list still has its empty heading).
	ScriptedSource clean;
	IPtr<ResolveDialogController> nothing = owned(new ResolveDialogController(clean));
	shown = lists(*nothing);
	ASSERT_EQ(shown.size(), 3u);
	EXPECT_TRUE(shown[0].empty());
	EXPECT_EQ(shown[1], std::vector<std::string>{""});
	EXPECT_TRUE(shown[2].empty());
}

TEST_F(ResolveDialogTest, TheEmbeddedDestinationBlocksOkOnlyWhileGatheringIsChosen)
{
	// Without scattered libraries the embedded dialog has nothing to move: no warning.
	{
		IPtr<ResolveDialogController> dialog = owned(new ResolveDialogController(source));
		RegisterDialogViewController* embedded = dialog->getRegisterDialog();
		EXPECT_EQ(embedded->getInstallSize(), 0);
		EXPECT_EQ(embedded->getValue("RegisterMode")->getValue(), 0);
		EXPECT_TRUE(dialog->getDestination().isEmpty());
	}

	// A default folder starts it on that folder; one that cannot take the containers blocks OK
	// while gathering is chosen.
	scatter();
	source.defaultPath = root + "/missing-folder";
	IPtr<ResolveDialogController> dialog = owned(new ResolveDialogController(source));
	RegisterDialogViewController* embedded = dialog->getRegisterDialog();
	EXPECT_EQ(embedded->getValue("RegisterMode")->getValue(), 1);
	EXPECT_EQ(utf8(castTo<Binding::StringValue>(embedded->getValue("Path"))->getText()), root + "/missing-folder");
	EXPECT_EQ(dialog->getObject("RegisterDialog"), static_cast<IController*>(embedded));
	EXPECT_FALSE(dialog->getValue("ok")->isEnabled());
	dialog->getValue("OptimizeScatteredLibraries")->performEdit(0);
	EXPECT_TRUE(dialog->getValue("ok")->isEnabled());
	dialog->getValue("OptimizeScatteredLibraries")->performEdit(1);
	EXPECT_FALSE(dialog->getValue("ok")->isEnabled());
	// A folder with room: the warning goes and, once it is heard, OK comes back.
	embedded->getValue("Path")->fromString(String((root + "/scattered").c_str()).text16());
	UpdateHandler::instance()->triggerDeferredUpdates();
	EXPECT_TRUE(dialog->getValue("ok")->isEnabled());
	EXPECT_EQ(std::string(dialog->getDestination().getFilePath()), root + "/scattered");

	// Run as the list runs it: confirmed with Return, the choices read back by name.
	controller->postJob([this] {
		auto* shown = castTo<UModalDialog>(desktop->getModalStack().empty() ? nullptr : desktop->getModalStack().back());
		ASSERT_NE(shown, nullptr);
		savePicture(platformOf(*shown), "ResolveDialog.png");
		shown->onKeyDown(kReturn);
	});
	controller->postJob([this] {
		if(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->requestClose();
	});
	EXPECT_TRUE(UModalDialog::runTemplate("ResolveDialog", dialog, 129, nullptr, &wizard));
	controller->processAll();
	EXPECT_EQ(dialog->getValue("OptimizeScatteredLibraries")->getValue(), 1);
	EXPECT_EQ(std::string(dialog->getDestination().getFilePath()), root + "/scattered");
}

} // namespace Quillmark::WQD::resolvedialog_test
