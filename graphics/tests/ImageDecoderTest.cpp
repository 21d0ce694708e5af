// Pictures decoded by the graphics library from streams: exact pixels, sizes from the header,
// and refusals of data that is broken or too large, before anything is allocated.

#include "files/FMemoryStream.h"
#include "graphics/gtk/ImageDecoder.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/PictureTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

IPtr<FMemoryStream> streamOf(const std::vector<uint8>& bytes)
{
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	stream->writeRaw(bytes.data(), int64(bytes.size()));
	stream->rewind();
	return stream;
}

IPtr<Graphics::IPlatformBitmap> decodeBytes(const std::vector<uint8>& bytes)
{
	IPtr<FMemoryStream> stream = streamOf(bytes);
	return GTK::decodeBitmap(stream);
}

} // namespace

TEST(ImageDecoder, DecodesPixelsPremultiplied)
{
	auto png = PictureTesting::makePng(3, 2, [](int32 x, int32 y) {
		return x == 0 ? 0xFFFF0000u : x == 1 ? 0x80FFFFFFu : 0x00000000u;
	});
	IPtr<Graphics::IPlatformBitmap> bitmap = decodeBytes(png);
	ASSERT_TRUE(bitmap);
	double width = 0, height = 0;
	bitmap->getPixelSize(width, height);
	EXPECT_EQ(width, 3);
	EXPECT_EQ(height, 2);
	EXPECT_EQ(GTK::Testing::pixelAt(bitmap, 0, 1), 0xFFFF0000u);
	EXPECT_EQ(GTK::Testing::pixelAt(bitmap, 1, 0), 0x80808080u);
	EXPECT_EQ(GTK::Testing::pixelAt(bitmap, 2, 1), 0u);
}

TEST(ImageDecoder, RefusesBrokenAndOversizedData)
{
	auto good = PictureTesting::makePng(4, 4, 0xFF123456u);
	const struct
	{
		const char* what;
		std::vector<uint8> bytes;
	} cases[] = {
	    {"empty", {}},
	    {"not a picture", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
	    {"signature only", std::vector<uint8>(good.begin(), good.begin() + 8)},
	    {"header without data", PictureTesting::makePngHeaderOnly(4, 4)},
	    {"cut in the data", std::vector<uint8>(good.begin(), good.end() - 20)},
	    {"wider than a bitmap", PictureTesting::makePngHeaderOnly(40000, 1)},
	    {"more pixels than allowed", PictureTesting::makePngHeaderOnly(20000, 20000)},
	    {"zero width", PictureTesting::makePngHeaderOnly(0, 5)},
	    {"negative as signed", PictureTesting::makePngHeaderOnly(0x80000000u, 5)},
	};
	for(const auto& c : cases)
		EXPECT_FALSE(decodeBytes(c.bytes)) << c.what;
	std::vector<uint8> corrupt = good;
	corrupt[40] ^= 0xFF;
	EXPECT_FALSE(decodeBytes(corrupt)) << "a damaged chunk";
	EXPECT_TRUE(decodeBytes(good));
	EXPECT_FALSE(GTK::decodeBitmap(nullptr));
}

TEST(ImageDecoder, ChunkLengthsAreCheckedAndSideChunksLeftOut)
{
	auto good = PictureTesting::makePng(2, 1, 0xFF00FF00u);
	// After the signature and the IHDR chunk (8 + 25 bytes).
	auto withChunk = [&](std::vector<uint8> chunk) {
		std::vector<uint8> bytes = good;
		bytes.insert(bytes.begin() + 33, chunk.begin(), chunk.end());
		return bytes;
	};
	// A palette of suggestions that claims 1.6 GB in a file of a hundred bytes: the length is
	// refused before anything is allocated for it.
	EXPECT_FALSE(decodeBytes(withChunk({0x61, 0x6C, 0x69, 0x61, 's', 'P', 'L', 'T', 1, 2, 3, 4})));
	EXPECT_FALSE(decodeBytes(withChunk({0x80, 0, 0, 0, 't', 'E', 'X', 't'})));
	// A text chunk (here with a checksum no reader would accept) is not needed to decode.
	IPtr<Graphics::IPlatformBitmap> bitmap = decodeBytes(withChunk({0, 0, 0, 2, 't', 'E', 'X', 't', 'a', 0, 9, 9, 9, 9}));
	ASSERT_TRUE(bitmap);
	EXPECT_EQ(GTK::Testing::pixelAt(bitmap, 1, 0), 0xFF00FF00u);
	// Nothing after the last chunk but before IEND: cut data.
	EXPECT_FALSE(decodeBytes(std::vector<uint8>(good.begin(), good.end() - 12)));
}

TEST(ImageDecoder, SizeReaderReadsOnlyTheHeader)
{
	IPtr<Graphics::IImageSizeReader> reader = GTK::getImageSizeReader();
	ASSERT_TRUE(reader);
	int32 width = 0, height = 0;
	IPtr<FMemoryStream> header = streamOf(PictureTesting::makePngHeaderOnly(300, 200));
	EXPECT_EQ(reader->readImageSize(header, width, height), Graphics::IImageSizeReader::kSizeRead);
	EXPECT_EQ(width, 300);
	EXPECT_EQ(height, 200);
	IPtr<FMemoryStream> other = streamOf({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0});
	EXPECT_EQ(reader->readImageSize(other, width, height), Graphics::IImageSizeReader::kSizeNeedsDecoding);
	IPtr<FMemoryStream> tiny = streamOf({1, 2});
	EXPECT_EQ(reader->readImageSize(tiny, width, height), Graphics::IImageSizeReader::kSizeUnreadable);

	GTK::Testing::NoFactoryScope noFactory;
	EXPECT_FALSE(GTK::getImageSizeReader());
	EXPECT_FALSE(decodeBytes(PictureTesting::makePng(1, 1, 0xFFFFFFFFu)));
}

} // namespace Quillmark
