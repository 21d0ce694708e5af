/*
 * Tests how the graphics factory is held, created and used, and how a vector reports its changes.
 * The holder tests swap the global factory and watch its reference count, the library test asks
 * the entry point directly for valid and invalid combinations, and the last test counts change
 * messages.
 */
#include "base/UpdateHandler.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/Vector.h"
#include "graphics/tests/GraphicsTestSupport.h"

#include "platform/host/HostLibrary.h"

#include <gtest/gtest.h>
#include <limits>

namespace Quillmark::GTK {
namespace {

using Testing::loadedFactory;
using Testing::NoFactoryScope;

uint32 referencesOf(FUnknown* object)
{
	// The count can only be read as the result of release, so a reference is added first and the
	// object ends up with the count it had.
	object->addRef();
	return object->release();
}

TEST(GraphicsFactory, TheHolderKeepsOneReference)
{
	Graphics::IFactory* factory = loadedFactory();
	ASSERT_NE(factory, nullptr);
	NoFactoryScope scope; // the holder is empty here, the scope keeps one reference
	uint32 base = referencesOf(factory);
	setHiDPIBitmapDrawing(factory);
	// Setting the same factory again must not add a reference: the count is one above the base,
	// not two.
	setHiDPIBitmapDrawing(factory);
	EXPECT_EQ(referencesOf(factory), base + 1);
	setHiDPIBitmapDrawing(nullptr);
	EXPECT_EQ(referencesOf(factory), base);
	EXPECT_FALSE(getHiDPIBitmapDrawingObject());
	EXPECT_EQ(queryHiDPIBitmapDrawing(), nullptr);
	EXPECT_FALSE(registerFontFile(Testing::kDejaVuSansPath));
}

TEST(GraphicsFactory, TheLibraryAnswersOnlyItsBackEndAndInterfaces)
{
	void* library = Host::openLibrary(SW_FLATCANVAS_PATH);
	auto create = reinterpret_cast<Graphics::CreateGraphicsFactoryFunction>(
	    Host::findSymbol(library, Graphics::kCreateGraphicsFactoryName));
	ASSERT_NE(create, nullptr);
	// Back end name and interface must both be known; an unknown one gives null, as does a missing
	// interface id.
	EXPECT_EQ(create(&Graphics::IFactory::iid, "metal"), nullptr);
	EXPECT_EQ(create(&Graphics::IDrawDevice::iid, "default"), nullptr);
	EXPECT_EQ(create(nullptr, "default"), nullptr);
	IPtr<FUnknown> unknown = owned(create(&FUnknown::iid, "default"));
	EXPECT_TRUE(queryInterfaceOf<Graphics::IFactory>(unknown));
	Host::closeLibrary(library);

	EXPECT_TRUE(getHiDPIBitmapDrawingObject());
	EXPECT_FALSE(registerFontFile("/nonexistent/font.ttf"));
	Graphics::IHiDPIBitmapDrawing* bitmaps = queryHiDPIBitmapDrawing();
	ASSERT_NE(bitmaps, nullptr);
	// Whole pixels; sides below 1 or above 32,767 (or not numbers) are refused.
	IPtr<Graphics::IPlatformBitmap> bitmap = owned(bitmaps->createBitmap(4.5, 3.0));
	ASSERT_TRUE(bitmap);
	double width, height;
	bitmap->getPixelSize(width, height);
	EXPECT_EQ(width, 4);
	EXPECT_EQ(height, 3);
	for(double side : {0.5, 32768.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 1e300})
		EXPECT_EQ(owned(bitmaps->createBitmap(side, 10)).get(), nullptr) << side;
	EXPECT_TRUE(owned(bitmaps->createBitmap(32767, 1)));
}

TEST(GraphicsVector, SettersAnnounceChangesAndTheInterfaceIsTheObject)
{
	class Counter : public FObject
	{
	public:
		// The comparison adds 1 for a change message and 0 for any other.
		void update(FUnknown*, int32 message) override { messages += message == kChanged; }
		int32 messages = 0;
	} counter;
	ASSERT_NE(UpdateHandler::instance(), nullptr);
	IPtr<Graphics::Vector> vector = owned(new Graphics::Vector(3, 4));
	vector->addDependent(&counter);
	// x already is 3, but setting it still sends a message, so the two setters make two.
	vector->setX(3);
	vector->setCount(2);
	EXPECT_EQ(counter.messages, 2);
	void* asked = nullptr;
	ASSERT_EQ(vector->queryInterface(Graphics::IVector::iid, &asked), ResultOk);
	auto* interface = static_cast<Graphics::IVector*>(asked);
	EXPECT_EQ(interface, static_cast<Graphics::IVector*>(vector.get()));
	EXPECT_EQ(interface->getY(), 4);
	EXPECT_EQ(vector->getRefCount(), 2);
	// Gives back the reference added by queryInterface, the second one in the count above.
	interface->release();
	vector->removeDependent(&counter);
	EXPECT_TRUE(vector->isTypeOf("FObject"));
}

} // namespace
} // namespace Quillmark::GTK
