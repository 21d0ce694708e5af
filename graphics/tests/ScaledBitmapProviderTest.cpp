// The scaled-bitmap provider over picture files: scale variants found by name, sizes from the
// headers, bitmaps decoded on demand, through the native file system and a resource archive.

#include "archive/FResourceArchive.h"
#include "files/FNFileSystem.h"
#include "graphics/FileSystemAdapter.h"
#include "graphics/ScaledBitmapProvider.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/PictureTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

// Forwards to the native file system and counts folder listings.
class CountingPictureFiles : public Core::ReferenceImpl<IFileSystemScaledBitmapProvider::IFileSystem>
{
public:
	CountingPictureFiles() : inner(Core::ReferencePtr<FileSystemAdapter>::adopt(FileSystemAdapter::create(FNFileSystem::instance()))) {}

	IBStream* openStream(const char8* path) override { return inner->openStream(path); }
	void closeStream(IBStream* stream) override { inner->closeStream(stream); }
	bool exists(const char8* path) override { return inner->exists(path); }
	void forEachFile(const char8* folder, const std::function<void(const char8*)>& function) override
	{
		listings++;
		inner->forEachFile(folder, function);
	}

	int32 listings = 0;

private:
	Core::ReferencePtr<FileSystemAdapter> inner;
};

class ScaledBitmapProviderTest : public ::testing::Test
{
protected:
	// Writes the files (a 4 × 2 picture at scale 1, scaled pictures for the variants) and
	// registers "<folder>/knob.png".
	void make(std::initializer_list<const char*> names)
	{
		for(const char* name : names)
			PictureTesting::writeFile(folder.path() + "/" + name, PictureTesting::makePng(4, 2, 0xFF808080u));
		files = Core::ReferencePtr<CountingPictureFiles>::adopt(new CountingPictureFiles);
		provider = Core::ReferencePtr<ScaledBitmapProvider>::adopt(ScaledBitmapProvider::create(files));
		knob = IFileSystemScaledBitmapProvider::keyOf(provider->addBitmap((folder.path() + "/knob.png").c_str()));
	}
	double best(double scale) { return provider->resolveScale(knob, scale); }
	bool creates(double scale) { return IPtr<Graphics::IPlatformBitmap>(owned(provider->createBitmap(knob, scale))) != nullptr; }

	PictureTesting::TemporaryFolder folder;
	Core::ReferencePtr<CountingPictureFiles> files;
	Core::ReferencePtr<ScaledBitmapProvider> provider;
	void* knob = nullptr;
};

} // namespace

TEST_F(ScaledBitmapProviderTest, BestScaleIsTheSmallestVariantNotBelowTheRequest)
{
	make({"knob.png", "knob_1.50x.png", "knob_2.00x.png"});
	EXPECT_EQ(best(1.75), 2.0);
	EXPECT_EQ(best(2.5), 2.0) << "none above: the largest";
	EXPECT_EQ(best(1.5), 1.5);
	EXPECT_EQ(best(1.2), 1.5);
	EXPECT_EQ(files->listings, 4);
	// At 1.0 and below, with the base file there, the folder is not even listed.
	EXPECT_EQ(best(1.0), 1.0);
	EXPECT_EQ(best(0.5), 1.0);
	EXPECT_EQ(files->listings, 4);
	EXPECT_TRUE(creates(1.5));
	EXPECT_TRUE(creates(2.0));
	EXPECT_FALSE(creates(1.75)) << "only a variant of exactly that name";
}

TEST_F(ScaledBitmapProviderTest, ResultsAreWholeQuarters)
{
	make({"knob.png", "knob_1.33x.png"});
	EXPECT_EQ(best(1.33), 1.25);
	EXPECT_FALSE(creates(1.25)) << "_1.25x does not exist";
	EXPECT_TRUE(creates(1.33));
}

TEST_F(ScaledBitmapProviderTest, VariantNamesFollowTheirPattern)
{
	make({"knob.png", "KNOB_2.00X.PNG", "knob_12.00x.png", "knob_1.5x.png", "knob_3.0x.png", "knobs_4.00x.png",
	      "knob_5.00x.jpg"});
	// Upper case counts; a two-digit integer part, a one-digit fraction other than 0, another
	// base or another extension do not.
	EXPECT_EQ(best(2.0), 2.0);
	EXPECT_EQ(best(2.1), 3.0) << "_3.0x counts as 300";
	EXPECT_EQ(best(8.0), 3.0);
	EXPECT_EQ(best(1.6), 2.0);
	// A whole scale also finds its name with one decimal.
	EXPECT_TRUE(creates(3.0));
}

TEST_F(ScaledBitmapProviderTest, RequestsAreCutToHundredths)
{
	make({"knob.png", "knob_2.00x.png"});
	EXPECT_EQ(best(1.999), 2.0);
	EXPECT_FALSE(creates(1.999)) << "1.999 looks for _1.99x, not _2.00x";
	EXPECT_TRUE(creates(2.0));
}

TEST_F(ScaledBitmapProviderTest, WithoutVariantsOrBaseFile)
{
	make({"knob_2.00x.png"});
	EXPECT_EQ(best(1.0), 2.0) << "a missing base file still looks for variants";
	EXPECT_FALSE(creates(1.0));
	EXPECT_EQ(provider->getSize(knob), (Geometry::IntSize{0, 0}));

	void* other = IFileSystemScaledBitmapProvider::keyOf(provider->addBitmap((folder.path() + "/none.png").c_str()));
	EXPECT_EQ(provider->resolveScale(other, 2.0), 1.0) << "nothing found: 1.0";
	for(int32 index : {-1, 2, 99})
	{
		void* key = IFileSystemScaledBitmapProvider::keyOf(index);
		EXPECT_EQ(provider->resolveScale(key, 1.0), 0.0);
		EXPECT_EQ(provider->createBitmap(key, 1.0), nullptr);
		EXPECT_EQ(provider->getSize(key), (Geometry::IntSize{0, 0}));
	}
}

TEST_F(ScaledBitmapProviderTest, SizesComeFromTheHeaderAndEntriesAreReadAgain)
{
	make({});
	std::string path = folder.path() + "/knob.png";
	// A header that claims a size with no picture behind it: the size is read, nothing decoded.
	PictureTesting::writeFile(path, PictureTesting::makePngHeaderOnly(30, 20));
	EXPECT_EQ(provider->getSize(knob), (Geometry::IntSize{30, 20}));
	EXPECT_FALSE(creates(1.0));

	// The same path is the same entry; its information is read again (the file changed).
	PictureTesting::writeFile(path, PictureTesting::makePng(5, 6, 0xFF000000u));
	EXPECT_EQ(provider->findOrAddBitmap(path.c_str()), 0);
	EXPECT_EQ(provider->getSize(knob), (Geometry::IntSize{5, 6}));
	EXPECT_EQ(provider->findOrAddBitmap((path + "x").c_str()), 1);
	EXPECT_EQ(provider->countEntries(), 2);

	// Sizes beyond a bitmap's bound are not taken.
	PictureTesting::writeFile(path, PictureTesting::makePngHeaderOnly(40000, 10));
	provider->findOrAddBitmap(path.c_str());
	EXPECT_EQ(provider->getSize(knob), (Geometry::IntSize{0, 0}));
	// Data that is no picture at all.
	PictureTesting::writeFile(path, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
	EXPECT_EQ(provider->getSize(knob), (Geometry::IntSize{0, 0}));
	EXPECT_FALSE(creates(1.0));
}

TEST_F(ScaledBitmapProviderTest, PicturesLoadFromAResourceArchiveEntry)
{
	make({});
	PictureTesting::writeFile(folder.path() + "/src/images/knob.png",
	                          PictureTesting::makePng(3, 3, [](int32 x, int32 y) { return x == y ? 0xFFFF0000u : 0xFF0000FFu; }));
	PictureTesting::writeFile(folder.path() + "/src/images/knob_2.00x.png", PictureTesting::makePng(6, 6, 0xFF00FF00u));
	auto* writer = new FResourceArchive(folder.path() + "/skin.vqa");
	ASSERT_TRUE(writer->createFromFolder(folder.path() + "/src", FResourceArchive::kDescend, nullptr, nullptr));
	writer->release();
	auto* archive = new FResourceArchive(folder.path() + "/skin.vqa");
	ASSERT_TRUE(archive->open());
	auto adapter = Core::ReferencePtr<FileSystemAdapter>::adopt(FileSystemAdapter::create(archive));
	archive->release();
	auto inArchive = Core::ReferencePtr<ScaledBitmapProvider>::adopt(ScaledBitmapProvider::create(adapter));
	void* key = IFileSystemScaledBitmapProvider::keyOf(inArchive->addBitmap("/images/knob.png"));
	EXPECT_EQ(inArchive->getSize(key), (Geometry::IntSize{3, 3}));
	EXPECT_EQ(inArchive->resolveScale(key, 2.0), 2.0);
	IPtr<Graphics::IPlatformBitmap> base = owned(inArchive->createBitmap(key, 1.0));
	ASSERT_TRUE(base);
	EXPECT_EQ(GTK::Testing::pixelAt(base, 1, 1), 0xFFFF0000u);
	EXPECT_EQ(GTK::Testing::pixelAt(base, 2, 1), 0xFF0000FFu);
	IPtr<Graphics::IPlatformBitmap> sharp = owned(inArchive->createBitmap(key, 2.0));
	ASSERT_TRUE(sharp);
	EXPECT_EQ(GTK::Testing::pixelAt(sharp, 5, 5), 0xFF00FF00u);
}

} // namespace Quillmark
