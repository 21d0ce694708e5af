/*
 * Resources are opened by name from a bundle folder built on disk, first through the manager
 * directly and then through the component interface. The fixture installs its own manager as the
 * process-wide provider and puts the earlier one back afterwards. Both routes report the size
 * along with a stream, but they treat failures differently: the manager answers with zero and
 * null, the interface with a result code.
 */
#include "files/ResourceManager.h"

#include "base/ClassFactory.h"
#include "files/FStream.h"
#include "files/tests/FilesTestSupport.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostLibrary.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Quillmark;

namespace {

// A bundle folder with a 5-byte and an empty resource, and our manager as the registered one.
class ResourceManagerTest : public Quillmark::Testing::TemporaryRoot
{
protected:
	// The manager is a member, so the pointer from get() is valid as long as the fixture lives. It
	// has to be uninstalled before the fixture goes.
	class Provider : public Core::ITProvider<Resource::IManager>
	{
	public:
		Resource::IManager* get() override { return &manager; }
		ResourceManager manager;
	};

	void SetUp() override
	{
		TemporaryRoot::SetUp();
		std::string resources = folder + "/Test.app/Rodarids/Resources";
		ASSERT_TRUE(Host::makeFolders(resources));
		touch(resources + "/five.txt", "12345");
		touch(resources + "/empty.txt");
		// This file lies one level above Resources and really exists, so the "../outside.txt"
		// lookup can fail only because the name leaves the folder.
		touch(folder + "/Test.app/Rodarids/outside.txt", "no");
		bundle = Host::Bundle::open(folder + "/Test.app");
		ASSERT_NE(bundle, nullptr);
		saved = Core::currentProvider<Resource::IManager>;
		Core::currentProvider<Resource::IManager> = &provider;
	}
	void TearDown() override
	{
		Core::currentProvider<Resource::IManager> = saved;
		// The bundle is null if SetUp stopped early, since TearDown runs even then.
		if(bundle)
			bundle->release();
		TemporaryRoot::TearDown();
	}

	Host::Bundle* bundle = nullptr;
	Provider provider;
	Core::ITProvider<Resource::IManager>* saved = nullptr;
};

} // namespace

TEST_F(ResourceManagerTest, OpensResourcesByName)
{
	ResourceManager manager;
	Resource::OpenResult none = manager.open(std::string(), bundle);
	// An empty name gives the same answer as an unknown one: size 0 and no stream.
	EXPECT_EQ(none.value, 0);
	EXPECT_EQ(none.object, nullptr);

	Resource::OpenResult five = manager.open("five.txt", bundle);
	EXPECT_EQ(five.value, 5);
	ASSERT_NE(five.object, nullptr);
	IBStream* stream = static_cast<IBStream*>(five.object);
	// The buffer is zeroed and larger than the resource, so the five bytes read are followed by a
	// terminator for the text comparison.
	char buffer[8] = {};
	int32 got = 0;
	EXPECT_EQ(stream->read(buffer, 8, &got), ResultOk);
	EXPECT_EQ(got, 5);
	EXPECT_STREQ(buffer, "12345");
	five.object->release();

	Resource::OpenResult missing = manager.open("missing.txt", bundle);
	EXPECT_EQ(missing.value, 0);
	EXPECT_EQ(missing.object, nullptr);
	EXPECT_EQ(manager.open("../outside.txt", bundle).object, nullptr);

	Resource::OpenResult kept{7, nullptr};
	EXPECT_FALSE(openBundleResource(kept, "missing.txt", bundle));
	// The preset 7 shows that a failed lookup leaves the caller's result untouched.
	EXPECT_EQ(kept.value, 7);

	// Found but unreadable: still found, with its size and no stream.
	if(::geteuid() != 0)
	{
		std::string locked = folder + "/Test.app/Rodarids/Resources/locked.txt";
		touch(locked, "abc");
		// Mode 0 prevents opening the file but not asking for its size, hence 3 with no stream.
		// Root can read past the mode, which is why the case is limited to other users.
		ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
		Resource::OpenResult found{0, nullptr};
		EXPECT_TRUE(openBundleResource(found, "locked.txt", bundle));
		EXPECT_EQ(found.value, 3);
		EXPECT_EQ(found.object, nullptr);
	}
}

TEST_F(ResourceManagerTest, ComponentsReachTheServiceThroughTheInterface)
{
	ResourceManager registering;
	FUnknown* made = ClassFactory::instance()->createByCID(IBundledResourceManager::iid);
	ASSERT_NE(made, nullptr);
	IBundledResourceManager* resources = nullptr;
	ASSERT_EQ(made->queryInterface(IBundledResourceManager::iid, reinterpret_cast<void**>(&resources)), ResultOk);
	// The queried interface holds its own reference, so the first one can go at once.
	made->release();
	EXPECT_EQ(resources->queryInterface(IBundledResourceManager::iid, nullptr), ResultInvalidArgument);
	void* other = reinterpret_cast<void*>(1);
	EXPECT_EQ(resources->queryInterface(IBStream::iid, &other), ResultNoInterface);
	// A refused query clears the output, so the marker must be gone.
	EXPECT_EQ(other, nullptr);

	IBStream* stream = reinterpret_cast<IBStream*>(0x1);
	int32 size = -3;
	// The third argument is the length of the name, 8 for "five.txt". A length of 0 is invalid, as
	// is a missing bundle, and neither call touches the outputs.
	EXPECT_EQ(resources->getResource(bundle, u"five.txt", 0, &stream, &size), ResultInvalidArgument);
	EXPECT_EQ(resources->getResource(nullptr, u"five.txt", 8, &stream, &size), ResultInvalidArgument);
	EXPECT_EQ(stream, reinterpret_cast<IBStream*>(0x1));
	EXPECT_EQ(size, -3);

	// An empty resource counts as not available, with the same answer as a name that does not
	// exist.
	EXPECT_EQ(resources->getResource(bundle, u"empty.txt", 9, &stream, &size), ResultFalse);
	EXPECT_EQ(resources->getResource(bundle, u"nothing", 7, &stream, &size), ResultFalse);

	EXPECT_EQ(resources->getResource(bundle, u"five.txt", 8, &stream, &size), ResultOk);
	EXPECT_EQ(size, 5);
	ASSERT_NE(stream, nullptr);
	stream->release();
	resources->release();
}
