/*
 * Loads the graphics library once for the whole test program and offers helpers for bitmaps and
 * pixels. A global environment installs the factory and the test font before the first test and
 * clears the holder after the last.
 */
#include "graphics/tests/GraphicsTestSupport.h"

#include "platform/flatcanvas/FlatCanvasLoader.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace Quillmark::GTK::Testing {

namespace SupportDetail {

IPtr<Graphics::IFactory>& loaded()
{
	// Created on first use, so the order in which globals are initialised does not matter.
	static IPtr<Graphics::IFactory> factory;
	return factory;
}

class GraphicsEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		// Fontconfig may write its caches: they go to a folder of this run, not to $HOME.
		char pattern[] = "/tmp/sw-graphics-tests-XXXXXX";
		if(const char* folder = mkdtemp(pattern))
		{
			cacheFolder = folder;
			setenv("XDG_CACHE_HOME", folder, 1);
		}
		loaded() = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
		ASSERT_TRUE(loaded()) << SW_FLATCANVAS_PATH;
		setHiDPIBitmapDrawing(loaded());
		ASSERT_TRUE(registerFontFile(kDejaVuSansPath));
	}

	void TearDown() override
	{
		setHiDPIBitmapDrawing(nullptr);
		if(!cacheFolder.empty())
			std::system(("rm -rf '" + cacheFolder + "'").c_str());
	}

private:
	std::string cacheFolder;
};

// Registers during static initialisation, before the tests run; GoogleTest then owns and deletes
// the object.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GraphicsEnvironment);

} // namespace SupportDetail

Graphics::IFactory* loadedFactory()
{
	return SupportDetail::loaded();
}

IPtr<Graphics::IPlatformBitmap> platformBitmap(int32 width, int32 height)
{
	return owned(queryHiDPIBitmapDrawing()->createBitmap(width, height));
}

uint32 pixelAt(Graphics::IPlatformBitmap* bitmap, int32 x, int32 y)
{
	if(!bitmap)
		return 0;
	double width, height;
	bitmap->getPixelSize(width, height);
	// Points outside the bitmap read as 0, just like transparent black.
	if(x < 0 || y < 0 || x >= int32(width) || y >= int32(height))
		return 0;
	IPtr<Graphics::IPixelAccess> access = owned(bitmap->lock(Graphics::kLockRead));
	const uint8* p = access->getRow(y) + x * 4;
	// Format 3: B, G, R, A.
	return uint32(p[3]) << 24 | uint32(p[2]) << 16 | uint32(p[1]) << 8 | p[0];
}

} // namespace Quillmark::GTK::Testing
