// Loading painters and effects from a skin folder and from its resource archive through the
// image generator stand-in: the item rules, the parallel load through a dispatcher, and paths.

#include "archive/FResourceArchive.h"
#include "core/Dispatcher.h"
#include "files/FNPath.h"
#include "files/FVFileSystem.h"
#include "files/tests/FilesTestSupport.h"
#include "graphics/painters/PainterDirectory.h"
#include "graphics/painters/SVGPainter.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/PainterTestSupport.h"
#include "gui/painters/PainterImage.h"
#include "gui/painters/PainterLoader.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

namespace Quillmark::Painters {

namespace PainterLoaderTestDetail {

// Runs every index on a thread of its own and notes the threads.
class ThreadDispatcher : public Dispatcher
{
public:
	// The function and the lock are captured by reference, so this must not return before every
	// thread is joined. Only the calling thread touches counts; workers is shared and therefore
	// filled under the lock.
	void apply(QoS, size_t count, const std::function<void(size_t)>& function) override
	{
		// One entry per call, so a test can read both how many batches ran and how long each was.
		counts.push_back(count);
		std::vector<std::thread> threads;
		for(size_t index = 0; index < count; index++)
			threads.emplace_back([this, &function, index] {
				function(index);
				std::lock_guard guard(lock);
				workers.insert(std::this_thread::get_id());
			});
		for(std::thread& thread : threads)
			thread.join();
	}

	std::vector<size_t> counts;
	std::set<std::thread::id> workers;
	std::mutex lock;
};

// This "glow" turns each colour channel c into 1 - c and keeps alpha, so red (1, 0, 0) would
// become cyan (0, 1, 1). A result that is still red therefore proves that the other file's "glow"
// was applied.
const char* const kEffectsOne = R"(<svg xmlns="http://www.w3.org/2000/svg">
  <filter id="glow"><feColorMatrix type="matrix" values="-1 0 0 0 1 0 -1 0 0 1 0 0 -1 0 1 0 0 0 1 0"/></filter>
  <filter id="only1"/></svg>)";
// Its "glow" keeps red and drops the other channels' inversion: red stays red.
const char* const kEffectsTwo = R"(<svg xmlns="http://www.w3.org/2000/svg">
  <filter id="glow"><feColorMatrix type="matrix" values="1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 0.5 0"/></filter></svg>)";

// Builds a skin in a temporary folder with items that must load beside items that must be passed
// over. The same skin is read as a folder and as an archive, and both ways have to give the same
// registry.
class PainterLoaderTest : public ::Quillmark::Testing::TemporaryRoot
{
protected:
	void SetUp() override
	{
		::Quillmark::Testing::TemporaryRoot::SetUp();
		skin = folder + "/skin";
		write("knob.svg", Testing::rectangleDocument(20, 10, "#ff0000"));
		write("other.svg", Testing::rectangleDocument(30, 30, "#00ff00"));
		write("effects1.svg", kEffectsOne);
		write("effects2.svg", kEffectsTwo);
		// Written beside the skin folder, not in it. The file exists, so the "escape" item has to
		// be turned down for its path and not for a missing file.
		std::ofstream(folder + "/outside.svg") << Testing::rectangleDocument(5, 5, "#0000ff");
		// Of the painter items only the first "knob" may survive. The others are nested in another
		// item, repeat a name, have an empty name, leave the folder or name no existing file.
		// "Effect" with a capital letter checks that the type is matched by case.
		write("skin.xml", R"(<skin><resources><propertycollection name="picturemillmap">
		  <item painter="knob" file="knob.svg"><property name="color" value="box" extra="fill"/>
		    <property name="glow" value="halo"/><item painter="nested" file="knob.svg"/></item>
		  <item painter="knob" file="other.svg"/>
		  <item painter="" file="knob.svg"/>
		  <item painter="escape" file="../outside.svg"/>
		  <item painter="missing" file="missing.svg"/>
		  <item type="Effect" file="effects1.svg"/>
		  <item type="effect" file="effects1.svg"/>
		  <item type="effect" file="effects2.svg"/>
		</propertycollection></resources></skin>)");
	}
	void TearDown() override
	{
		// The dispatcher is shared by the whole process; without this the next test would still
		// load through this test's threads.
		Dispatcher::setInstance(nullptr);
		::Quillmark::Testing::TemporaryRoot::TearDown();
	}
	void write(const std::string& relative, const std::string& text)
	{
		// Makes the folders on the way, so that "sub/knob.svg" can be written before anything else
		// is in "sub".
		std::filesystem::create_directories(std::filesystem::path(skin + "/" + relative).parent_path());
		std::ofstream(skin + "/" + relative, std::ios::binary) << text;
	}
	std::string pack()
	{
		// The archive lies next to the skin folder, so it is not packed into itself.
		std::string archivePath = folder + "/skin.vqa";
		auto* writer = new FResourceArchive(archivePath);
		EXPECT_TRUE(writer->createFromFolder(skin, FResourceArchive::kDescend, nullptr, nullptr));
		writer->release();
		return archivePath;
	}
	// A failing ASSERT in here ends only this helper; the calling test goes on with its own
	// checks.
	void expectTheSkinsPainters()
	{
		const PainterRegistry& registry = PicMill::instance().getRegistry();
		std::string names;
		for(const auto& [name, definition] : registry.getPainters())
			names += name + " ";
		EXPECT_EQ(names, "knob ");
		const PainterDefinition& knob = registry.getPainters().at("knob");
		// 20 × 10 is the size of knob.svg, while other.svg is 30 × 30: for painters the first item
		// of a name stays.
		EXPECT_EQ(knob.defaultSize, (Geometry::IntSize{20, 10}));
		ASSERT_EQ(knob.bindings.size(), 2u);
		EXPECT_EQ(knob.bindings.at("color").value, "box");
		EXPECT_EQ(knob.bindings.at("color").extra, "fill");
		EXPECT_EQ(knob.bindings.at("glow").extra, "");

		// Three "glow" and "only1" filters lie in the two effect files, but "glow" is defined
		// twice and counts once, which leaves two names. Unlike painters, a later effect replaces
		// the earlier one.
		ASSERT_EQ(registry.getEffects().size(), 2u);
		// The last effect file's "glow" won.
		Core::RefPtr<SVGEffect> glow = Core::RefPtr<SVGEffect>::adopt(findEffect("glow"));
		ASSERT_TRUE(glow.get());
		IPtr<Graphics::IPlatformBitmap> bitmap = owned(Core::RefPtr<Painter>::adopt(findPainter("knob"))->render({4, 4}));
		glow->apply(bitmap);
		// Alpha is 1 · 0.5, or 0x80, and red is multiplied by it, which gives 0x80 as well. The
		// first file's "glow" would have left an opaque cyan here.
		EXPECT_EQ(GTK::Testing::pixelAt(bitmap, 2, 2), 0x80800000u); // half-transparent red, premultiplied
	}

	std::string skin;
	Testing::GeneratorScope scope;
};

TEST_F(PainterLoaderTest, AFolderLoadsItsItemsInParallelThroughTheDispatcher)
{
	auto dispatcher = std::make_shared<ThreadDispatcher>();
	Dispatcher::setInstance(dispatcher);
	UIWizard wizard;
	ASSERT_TRUE(wizard.loadSkin(skin + "/skin.xml"));
	expectTheSkinsPainters();
	// Two batches, one of four and one of two. Only "knob" is registered in the end, so the first
	// batch also carries items that come to nothing.
	EXPECT_EQ(dispatcher->counts, (std::vector<size_t>{4, 2}));
	// Only a lower bound: threads of one batch have different ids, but an id may be used again
	// once its thread has been joined.
	EXPECT_GE(dispatcher->workers.size(), 2u);
	EXPECT_EQ(dispatcher->workers.count(std::this_thread::get_id()), 0u);
}

TEST_F(PainterLoaderTest, AnArchiveWithoutOwnStreamsLoadsOneAfterAnother)
{
	auto dispatcher = std::make_shared<ThreadDispatcher>();
	Dispatcher::setInstance(dispatcher);
	std::string archive = pack();
	UIWizard wizard;
	ASSERT_TRUE(wizard.loadSkin(archive));
	expectTheSkinsPainters();
	// The dispatcher is installed and could have been used; no call to it shows that the loader
	// itself chose to read the archive's items in turn.
	EXPECT_TRUE(dispatcher->counts.empty());
}

TEST_F(PainterLoaderTest, OneItemLoadsInThePlainLoopAndFolderTextsGetOneSlash)
{
	auto dispatcher = std::make_shared<ThreadDispatcher>();
	Dispatcher::setInstance(dispatcher);
	// The same file name as in the skin's root, but 8 × 4 instead of 20 × 10, so the size below
	// tells which folder the file was read from.
	write("sub/knob.svg", Testing::rectangleDocument(8, 4, "#ff0000"));
	write("sub/one.xml", R"(<skin><resources><propertycollection name="picturemillmap">
	  <item painter="single" file="knob.svg"/></propertycollection></resources></skin>)");

	FNPath root(skin, FPath::kFolder);
	IPtr<FVFileSystem> fileSystem = owned(new FVFileSystem(&root, true));
	UIWizard wizard;
	for(const char16* folderText : {u"/sub", u"/sub/"})
	{
		PicMill::instance().getRegistry().clear();
		IPtr<UIDescription> description = owned(wizard.loadDescription(fileSystem, FPath(u"one.xml", u"/sub/", FPath::kFile), 0));
		ASSERT_TRUE(description);
		// Loaded once already while the description was completed; load again with this folder text.
		PicMill::instance().getRegistry().clear();
		// Only the folder text changes, with and without its closing slash. Both spellings have to
		// find /sub/knob.svg.
		description->setFileSystem(fileSystem, FPath(u"one.xml", folderText, FPath::kFile));
		FTagNode* collection =
		    description->getSection(kSkinResources, false)->findChild("picturemillmap", kSkinPropertyCollection);
		loadFromDescription(description, collection);
		ASSERT_EQ(PicMill::instance().getRegistry().getPainters().count("single"), 1u);
		EXPECT_EQ(PicMill::instance().getRegistry().getPainters().at("single").defaultSize, (Geometry::IntSize{8, 4}));
	}
	// Covers the loads through the wizard as well as the direct ones: a single item never reaches
	// apply.
	EXPECT_TRUE(dispatcher->counts.empty());

	// Without a generator nothing is read.
	PicMill::instance().setGenerator(nullptr);
	IPtr<UIDescription> description = owned(wizard.loadDescription(fileSystem, FPath(u"one.xml", u"/sub/", FPath::kFile), 0));
	EXPECT_TRUE(PicMill::instance().getRegistry().getPainters().empty());
}

TEST_F(PainterLoaderTest, AReloadEmptiesThePaintersAndTheirCaches)
{
	// Painters are dependents of the shared wizard.
	UIWizard& wizard = *UIWizard::getInstance();
	ASSERT_TRUE(wizard.loadSkin(skin + "/skin.xml"));
	Core::RefPtr<Painter> held = Core::RefPtr<Painter>::adopt(findPainter("knob"));
	ASSERT_TRUE(held.get());
	// Getting an image, unlike just finding the painter, puts it into the painter's cache; the
	// count of 1 is what the reload has to bring to 0.
	IPtr<Graphics::IPlatformBitmap> image = owned(held->getImage({4, 4}));
	EXPECT_EQ(held->getImageCache().count(), 1u);
	write("knob.svg", Testing::rectangleDocument(40, 40, "#ff0000"));
	ASSERT_TRUE(wizard.reloadDescription());
	// The held painter lives on without its images; a new look-up reads the new file.
	EXPECT_EQ(held->getImageCache().count(), 0u);
	// The painter is kept alive by the reference held here, but it is no longer known under
	// "knob", so it has no name to give.
	EXPECT_EQ(getPainterName(held.get()), "");
	Core::RefPtr<Painter> fresh = Core::RefPtr<Painter>::adopt(findPainter("knob"));
	ASSERT_TRUE(fresh.get());
	EXPECT_EQ(fresh->getDefaultSize(), (Geometry::IntSize{40, 40}));
	// The shared wizard outlives this test; its description is dropped so that the next user does
	// not start with this skin.
	wizard.setDescription(nullptr);
}

TEST(PainterImageFlags, StyleKeywords)
{
	// The keywords stand for the bits 1 and 2, and "expand-only" for both. Matching minds the
	// case, and an unknown word or null gives 0 rather than an error.
	EXPECT_EQ(SVG::parsePainterImageFlags("horizontal-expand-only"), 1u);
	EXPECT_EQ(SVG::parsePainterImageFlags("vertical-expand-only"), 2u);
	EXPECT_EQ(SVG::parsePainterImageFlags("expand-only"), 3u);
	EXPECT_EQ(SVG::parsePainterImageFlags("Expand-Only"), 0u);
	EXPECT_EQ(SVG::parsePainterImageFlags(nullptr), 0u);
	// The formatted text is a temporary, which lives until the end of the whole expression, so its
	// c_str is still valid while it is parsed.
	EXPECT_EQ(SVG::parsePainterImageFlags(SVG::formatPainterImageFlags(2).c_str()), 2u);
	EXPECT_EQ(SVG::parsePainterImageFlags(SVG::formatPainterImageFlags(3).c_str()), 3u);
}

} // namespace PainterLoaderTestDetail

} // namespace Quillmark::Painters
