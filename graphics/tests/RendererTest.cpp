/*
 * Checks the renderer's resource ids, its tinted masks and the installing of its environment. The
 * mask tests share one pattern: a bitmap is added to a resource factory, masks refer to it by id,
 * and drawing them on an offscreen produces a tinted variant that lives in the same factory.
 * Variants are therefore checked in two ways, by the ids and entry counts of the factory and by
 * the pixels drawn.
 */
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PixelIterator.h"
#include "graphics/gtk/Renderer.h"
#include "graphics/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmark::GTK::Renderer {
namespace {

// A white mask of 4 × 4 points at scales 1 and 2.
Bitmap maskBitmap()
{
	Bitmap bitmap(Testing::platformBitmap(4, 4), 1.0);
	bitmap.addRepresentation(Testing::platformBitmap(8, 8), 2.0);
	// Both representations are filled, so a mask looks the same whichever scale is picked for
	// drawing.
	for(int32 i = 0; i < 2; i++)
		for(PixelIterator it(bitmap.getRepresentation(i).bitmap, Graphics::kLockWrite); it.isValid(); it.next())
			it.red() = it.green() = it.blue() = it.alpha() = 255;
	return bitmap;
}

// Draws the mask on a new offscreen of the scale and answers the offscreen's bitmap.
OwnedBitmap drawn(IBitmapMask& mask, double scale)
{
	// The scale multiplies the pixels, not the points: 4 × 4 points at scale 2 are 8 × 8 pixels.
	// The offscreen ends with this function, while the target lives on in the caller's hands.
	OwnedBitmap target(new Bitmap(4, 4, 0, scale));
	auto offscreen = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(target.get()));
	mask.draw(offscreen->DEPRECATED_toDrawDevice(IDevice::kFrame));
	return target;
}

TEST(RendererResources, BitmapsAndSubBitmaps)
{
	GenericResourceFactory resources;
	Bitmap bitmap = maskBitmap();
	int64 parent = resources.addBitmap(&bitmap);
	EXPECT_EQ(parent, 1);
	EXPECT_EQ(resources.addBitmap(nullptr), 0);
	int64 sub = resources.addSubBitmap(parent, 1, 1, 2, 2);
	EXPECT_EQ(sub, 2);
	EXPECT_EQ(resources.addSubBitmap(sub, 0, 0, 1, 1), 0);    // a sub-bitmap is no parent
	EXPECT_EQ(resources.addSubBitmap(parent, 0, 0, 0, 1), 0); // no width
	EXPECT_EQ(resources.addSubBitmap(99, 0, 0, 1, 1), 0);
	EXPECT_FALSE(resources.removeBitmap(parent)); // it still has a sub-bitmap

	Geometry::IntSize size;
	EXPECT_TRUE(resources.getSize(sub, size));
	EXPECT_EQ(size, (Geometry::IntSize{2, 2}));
	EXPECT_FALSE(resources.getSize(42, size));
	// A scale of -1 looks up without creating: nothing has been cut yet, so the answer is null.
	// The next call, with a real scale, makes the cut.
	EXPECT_EQ(resources.getBitmap(sub, -1), nullptr);
	Bitmap* cut = resources.getBitmap(sub, 2.0);
	ASSERT_NE(cut, nullptr);
	EXPECT_EQ(cut->getRepresentation(0).scale, 2.0);
	// Asking for a second scale adds a representation to the same Bitmap, so the pointer taken
	// above stays good and now counts two.
	resources.getBitmap(sub, 1.0);
	EXPECT_EQ(cut->getRepresentationCount(), 2);

	// The order matters: the parent can go once its sub-bitmap is gone. In between, the parent's
	// id is refused by removeSubBitmap, because it names no sub-bitmap.
	EXPECT_TRUE(resources.removeSubBitmap(sub));
	EXPECT_FALSE(resources.removeSubBitmap(parent));
	EXPECT_TRUE(resources.removeBitmap(parent));
	EXPECT_EQ(resources.countEntries(), 0u);
}

TEST(RendererMasks, TintAndShareVariants)
{
	// Alpha 255 tinted with (alpha 128, red 255): k = 128/255, premultiplied red 128.
	IPtr<Graphics::IPlatformBitmap> pixel = Testing::platformBitmap(1, 1);
	{
		PixelIterator it(pixel, Graphics::kLockWrite);
		it.alpha() = 255;
	}
	GenericBitmapMask::tint(pixel, 0x80FF0000);
	EXPECT_EQ(Testing::pixelAt(pixel, 0, 0), 0x80800000u);

	GenericResourceFactory resources;
	GenericFactory factory(&resources);
	Bitmap bitmap = maskBitmap();
	int64 id = resources.addBitmap(&bitmap);
	Core::ReferencePtr<IBitmapMask> first = factory.createBitmapMask(), second = factory.createBitmapMask();
	for(IBitmapMask* mask : {first.get(), second.get()})
	{
		mask->setMask(id);
		mask->setColor(0xFF00FF00);
	}
	OwnedBitmap picture = drawn(*first, 2.0);
	drawn(*second, 2.0);
	auto* a = static_cast<GenericBitmapMask*>(first.get());
	auto* b = static_cast<GenericBitmapMask*>(second.get());
	EXPECT_EQ(a->getCurrentVariant(), b->getCurrentVariant());
	// One entry is the added bitmap, the other the variant that both masks use. A variant for each
	// mask would make three.
	EXPECT_EQ(resources.countEntries(), 2u);
	EXPECT_EQ(Testing::pixelAt(picture->getDefaultRepresentation().bitmap, 7, 7), 0xFF00FF00u);

	// The id is read before the colour changes, because afterwards this mask no longer holds the
	// variant.
	int64 shared = a->getCurrentVariant();
	first->setColor(0xFFFF0000); // gives the variant back; the second mask still holds it
	EXPECT_NE(resources.getBitmap(shared, -1), nullptr);
	// With the last holder gone, the variant leaves the factory and its id finds nothing.
	second->setColor(0xFFFF0000);
	EXPECT_EQ(resources.getBitmap(shared, -1), nullptr);

	// Nothing is drawn without a mask or a colour.
	Core::ReferencePtr<IBitmapMask> idle = factory.createBitmapMask();
	OwnedBitmap blank = drawn(*idle, 1.0);
	EXPECT_EQ(Testing::pixelAt(blank->getDefaultRepresentation().bitmap, 1, 1), 0u);
}

TEST(RendererMasks, VariantsOfDifferentMasksAndColoursNeverMix)
{
	// Mask 3 in colour 91 and mask 39 in colour 1 would share the name "3911" at scale 1.
	GenericResourceFactory resources;
	GenericFactory factory(&resources);
	Bitmap bitmap = maskBitmap();
	// Ids count up from 1, so 39 additions are there to make both id 3 and id 39 usable.
	for(int i = 0; i < 39; i++)
		resources.addBitmap(&bitmap);
	Core::ReferencePtr<IBitmapMask> first = factory.createBitmapMask(), second = factory.createBitmapMask();
	first->setMask(3);
	first->setColor(91);
	second->setMask(39);
	second->setColor(1);
	drawn(*first, 1.0);
	drawn(*second, 1.0);
	// The ids are compared, not the pixels: 91 and 1 both have a packed alpha of 0, so the
	// pictures could not tell the variants apart.
	EXPECT_NE(static_cast<GenericBitmapMask*>(first.get())->getCurrentVariant(),
	          static_cast<GenericBitmapMask*>(second.get())->getCurrentVariant());
}

TEST(RendererEnvironment, TheDefaultProviderMakesTheGenericEnvironment)
{
	installDefaultEnvironment();
	ASSERT_NE(getEnvironmentProvider(), nullptr);
	Core::ReferencePtr<IContext> context = createRendererContext();
	ASSERT_TRUE(context);
	Bitmap bitmap = maskBitmap();
	int64 id = context->addBitmap(&bitmap);
	Geometry::IntSize size;
	EXPECT_TRUE(context->getSize(id, size));
	EXPECT_TRUE(context->createBitmapMask());
	EXPECT_TRUE(context->removeBitmap(id));
	// Takes the provider out again, so that later tests do not start with this one installed.
	clearEnvironment();
	EXPECT_EQ(getEnvironmentProvider(), nullptr);
	EXPECT_FALSE(NoEnvironment().createContext());
}

} // namespace
} // namespace Quillmark::GTK::Renderer
