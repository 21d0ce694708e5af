/*
 * These tests load small skins from a temporary folder, a packed archive and a memory stream, then
 * compare the trees, error texts and resources that result. The fixture tests write XML and
 * pictures under `skin` before loading or packing; the other tests parse skins from strings or
 * work on bare wizards. Several of them touch process-wide state, such as the shared wizard, the
 * static load options, the scheme registry and the alert dialog. Tests that change such state
 * either put it back or are written to cope with what an earlier run left, so the order of set-up
 * and clean-up inside them matters.
 */
#include "gui/tests/SkinTestSupport.h"

#include "archive/FResourceArchive.h"
#include "base/FMessage.h"
#include "core/AlertDialog.h"
#include "core/ComponentContext.h"
#include "files/FMemoryStream.h"
#include "files/FVFileSystem.h"
#include "files/tests/FilesTestSupport.h"
#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "base/UpdateHandler.h"
#include "base/values/IntValue.h"
#include "base/values/Value.h"
#include "gui/skin/GuiValues.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIWizard.h"
#include "graphics/UBitmap.h"
#include "graphics/UBitmapCollection.h"
#include "graphics/UBitmapFont.h"
#include "graphics/UCursor.h"
#include "graphics/UFilmStrip.h"
#include "graphics/tests/PictureTestSupport.h"
#include "gui/view/UScheme.h"

#include <filesystem>
#include <fstream>

using namespace Quillmark;
using namespace Quillmark::SkinTesting;

namespace {

class SkinWizardTest : public Testing::TemporaryRoot
{
protected:
	// The base runs first because both paths are built on its `folder`.
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		skin = folder + "/skin";
		std::filesystem::create_directories(skin + "/sub");
	}
	// Creates the parent folders, so a name such as "sub/deeper/d.xml" needs no preparation. An
	// existing file is replaced, which the reload test uses to change a skin under a living
	// wizard. The stream is a temporary and closes at the end of its statement, so the file is
	// complete when this returns.
	void write(const std::string& relative, const std::string& text)
	{
		std::filesystem::create_directories(std::filesystem::path(skin + "/" + relative).parent_path());
		std::ofstream(skin + "/" + relative, std::ios::binary) << text;
	}
	// Packs whatever lies under `skin` at the time of the call, so every file has to be written
	// first. It checks with EXPECT because an ASSERT cannot be used in a function that returns a
	// value.
	std::string pack()
	{
		std::string archivePath = folder + "/skin.vqa";
		auto* writer = new FResourceArchive(archivePath);
		EXPECT_TRUE(writer->createFromFolder(skin, FResourceArchive::kDescend, nullptr, nullptr));
		writer->release();
		return archivePath;
	}
	// Joins the template names in tree order with a space after each, so two templates give "t u "
	// with a trailing space. A skin without a templates section gives an empty string.
	static std::string templateNames(UIWizard& wizard)
	{
		std::string names;
		FTagNode* templates = wizard.getDescription()->getSection(kSkinTemplates, false);
		for(FTagNode* child : templates ? templates->getChildren() : std::vector<FTagNode*>())
			names += std::string(child->getName()) + " ";
		return names;
	}
	std::string skin;
};

TEST_F(SkinWizardTest, AFolderAndItsArchiveLoadTheSameTree)
{
	// The includes cover a path with a folder, one with a leading slash and a bare name. The file
	// none.xml is never written: the load succeeds only because "NOT MAC" is false here and the
	// include is skipped.
	write("skin.xml", "<skin><header><info name='Skin-Name' value='Plain'/></header>"
	                  "<include path='sub/a.xml'/><include path='/b.xml'/><include path='c.xml'/>"
	                  "<include path='none.xml' condition='NOT MAC'/>"
	                  "<resources><bitmap name='knob' file='knob.png'/></resources>"
	                  "<templates><template name='main'><button name='ok' size='1,2,3,scheme.buttonheight'/>"
	                  "</template></templates></skin>");
	// "deeper/d.xml" has a folder part and is found beside the including file, at
	// sub/deeper/d.xml. "e.xml" has none and must come from the root, so sub/e.xml is a decoy
	// whose name "wrong" would show up in the list.
	write("sub/a.xml", "<skin><templates><template name='a'/></templates><include path='deeper/d.xml'/>"
	                   "<include path='e.xml'/></skin>");
	write("e.xml", "<template name='e'/>");
	write("sub/e.xml", "<template name='wrong'/>");
	write("sub/deeper/d.xml", "<skin><templates><template name='d'/></templates></skin>");
	write("b.xml", "<skin><scheme><color name='accent' color='#123456'/></scheme></skin>");
	write("c.xml", "<template name='c'/>");

	UIWizard fromFolder;
	ASSERT_TRUE(fromFolder.loadSkin(skin + "/skin.xml")) << Quillmark::Testing::u8(fromFolder.getErrorText());
	EXPECT_TRUE(fromFolder.getErrorText().isEmpty());
	// The skin's own template leads although its includes stand earlier in the text. Each include
	// then follows depth first: a, its nested d and e, then c. The file b.xml adds only a colour.
	EXPECT_EQ(templateNames(fromFolder), "main a d e c ") << "an include without a folder is read from the root";
	EXPECT_STREQ(fromFolder.getDescription()->getHeaderInfo("Skin-Name"), "Plain");
	GTK::Color accent;
	EXPECT_TRUE(fromFolder.getDescription()->findColor("accent", accent));

	UIWizard fromArchive;
	ASSERT_TRUE(fromArchive.loadSkin(pack())) << Quillmark::Testing::u8(fromArchive.getErrorText());
	// Comparing the full dumps shows that includes and conditions are resolved alike from both
	// sources, not just that the template names agree.
	EXPECT_EQ(dump(*fromArchive.getDescription()->getRoot()), dump(*fromFolder.getDescription()->getRoot()));

	auto* bytes = new FMemoryStream;
	{
		std::ifstream in(folder + "/skin.vqa", std::ios::binary);
		std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		bytes->writeRaw(data.data(), static_cast<int64>(data.size()));
		// Writing leaves the position at the end of the data, so the stream must be rewound before
		// it can be read as an archive.
		bytes->rewind();
	}
	UIWizard fromStream;
	// The casts choose one particular FUnknown base by going through FObject and IDependent.
	FUnknown* unknown = static_cast<IDependent*>(static_cast<FObject*>(bytes));
	// A null stream is refused, and the same wizard must still be able to load afterwards.
	EXPECT_FALSE(fromStream.loadFromArchiveStream(nullptr));
	ASSERT_TRUE(fromStream.loadFromArchiveStream(unknown));
	bytes->release();
	EXPECT_EQ(dump(*fromStream.getDescription()->getRoot()), dump(*fromFolder.getDescription()->getRoot()));
}

TEST_F(SkinWizardTest, LocatingTheSkinFile)
{
	write("skin.xml", "<skin/>");
	write("notes.txt", "x");
	std::ofstream(folder + "/broken.vqa") << "not an archive";
	FPath skinPath;
	String error;
	// On success the caller receives a file system that it has to release, and `skinPath` names
	// the skin file.
	FVFileSystem* found = UIWizard::locateSkinFile(skin + "/skin.xml", skinPath, &error);
	ASSERT_NE(found, nullptr);
	EXPECT_EQ(Quillmark::Testing::u8(skinPath.getName()), "skin.xml");
	found->release();

	EXPECT_EQ(UIWizard::locateSkinFile(skin + "/absent.xml", skinPath, &error), nullptr);
	EXPECT_EQ(Quillmark::Testing::u8(error), "Skin file \n\n'" + skin + "/absent.xml'\n\nnot found");
	// The error string is optional: a null pointer must not disturb the lookup.
	EXPECT_EQ(UIWizard::locateSkinFile(skin + "/absent.xml", skinPath, nullptr), nullptr);
	for(const std::string& other : {skin, skin + "/notes.txt"})
	{
		// The marker text tells "left alone" from "set to empty". A folder and a file of another
		// type are turned down without an error text, unlike an absent skin file.
		error.assign("untouched");
		EXPECT_EQ(UIWizard::locateSkinFile(other, skinPath, &error), nullptr) << other;
		EXPECT_EQ(Quillmark::Testing::u8(error), "untouched");
	}
	// This file exists and has the archive's extension, but its content is no archive, so the
	// failure comes with its own text rather than "not found".
	EXPECT_EQ(UIWizard::locateSkinFile(folder + "/broken.vqa", skinPath, &error), nullptr);
	EXPECT_EQ(Quillmark::Testing::u8(error), "Invalid Skin File!");
}

TEST_F(SkinWizardTest, IncludesNestTwoLevelsAndStayInsideTheSkin)
{
	write("two.xml", "<skin><include path='l1.xml'/><templates><template name='top'/></templates></skin>");
	write("l1.xml", "<skin><include path='l2.xml'/></skin>");
	write("l2.xml", "<skin><templates><template name='deep'/></templates></skin>");
	// two.xml reaches l2.xml through l1.xml, which is two include levels and allowed. Starting
	// from three.xml puts one more level on top, and the same chain is refused.
	write("three.xml", "<skin><include path='two.xml'/></skin>");
	// The target l2.xml does exist, so this load fails because the path climbs out with "../", not
	// because a file is absent.
	write("sub/up.xml", "<skin><include path='../l2.xml'/></skin>");
	write("broken.xml", "<skin><include path='bad.xml'/></skin>");
	write("bad.xml", "<skin>\n<view>\n</skin>");

	UIWizard wizard;
	ASSERT_TRUE(wizard.loadSkin(skin + "/two.xml")) << Quillmark::Testing::u8(wizard.getErrorText());
	EXPECT_EQ(templateNames(wizard), "top deep ");
	// The pointer is kept to prove that the failed loads below neither replace nor rebuild the
	// description.
	UIDescription* before = wizard.peekDescription();

	EXPECT_FALSE(wizard.loadSkin(skin + "/three.xml"));
	EXPECT_FALSE(wizard.loadSkin(skin + "/sub/up.xml"));
	EXPECT_NE(Quillmark::Testing::u8(wizard.getErrorText()).find("../l2.xml"), std::string::npos) << Quillmark::Testing::u8(wizard.getErrorText());
	EXPECT_FALSE(wizard.loadSkin(skin + "/broken.xml"));
	EXPECT_EQ(Quillmark::Testing::u8(wizard.getErrorText()), "Xml data malformed!");
	EXPECT_EQ(Quillmark::Testing::u8(wizard.getErrorPosition()), "Line 3");
	EXPECT_EQ(wizard.peekDescription(), before) << "a failed load keeps the description";

	// The options are static and apply to every wizard. With includes not followed, three.xml
	// loads despite its depth. The bit must be set again afterwards, and the check between is an
	// EXPECT so that the restoring statement is reached even when it fails.
	UIWizard::skinLoadOptions &= ~UIWizard::kFollowIncludes;
	EXPECT_TRUE(wizard.loadSkin(skin + "/three.xml"));
	UIWizard::skinLoadOptions |= UIWizard::kFollowIncludes;
}

TEST_F(SkinWizardTest, TheElementBoundCountsIncludes)
{
	// One copy holds 500000 small elements plus its root and stays below the bound. Two copies
	// make 1000000 before the roots and include elements are counted, so only a count kept across
	// files can refuse this skin.
	std::string half = "<skin>";
	for(int32 i = 0; i < 500000; i++)
		half += "<a/>";
	half += "</skin>";
	write("half.xml", half);
	write("skin.xml", "<skin><include path='half.xml'/><include path='half.xml'/></skin>");
	UIWizard wizard;
	EXPECT_FALSE(wizard.loadSkin(skin + "/skin.xml"));
	EXPECT_EQ(Quillmark::Testing::u8(wizard.getErrorText()), "More than 1000000 elements in the skin");
	// Nothing was loaded before, so a failed load must leave the wizard with no description at
	// all.
	EXPECT_EQ(wizard.peekDescription(), nullptr);
}

// Records the order of skin-change notices; may remove another dependent when told.
struct SkinRecordingDependent : ISkinDependent
{
	// Construction alone registers the object with a wizard, as the count of `before + 3` in the
	// reload test shows. The log is held by reference and must outlive the dependent.
	SkinRecordingDependent(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
	// The name is logged before anything else happens, so the log shows the order of the notices
	// even when one of them deletes or creates dependents.
	void skinChanged() override
	{
		log.push_back(name);
		if(victim)
		{
			delete victim;
			// Cleared so that a second notice does not delete the same object again.
			victim = nullptr;
		}
		if(spawn)
		{
			// The new dependent registers itself while the wizard is still sending notices.
			// `spawn` is then cleared, so this happens once.
			spawned = new SkinRecordingDependent("spawned", log);
			spawn = false;
		}
	}
	std::string name;
	std::vector<std::string>& log;
	SkinRecordingDependent* victim = nullptr;
	SkinRecordingDependent* spawned = nullptr;
	bool spawn = false;
};

TEST_F(SkinWizardTest, ReloadGivesTheNewSkinAndTellsTheDependents)
{
	write("skin.xml", "<skin><templates><template name='old'/></templates></skin>");
	UIWizard* wizard = UIWizard::getInstance();
	ASSERT_TRUE(wizard->loadSkin(skin + "/skin.xml"));
	EXPECT_EQ(templateNames(*wizard), "old ");

	std::vector<std::string> log;
	// The shared wizard may already have dependents from elsewhere, so the counts are compared
	// with this starting value.
	int32 before = wizard->countSkinDependents();
	auto* first = new SkinRecordingDependent("first", log);
	auto* second = new SkinRecordingDependent("second", log);
	auto* third = new SkinRecordingDependent("third", log);
	// These two settings change the list of dependents during the notices: `first` deletes
	// `second` before its turn, and `third` adds a new one.
	first->victim = second;
	third->spawn = true;
	EXPECT_EQ(wizard->countSkinDependents(), before + 3);

	write("skin.xml", "<skin><templates><template name='new'/></templates>"
	                  "<scheme><size name='buttonheight' size='31'/></scheme></skin>");
	FMessage reload("ReloadDescription");
	// The return value tells whether the message was handled: 1 for the reload message, 0 for
	// another name.
	EXPECT_EQ(wizard->notify(&reload), 1);
	FMessage other("Other");
	EXPECT_EQ(wizard->notify(&other), 0);
	EXPECT_EQ(templateNames(*wizard), "new ");
	// The size named "buttonheight" in the skin ends up as metric 1 of the default scheme. That
	// scheme is shared, so the value is set back to 28 below.
	EXPECT_EQ(UScheme::getDefault()->getMetric(1), 31);
	// `second` is gone before its turn and must not be called, while the dependent added during
	// the round is still told.
	EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "spawned"}));
	// Three were added, one was deleted and one was spawned: 3 - 1 + 1 = 3.
	EXPECT_EQ(wizard->countSkinDependents(), before + 3);

	// The unclosed elements make the reload fail. The old tree must then stay and no dependent may
	// be told.
	write("skin.xml", "<skin><templates>");
	log.clear();
	EXPECT_FALSE(wizard->reloadDescription());
	EXPECT_EQ(templateNames(*wizard), "new ");
	EXPECT_TRUE(log.empty());

	delete first;
	// Has to go before `third`, which holds the only pointer to it.
	delete third->spawned;
	delete third;
	EXPECT_EQ(wizard->countSkinDependents(), before);
	UScheme::getDefault()->setMetric(1, 28);

	UIWizard textOnly;
	EXPECT_TRUE(textOnly.parseDescription("<template name='t'/>"));
	// A description parsed from text has no file to read again, so the reload fails but leaves
	// template "t" in place.
	EXPECT_FALSE(textOnly.reloadDescription());
	EXPECT_NE(textOnly.getDescription()->getTemplate("t"), nullptr);
	// A further parse adds to the present description instead of replacing it, giving "t u ". The
	// malformed text after it must add nothing.
	EXPECT_TRUE(textOnly.parseDescription("<template name='u'/>"));
	EXPECT_EQ(templateNames(textOnly), "t u ");
	EXPECT_FALSE(textOnly.parseDescription("<template name='v'>"));
	EXPECT_EQ(templateNames(textOnly), "t u ");
}

TEST_F(SkinWizardTest, ResourcesLoadFromTheFolderAndTheArchive)
{
	// The arguments are width, height and colour, so the knob is 4 by 8 pixels. The strip is 2 by
	// 8, which can be cut into 4 frames but not into 9.
	PictureTesting::writeFile(skin + "/pictures/knob.png", PictureTesting::makePng(4, 8, 0xFFFF0000u));
	PictureTesting::writeFile(skin + "/strip.png", PictureTesting::makePng(2, 8, 0xFF00FF00u));
	PictureTesting::writeFile(skin + "/font.png", PictureTesting::makePng(8, 4, 0xFFFFFFFFu));
	write("junk.png", "no picture");
	// Some entries are there to fail or to depend on others. "self" names itself as its source and
	// must end in null rather than endless recursion. "digits" uses the bitmap "font" that is
	// declared after it, so names have to be looked up on demand and not in order of declaration.
	write("skin.xml", "<skin><header><info name='Preview-Bitmap' value='knob'/></header><resources>"
	                  "<bitmap name='knob' file='pictures/knob.png'/><filmstrip name='strip' file='strip.png' frames='4'/>"
	                  "<filmstrip name='tooMany' file='strip.png' frames='9'/><bitmap name='junk' file='junk.png'/>"
	                  "<section name='corner' bitmap='knob' rect='0,0,2,2'/><section name='self' bitmap='self' rect='0,0,1,1'/>"
	                  "<dbitmap name='made' size='3,5'/><bitmap name='missing' file='none.png'/>"
	                  "<bitmapcollection name='all'><bitmap bitmap='knob'/><bitmap bitmap='strip'/><bitmap file='strip.png'/>"
	                  "</bitmapcollection><bitmapfont name='digits' bitmap='font' size='4,4' first='48' widths='4,3'/>"
	                  "<bitmap name='font' file='font.png'/><cursor name='hand' file='pictures/knob.png' hotspot='1,2'/>"
	                  "<iconfont name='icons' face='Sans' size='14'><iconglyph name='play' code='>'/></iconfont>"
	                  "</resources></skin>");
	std::string archive = pack();
	// The same expectations run on both sources, so file paths in resources must resolve equally
	// from a folder and from an archive.
	for(const std::string& path : {skin + "/skin.xml", archive})
	{
		UIWizard wizard;
		ASSERT_TRUE(wizard.loadSkin(path)) << Quillmark::Testing::u8(wizard.getErrorText());
		UIDescription* description = wizard.getDescription();
		// The `false` asks only for what is already loaded. This has to come before any other
		// access to the knob, since each of those would load it.
		EXPECT_EQ(description->getBitmap("knob", false), nullptr) << "not loaded before it is asked for";
		UBitmap* knob = description->getBitmap("knob");
		ASSERT_NE(knob, nullptr) << path;
		EXPECT_EQ(knob->getWidth(), 4);
		EXPECT_EQ(knob->getHeight(), 8);
		// Repeated requests return the same object, with or without permission to load, and the
		// preview bitmap named in the header shares it too.
		EXPECT_EQ(description->getBitmap("knob"), knob);
		EXPECT_EQ(description->getBitmap("knob", false), knob);
		EXPECT_EQ(description->getPreviewBitmap(), knob);
		auto* strip = castTo<UFilmStrip>(description->getBitmap("strip"));
		ASSERT_NE(strip, nullptr);
		EXPECT_EQ(strip->getFrameCount(), 4);
		EXPECT_EQ(description->getBitmap("tooMany"), nullptr);
		EXPECT_EQ(description->getBitmap("junk"), nullptr);
		EXPECT_EQ(description->getBitmap("missing"), nullptr);
		EXPECT_EQ(description->getBitmap("self"), nullptr);
		EXPECT_EQ(description->getBitmap(""), nullptr);
		EXPECT_EQ(description->getBitmap("all"), nullptr) << "a collection is no bitmap";
		ASSERT_NE(description->getBitmap("corner"), nullptr);
		EXPECT_EQ(description->getBitmap("corner")->getWidth(), 2);
		ASSERT_NE(description->getBitmap("made"), nullptr);
		EXPECT_EQ(description->getBitmap("made")->getHeight(), 5);

		UBitmapCollection* all = description->getBitmapCollection("all");
		ASSERT_NE(all, nullptr);
		// The entries are two references by name and one file of its own. The first must be the
		// very knob object fetched above, not a second copy of it.
		EXPECT_EQ(all->getCount(), 3);
		EXPECT_EQ(all->getBitmap(0).get(), knob);
		EXPECT_EQ(description->getBitmapCollection("knob"), nullptr);
		EXPECT_NE(description->getBitmapFont("digits"), nullptr);
		EXPECT_EQ(description->getBitmapFont("nothing"), nullptr);

		UCursor* hand = description->getCursor("hand");
		ASSERT_NE(hand, nullptr);
		EXPECT_TRUE(hand->isCustom());
		EXPECT_EQ(hand->getHotSpot(), Point(1, 2));
		// The skin defines no "arrow", so the request falls back to the built-in cursor of that
		// name. A name unknown to both gives null.
		EXPECT_EQ(description->getCursor("arrow"), UCursor::getNamedCursor("arrow"));
		EXPECT_EQ(description->getCursor("no-such-cursor"), nullptr);

		description->loadResources();
		EXPECT_TRUE(description->areResourcesLoaded());
		// The clone is made after all resources were loaded and has to deliver the knob itself. It
		// carries its own reference, released below.
		auto* copy = static_cast<UIDescription*>(description->clone());
		EXPECT_NE(copy->getBitmap("knob"), nullptr);
		copy->release();
	}
}

struct SkinRecordingDialog : Alert::IDialog
{
	// Stores the message and returns a default result at once, so nothing waits for a user.
	Alert::Result run(const Alert::Configuration& configuration) override
	{
		messages.push_back(configuration.message);
		return {};
	}
	std::vector<std::u16string> messages;
};

TEST_F(SkinWizardTest, BadSkinsAreReportedThroughTheAlertService)
{
	std::string deep = "<skin>";
	for(int32 i = 0; i < 300; i++)
		deep += "<view>\n";
	write("deep.xml", deep);
	Core::IAppContext* root = Core::createAppContext();
	SkinRecordingDialog dialog;
	// The registry only borrows the dialog, which lives on the stack, so the entry is removed at
	// the end of the test.
	root->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&dialog));
	Alert::getDialog(true);

	UIWizard wizard;
	EXPECT_FALSE(wizard.loadSkin(skin + "/deep.xml"));
	wizard.reportValidationErrors();
	ASSERT_EQ(dialog.messages.size(), 1u);
	EXPECT_EQ(dialog.messages[0], u"Skin validation failed: Elements nested deeper than 256 levels\nLine 256");
	EXPECT_EQ(wizard.peekDescription(), nullptr);

	root->registry().remove("Alert::IDialog");
	Core::createAppContext();
	Alert::getDialog(true);
}

TEST(SkinWizard, DependentsAndWizardsOutliveEachOther)
{
	std::vector<std::string> log;
	UIWizard* shared = UIWizard::getInstance();
	EXPECT_EQ(UIWizard::getCurrentWizard(), shared);
	EXPECT_EQ(UIWizard::getActiveWizard(), shared);
	{
		UIWizard other;
		// Makes `other` the current wizard until the block ends. The scopes are destroyed before
		// `other`, because locals go in reverse order, so the current wizard is never a destroyed
		// one.
		UIWizard::AlternateWizard scope(&other);
		EXPECT_EQ(UIWizard::getCurrentWizard(), &other);
		// A null wizard leaves the present one current instead of clearing it.
		UIWizard::AlternateWizard none(nullptr);
		EXPECT_EQ(UIWizard::getCurrentWizard(), &other);
	}
	EXPECT_EQ(UIWizard::getCurrentWizard(), shared);
	{
		auto* owned = new UIWizard;
		UIWizard::AlternateWizardScope scope(owned, 1);
	}

	auto* early = new SkinRecordingDependent("early", log);
	// A new dependent belongs to the shared wizard without being registered by hand.
	EXPECT_EQ(early->getWizard(), shared);
	delete early;

	auto* late = new SkinRecordingDependent("late", log);
	UIWizard* copy = static_cast<UIWizard*>(shared->clone());
	// A clone copies no dependents, although `late` is registered with the original.
	EXPECT_EQ(copy->countSkinDependents(), 0);
	copy->release();
	// A wizard that goes first leaves its dependents detached.
	UIWizard* alone = new UIWizard;
	// `late` moves to the new wizard before leaving the shared one. When `alone` dies, it must
	// clear the link, or deleting `late` afterwards would reach a destroyed wizard.
	alone->registerSkinDependent(late);
	shared->unregisterSkinDependent(late);
	alone->release();
	EXPECT_EQ(late->getWizard(), nullptr);
	delete late;
}

TEST(SkinWizard, ConditionsReadLeftToRight)
{
	UIWizard wizard;
	wizard.defineSymbol("A");
	wizard.defineSymbol("T");
	// Defined a second time on purpose: a single undefineSymbol below must still remove it, so
	// definitions are not counted.
	wizard.defineSymbol("A");
	struct Case
	{
		const char* condition;
		bool expected;
	};
	// Operators have no precedence: "A OR B AND C" is (true OR false) AND false, hence false,
	// where a stronger AND would give true. NOT covers only the next name, so "NOT A OR T" is
	// false OR true. Two names without an operator leave the last one's value, a trailing operator
	// changes nothing, and names are case-sensitive.
	const Case cases[] = {
	    {"MAC", true},       {"mac", false},          {"", false},           {"NOT NOT A", true},
	    {"A B", false},      {"B A", true},           {"AND A", true},       {"A OR B AND C", false},
	    {"B AND C OR A", true}, {"A XOR T", false},   {"A XOR B", true},     {"NOT A OR T", true},
	    {"A AND", true},     {"A NOT", true},         {"  A   AND   T  ", true}, {"NOT B AND NOT C", true},
	};
	for(const Case& c : cases)
		EXPECT_EQ(wizard.evaluateCondition(c.condition, nullptr), c.expected) << c.condition;
	wizard.undefineSymbol("A");
	EXPECT_FALSE(wizard.isSymbolDefined("A"));
	EXPECT_TRUE(wizard.isSymbolDefined("T"));
	wizard.clearSymbols();
	EXPECT_FALSE(wizard.isSymbolDefined("T"));
	// MAC still counts as defined after clearing, though this test never defines it.
	EXPECT_TRUE(wizard.isSymbolDefined("MAC"));
}

// A controller with fixed flags and values, and sub-controllers by name.
class SkinFixedController : public FController
{
public:
	bool getFlag(const char8* name) override { return flags.count(name) != 0; }
	// The pointer is borrowed: the map keeps its reference, and an unknown name gives null.
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name);
		return found == values.end() ? nullptr : found->second;
	}
	// Gives back the creation references that addValue left in the map.
	~SkinFixedController() override
	{
		for(auto& entry : values)
			entry.second->release();
	}
	// The map takes over the creation reference, so a fresh value has a count of 1. Add each name
	// only once, because the slot is simply overwritten.
	void addValue(const char8* name) { values[name] = new Binding::Value; }

	std::set<std::string> flags;
	std::map<std::string, Binding::Value*> values;
};

TEST(SkinWizard, ControllersAnswerConditionsAndValuesByPath)
{
	auto* outer = new SkinFixedController;
	auto* inner = new SkinFixedController;
	auto* leaf = new SkinFixedController;
	outer->setObject(static_cast<IController*>(inner), "sub", true);
	inner->setObject(static_cast<IController*>(leaf), "leaf", true);
	// The leaf is also reachable under the empty name. That makes it visible whether a path lookup
	// skips empty pieces or looks them up.
	inner->setObject(static_cast<IController*>(leaf), "", true);
	// The parents keep the sub-controllers alive from here on, so the plain pointers stay usable
	// until `outer` is released at the end.
	inner->release();
	leaf->release();
	outer->flags = {"x"};
	leaf->flags = {"ready"};
	outer->addValue("volume");
	leaf->addValue("gain");
	inner->addValue("level");

	UIWizard wizard;
	wizard.defineSymbol("y");
	IController* controller = outer;
	EXPECT_TRUE(wizard.evaluateCondition("x", controller));
	EXPECT_FALSE(wizard.evaluateCondition("x", nullptr));
	EXPECT_TRUE(wizard.evaluateCondition("y", controller)) << "the symbols decide when the controller says no";
	EXPECT_TRUE(wizard.evaluateCondition("sub/leaf/ready", controller));
	// Conditions skip empty pieces, so the double slash reaches the same flag. A path of slashes
	// alone has no flag name left and is false.
	EXPECT_TRUE(wizard.evaluateCondition("sub//leaf/ready", controller));
	EXPECT_FALSE(wizard.evaluateCondition("nosub/ready", controller));
	EXPECT_FALSE(UIWizard::checkControllerCondition(controller, "///"));
	EXPECT_FALSE(UIWizard::checkControllerCondition(nullptr, "x"));

	// This lookup needs at least one controller piece before the value name, so a bare name gives
	// null although the controller has that value. resolveValue below does accept it.
	EXPECT_EQ(UIWizard::findValueByPath(controller, "volume"), nullptr);
	EXPECT_EQ(UIWizard::findValueByPath(controller, "sub/leaf/gain"), leaf->values["gain"]);
	EXPECT_EQ(UIWizard::findValueByPath(controller, "sub//leaf/gain"), leaf->values["gain"]);
	EXPECT_EQ(UIWizard::findValueByPath(controller, "sub/leaf/"), nullptr);
	EXPECT_EQ(UIWizard::findControllerByPath(controller, "sub/leaf"), static_cast<IController*>(leaf));
	EXPECT_EQ(UIWizard::findControllerByPath(controller, "sub/"), static_cast<IController*>(leaf))
	    << "controller paths keep their empty pieces";
	// The first empty piece leads from "sub" to the leaf, the second asks the leaf for a
	// controller named "" and finds none.
	EXPECT_EQ(UIWizard::findControllerByPath(controller, "sub//"), nullptr);
	EXPECT_EQ(UIWizard::findControllerByPath(controller, "sub/none"), nullptr);

	Binding::Value* volume = wizard.resolveValue(controller, "volume");
	EXPECT_EQ(volume, outer->values["volume"]);
	// The controller's own reference plus the one handed to the caller make 2, so each resolved
	// value has to be released by whoever asked for it.
	int32 count = volume->getRefCount();
	volume->release();
	EXPECT_EQ(count, 2);
	// "../" climbs to the outer controller on the stack, or stays without one.
	EXPECT_EQ(wizard.resolveValue(static_cast<IController*>(inner), "../volume"), nullptr);
	// The controller stack is static, so the push needs its matching pop. The null check after the
	// pop confirms that nothing remains for later tests.
	UIWizard::pushController(controller);
	Binding::Value* up = wizard.resolveValue(static_cast<IController*>(inner), "../volume");
	EXPECT_EQ(up, outer->values["volume"]);
	up->release();
	EXPECT_EQ(UIWizard::getTopController(), controller);
	UIWizard::popController();
	EXPECT_EQ(UIWizard::getTopController(), nullptr);
	Binding::Value* level = wizard.findIntValue("level", static_cast<IController*>(inner));
	EXPECT_EQ(level, inner->values["level"]);
	level->release();
	EXPECT_EQ(wizard.findIntValue("", controller), nullptr);
	outer->release();
}

TEST(SkinWizard, VariablesAreSubstitutedInnermostFirst)
{
	UIWizard wizard;
	const char* text = "show-top[i]";
	// This compares pointers, not characters: with nothing to substitute, no copy is made.
	EXPECT_EQ(wizard.substituteVariables(text, false), text) << "without variables the text itself comes back";
	auto* index = new UIWizardVariable("[i]", CmVariant(int64(3)));
	wizard.pushVariable(index);
	// The wizard holds its own reference after the push, so the creation reference can go.
	index->release();
	struct Case
	{
		const char* text;
		const char* expected;
	};
	// Each occurrence is replaced, and an unfinished "[i" is no match and stays.
	const Case cases[] = {{"show-top[i]", "show-top3"}, {"[i][i]", "33"}, {"none", "none"}, {"[i", "[i"}};
	for(const Case& c : cases)
		EXPECT_STREQ(wizard.substituteVariables(c.text, false), c.expected) << c.text;
	EXPECT_EQ(wizard.substituteVariables("", false), std::string(""));

	{
		// The newest variable is applied first: "a[i]b[i]" becomes "ax[i]ybx[i]y", and the older
		// [i], which is 3, then turns that into "ax3ybx3y".
		UIWizard::ScopedVariable inner(&wizard, "[i]", u"x[i]y");
		EXPECT_STREQ(wizard.substituteVariables("a[i]b[i]", false), "ax3ybx3y") << "the outer [i] reads the inner's value";
		// Despite its C++ name this is the newest variable, so it is applied first: "[j]" becomes
		// "[i]", then "x[i]y", then "x3y".
		UIWizard::ScopedVariable outer(&wizard, "[j]", u"[i]");
		EXPECT_STREQ(wizard.substituteVariables("[j]", false), "x3y");
		UIWizard alone;
		// Without an older variable the inserted [i] is left standing. A value is not searched
		// again for its own name, which would otherwise never end.
		UIWizard::ScopedVariable own(&alone, "[i]", u"x[i]y");
		EXPECT_STREQ(alone.substituteVariables("a[i]b[i]", false), "ax[i]ybx[i]y") << "its own name stays";
	}
	EXPECT_EQ(wizard.countVariables(), 1);
	{
		// The value contains its own name twice, so repeated replacement would grow without limit.
		// The result has to stay within 65536 characters.
		UIWizard::ScopedVariable doubling(&wizard, "[k]", u"[k][k]");
		std::string longText(40000, 'a');
		longText += "[k][k][k]";
		EXPECT_LE(std::strlen(wizard.substituteVariables(longText.c_str(), false)), 65536u);
		// The first "z" grows to 40000 characters. Replacing the second would give 80000, beyond
		// 65536, so it stays a single character and the length is 40001. The temporary string dies
		// with this statement, so the variable must keep its own copy of the text.
		UIWizard::ScopedVariable half(&wizard, "z", std::u16string(40000, u'z').c_str());
		EXPECT_EQ(std::strlen(wizard.substituteVariables("zz", false)), 40001u) << "beyond 64 KiB nothing more is put in";
	}

	// The saved set keeps the variable alive after it is popped below. The scope brings it back
	// for one block, and afterwards the wizard again has none.
	WizardVariableMomento* momento = wizard.saveVariables();
	EXPECT_EQ(momento->size(), 1);
	wizard.popVariable();
	EXPECT_STREQ(wizard.substituteVariables("[i]", false), "[i]");
	{
		WizardVariableScope scope(momento);
		EXPECT_STREQ(wizard.substituteVariables("[i]", false), "3");
	}
	EXPECT_EQ(wizard.countVariables(), 0);
	momento->release();
	// A null set is accepted and restores nothing.
	WizardVariableScope nothing(nullptr);

	FButtonNode node;
	node.setName("b[i]");
	{
		UIWizard::ScopedVariable value(&wizard, "[i]", u"7");
		// Puts the substituted name on the node for the length of the scope only, so the original
		// "b[i]" is back afterwards and can be substituted anew with another value.
		UIWizard::NodeNameSubstitution substitution(&wizard, &node);
		EXPECT_STREQ(node.getName(), "b7");
	}
	EXPECT_STREQ(node.getName(), "b[i]");
}

TEST(SkinWizard, CollectNodesSkipsFailingVariants)
{
	UIDescription* description = parseSkin("<template name='t'><view name='a'><view name='b'/></view>"
	                                       "<variant condition='NOT MAC'><view name='c'/></variant>"
	                                       "<variant condition='MAC'><view name='d'/></variant></template>");
	ASSERT_NE(description, nullptr);
	UIWizard wizard;
	std::vector<FTagNode*> nodes;
	// Nested views are collected in tree order, and the children of a variant join in only when
	// its condition holds, so "c" is left out.
	EXPECT_TRUE(wizard.collectNodes(description->getTemplate("t"), nullptr, nodes));
	std::string names;
	for(FTagNode* node : nodes)
		names += node->getName();
	EXPECT_EQ(names, "abd");
	nodes.clear();
	// This starts at view "b", which has no children, and the call reports false when there is
	// nothing to collect.
	EXPECT_FALSE(wizard.collectNodes(description->getTemplate("t")->getChild(0)->getChild(0), nullptr, nodes));
	description->release();
}

// This creator and the next return null and serve only as two distinct function pointers for the
// registry checks.
UView* makeNoSkinView(FViewNode*, IController*)
{
	return nullptr;
}
UView* makeOtherSkinView(FViewNode*, IController*)
{
	return nullptr;
}

TEST(SkinWizard, RegistriesSchemesAndColours)
{
	// The registries live as long as the process, so a repeated run finds the name taken.
	bool fresh = !UIWizard::hasControlCreator("test-combobox");
	EXPECT_EQ(UIWizard::registerControlCreator("test-combobox", makeNoSkinView), fresh);
	// False means that the name was already taken, yet the new creator still replaces the old one,
	// as the next check shows.
	EXPECT_FALSE(UIWizard::registerControlCreator("test-combobox", makeOtherSkinView));
	EXPECT_EQ(UIWizard::findControlCreator("test-combobox"), &makeOtherSkinView);
	EXPECT_TRUE(UIWizard::hasControlCreator("test-combobox"));
	// Control creators and view creators are kept apart, so a name in one is not found in the
	// other.
	EXPECT_FALSE(UIWizard::hasViewCreator("test-combobox"));

	EXPECT_EQ(UIWizard::findScheme(""), nullptr);
	EXPECT_EQ(UIWizard::findScheme("main"), UScheme::getDefault());
	EXPECT_EQ(UIWizard::findScheme("test-unknown"), nullptr);
	// The schemes are static because they stay registered after the test ends. The flag keeps a
	// repeated run in one process from registering them again.
	static UScheme first;
	static UScheme second;
	static bool registered = false;
	if(!registered)
	{
		USchemeClass::registerScheme("test-system", &first);
		USchemeClass::registerScheme("test-system", &second);
		registered = true;
	}
	// For schemes the first registration of a name wins, the reverse of the control creators
	// above.
	EXPECT_EQ(UIWizard::findScheme("test-system"), &first);

	UIWizard wizard;
	GTK::Color color(GTK::kBlueColor);
	EXPECT_TRUE(wizard.resolveColor("#102030", color));
	// A colour without an alpha part is opaque: #102030 gives 0xFF102030.
	EXPECT_EQ(color.toARGB(), 0xFF102030u);
	EXPECT_TRUE(wizard.resolveColor("labelcolor", color));
	EXPECT_EQ(color, UScheme::getDefault()->getColor(UScheme::kLabelColor).getColor());
	color = GTK::Color(GTK::kBlueColor);
	EXPECT_FALSE(wizard.resolveColor("nothing-known", color));
	EXPECT_FALSE(wizard.resolveColor(nullptr, color));
	// Both failed calls must leave the caller's colour as it was.
	EXPECT_EQ(color, GTK::Color(GTK::kBlueColor));
	// Variables are substituted before the name is read as a colour, so "$c" may stand for a
	// literal value.
	UIWizard::ScopedVariable variable(&wizard, "$c", u"#FF0000");
	EXPECT_TRUE(wizard.resolveColor("$c", color));
	EXPECT_EQ(color.toARGB(), 0xFFFF0000u);

	UIWizard* shared = UIWizard::getInstance();
	EXPECT_TRUE(shared->parseDescription("<skin><scheme><color name='test-accent' color='#00FF00'/></scheme></skin>"));
	EXPECT_EQ(UIWizard::getColor("test-accent", GTK::Color(GTK::kBlackColor)).toARGB(), 0xFF00FF00u);
	EXPECT_EQ(UIWizard::getColor("#0000FF", GTK::Color(GTK::kBlackColor)).toARGB(), 0xFF0000FFu);
	GTK::Color out;
	// This form writes the fallback into `out` on failure, whereas resolveColor leaves its
	// argument alone.
	EXPECT_FALSE(UIWizard::getColor("labelcolor", out, GTK::Color(GTK::kRedColor)));
	EXPECT_EQ(out, GTK::Color(GTK::kRedColor)) << "scheme names are not read here";
}

TEST(SkinWizard, ADestroyedSchemeLeavesTheRegistry)
{
	IPtr<UScheme> first = owned(new UScheme);
	IPtr<UScheme> second = owned(new UScheme);
	USchemeClass::registerScheme("test-lifetime", first);
	USchemeClass::registerScheme("test-lifetime", second);
	// The same scheme is registered under a second name to show that its destruction clears all of
	// its entries.
	USchemeClass::registerScheme("test-lifetime-other", first);
	EXPECT_EQ(UIWizard::findScheme("test-lifetime"), first.get());
	// Drops the last reference. The registry does not own its schemes, otherwise the object would
	// survive and still be found.
	first = nullptr;
	// The next scheme of the name takes its place; the scheme's other names go with it.
	EXPECT_EQ(UIWizard::findScheme("test-lifetime"), second.get());
	EXPECT_EQ(UIWizard::findScheme("test-lifetime-other"), nullptr);
	second = nullptr;
	EXPECT_EQ(UIWizard::findScheme("test-lifetime"), nullptr);
}

TEST(SkinWizard, SkinDefinedValues)
{
	UIDescription* description = parseSkin(
	    "<template name='t'><valuedefine name='shared[i]' type='int' min='0' max='10' setting='4' default='2'/>"
	    "<valuedefine name='shared3' type='bool' setting='1'/>"
	    "<valuedefine name='mine' type='int' scope='local' max='100' setting='5' default='9' persistence='test.mine'/>"
	    "<valuedefine name='text' type='string' title='Hello'/><valuedefine name='odd' type='colour'/>"
	    "<valuedefine name='off' type='inactive'/></template>");
	ASSERT_NE(description, nullptr);
	FTagNode* tree = description->getTemplate("t");
	GuiValues* values = GuiValues::getInstance();
	auto* first = new FController;
	auto* second = new FController;
	UIWizard* wizard = UIWizard::getActiveWizard();
	{
		// The variable goes on the active wizard, where the definitions look for it: "shared[i]"
		// is then defined as "shared3" and collides with the bool that follows.
		UIWizard::ScopedVariable index(wizard, "[i]", u"3");
		// Each definition runs once per controller. Shared values must survive the second round
		// unchanged, while local ones yield a separate value for each controller.
		for(FController* controller : {first, second})
			for(FTagNode* node : tree->getChildren())
				values->defineValue(node, controller);
	}
	Binding::Value* shared = values->lookup("shared3", nullptr);
	ASSERT_NE(shared, nullptr);
	// The setting 4 is used rather than the default 2, because this value has no persistence
	// entry.
	EXPECT_EQ(shared->getValue(), 4) << "the first definition of a name wins";
	// A shared value is found only without a controller. An unknown type such as "colour" defines
	// nothing, and "inactive" gives a value that exists but is disabled.
	EXPECT_EQ(values->lookup("shared3", first), nullptr);
	EXPECT_EQ(values->lookup("odd", nullptr), nullptr);
	EXPECT_FALSE(values->lookup("off", nullptr)->isEnabled());

	Binding::Value* mine = values->lookup("mine", first);
	ASSERT_NE(mine, nullptr);
	EXPECT_NE(mine, values->lookup("mine", second));
	EXPECT_EQ(mine->getValue(), 9) << "without a stored number the default applies";
	// The first take passes on the creation reference and leaves the count at 1. Each later take
	// adds one, so the second gives 2, and after both releases the value is destroyed.
	Binding::Value* taken = values->takeValue("mine", first);
	EXPECT_EQ(taken, mine);
	EXPECT_EQ(taken->getRefCount(), 1) << "the creation reference is handed over";
	Binding::Value* again = values->takeValue("mine", first);
	EXPECT_EQ(again->getRefCount(), 2);
	again->release();
	taken->release();
	EXPECT_EQ(values->lookup("mine", first), nullptr) << "a released local value leaves the registry";

	// The second controller has its own "mine", whose creation reference must be taken and
	// released as well.
	values->takeValue("mine", second)->release();

	FDefaults* settings = FGlobalDefaultPool::instance().getDefaults("GuiValues", true);
	ASSERT_NE(settings, nullptr);
	// Must be stored before the value is defined, since the definition reads it.
	settings->setInt("test.stored", 42);
	UIDescription* stored = parseSkin("<valuedefine name='kept' type='int' scope='local' max='100' setting='5' "
	                                  "default='9' persistence='test.stored'/>");
	ASSERT_NE(stored, nullptr);
	values->defineValue(stored->getRoot()->getChild(0), first);
	Binding::Value* kept = values->takeValue("kept", first);
	ASSERT_NE(kept, nullptr);
	EXPECT_EQ(kept->getValue(), 42) << "a stored number wins over setting and default";
	kept->setValue(43);
	// The write to the settings follows a deferred update, so pending updates are run here before
	// the stored number is checked.
	UpdateHandler::instance(true)->triggerDeferredUpdates();
	int32 written = 0;
	EXPECT_TRUE(settings->getInt("test.stored", written));
	EXPECT_EQ(written, 43) << "a local persistent value is written when it changes";
	kept->release();
	stored->release();
	first->release();
	second->release();
	description->release();
}

} // namespace
