/*
 * Pins down how FFileType stores, compares, serializes and looks up file types. Plain tests cover
 * lower-casing, matching, the fixed record, and the archive and attribute forms; the fixture's
 * tests cover lookup by extension and by content. Registered types and resolvers are shared by the
 * whole process, so the fixture empties both before and after each of its tests. headerSniffer
 * reports what it was handed through two file-level variables, which the content lookups then
 * check.
 */
#include "files/FFileType.h"

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "files/FMemoryStream.h"
#include "files/tests/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace Quillmark;
using Quillmark::Testing::u8;

namespace {

// Restores an empty registry around each test.
class FFileTypeRegistry : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FFileType::clearRegisteredTypes();
		FFileType::clearTypeResolvers();
	}
	// Lookups hand back the registered addresses themselves, and the tests register local objects,
	// so none may stay registered once a test is over.
	void TearDown() override
	{
		FFileType::clearRegisteredTypes();
		FFileType::clearTypeResolvers();
	}
};

// A test sets this to -1 beforehand to find out whether the sniffer was called at all.
int32 lastSniffCount = -1;
bool sawTerminatorInside = false;

FFileType* headerSniffer(const void* bytes, int32 count)
{
	lastSniffCount = count;
	// Treats the bytes as a terminated text, as the container sniffers do.
	const char* text = static_cast<const char*>(bytes);
	// A scan that stops at index kSniffSize or earlier shows that a zero follows the sniffed
	// bytes, even when they fill the whole buffer.
	sawTerminatorInside = std::strlen(text) <= size_t(FFileType::kSniffSize);
	// Static, because the returned pointer has to stay valid after the sniffer returns.
	static FFileType resource(u"Quillmark Resource File", FFileType::fourCC('V', 'Q', 'A', 'F'), u"vqa", u"vqa");
	return std::strcmp(text, "Quillmark Resource File\r\n") == 0 ? &resource : nullptr;
}

} // namespace

TEST(FFileType, StoresTypeTextsLowerCasedAndKeepsTheName)
{
	FFileType type(u"Text File", FFileType::fourCC('T', 'E', 'X', 'T'), u"TXT", u"Txt", u"Text/Plain");
	EXPECT_EQ(u8(type.getExtension()), "txt");
	EXPECT_EQ(u8(type.getUnixType()), "txt");
	EXPECT_EQ(u8(type.getMimeType()), "text/plain");
	EXPECT_EQ(u8(type.getName()), "Text File");
	type.setTypeIdentifier(ConstString(u"Com.Quillmark.KPXSound"));
	EXPECT_EQ(u8(type.getTypeIdentifier()), "com.quillmark.kpxsound");
	EXPECT_TRUE(type.isSet());
	type.clear();
	EXPECT_FALSE(type.isSet());
	// A name alone does not make a type set, just as it does not make two types match below.
	FFileType named(u"Only a name");
	EXPECT_FALSE(named.isSet());
}

TEST(FFileType, MatchesOnAnyNonEmptyTypeFieldButNeverOnTheName)
{
	struct Case
	{
		FFileType a;
		FFileType b;
		bool match;
	};
	const int32 text = FFileType::fourCC('T', 'E', 'X', 'T');
	// The first pair matches because extensions are lower-cased when stored. Two empty types do
	// not match, so an empty field never counts as equal to another empty one. The com.x pair
	// matches on its identifier although only one side has an extension.
	Case cases[] = {
	    {FFileType(u"A", 0, u"txt"), FFileType(u"B", 0, u"TXT"), true},
	    {FFileType(u"Same"), FFileType(u"Same"), false},
	    {FFileType(), FFileType(), false},
	    {FFileType(u"A", text), FFileType(u"B", text), true},
	    {FFileType(u"A", 0, nullptr, u"xml"), FFileType(u"A", 0, nullptr, u"xml"), true},
	    {FFileType(u"A", 0, nullptr, nullptr, u"text/xml"), FFileType(u"B", 0, nullptr, nullptr, u"text/xml"), true},
	    {FFileType(u"A", 0, nullptr, nullptr, nullptr, u"com.x"), FFileType(u"B", 0, u"y", nullptr, nullptr, u"com.x"), true},
	    {FFileType(u"A", 0, u"txt"), FFileType(u"A", 0, u"xml"), false},
	};
	for(const Case& c : cases)
	{
		EXPECT_EQ(c.a.matches(c.b), c.match) << u8(c.a.getName()) << " / " << u8(c.b.getName());
		EXPECT_EQ(c.a.isEqual(&c.b), c.match);
	}
}

TEST(FFileType, RecordHasTheFixedLayoutAndCutsItsTexts)
{
	// 4 bytes of type code, 8 of extension and 64 of name make 76, without padding. The offsets
	// are part of the stored form, so a compiler or member change that moves them has to fail
	// here.
	EXPECT_EQ(sizeof(FileTypeRecord), 76u);
	EXPECT_EQ(offsetof(FileTypeRecord, macType), 0u);
	EXPECT_EQ(offsetof(FileTypeRecord, dosType), 4u);
	EXPECT_EQ(offsetof(FileTypeRecord, name), 12u);

	FFileType type(u"A display name that is much longer than sixty-three characters in total!!",
	               FFileType::fourCC('V', 'Q', 'A', 'F'), u"kpxsound", u"kpx", u"a/b", u"com.x");
	FileTypeRecord record;
	// Filled with a nonzero byte, so the zeros checked at 11 and 75, the last bytes of dosType and
	// name, must come from toRecord.
	std::memset(&record, 0x55, sizeof(record));
	type.toRecord(record);
	const uint8* bytes = reinterpret_cast<const uint8*>(&record);
	EXPECT_EQ(bytes[11], 0);
	EXPECT_EQ(bytes[75], 0);
	// The eight letters of "kpxsound" would fill the field, but the last byte is kept for the
	// terminator, so seven remain. The name is cut to 63 for the same reason.
	EXPECT_STREQ(record.dosType, "kpxsoun");
	EXPECT_EQ(std::strlen(record.name), 63u);

	FFileType back(record);
	EXPECT_EQ(back.getMacType(), type.getMacType());
	EXPECT_EQ(u8(back.getExtension()), "kpxsoun");
	EXPECT_EQ(u8(back.getName()), std::string("A display name that is much longer than sixty-three characters in total!!", 63));
	// The record has no room for these three, so a type built from it has them empty.
	EXPECT_TRUE(back.getUnixType().isEmpty());
	EXPECT_TRUE(back.getMimeType().isEmpty());
	EXPECT_TRUE(back.getTypeIdentifier().isEmpty());
}

TEST(FFileType, RecordWithoutTerminatorsStaysInsideItsFields)
{
	FileTypeRecord record;
	// No field holds a zero, so reading must stop at the field widths of 8 and 64 instead of
	// running on into the next field or past the record.
	std::memset(&record, 'A', sizeof(record));
	FFileType type(record);
	EXPECT_EQ(u8(type.getExtension()), "aaaaaaaa");
	EXPECT_EQ(type.getName().length(), 64);
}

TEST(FFileType, BinaryRoundTripKeepsTheFourStoredFields)
{
	FFileType type(u"Sound Archive", FFileType::fourCC('K', 'P', 'X', 'S'), u"kpxsound", u"kpx", u"audio/x-kpx",
	               u"com.quillmark.kpxsound");
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		EXPECT_TRUE(type.write(archive));
	}
	stream.rewind();
	// The MIME type and identifier are not in the binary form; the preset values show that read
	// leaves them as they were instead of clearing them.
	FFileType back(nullptr, 0, nullptr, nullptr, u"keep/me", u"keep.id");
	{
		FNewArchive archive(&stream, false);
		EXPECT_TRUE(back.read(archive));
	}
	EXPECT_EQ(back.getMacType(), type.getMacType());
	EXPECT_EQ(u8(back.getExtension()), "kpxsound");
	EXPECT_EQ(u8(back.getUnixType()), "kpx");
	EXPECT_EQ(u8(back.getName()), "Sound Archive");
	EXPECT_EQ(u8(back.getMimeType()), "keep/me");
	EXPECT_EQ(u8(back.getTypeIdentifier()), "keep.id");

	// Reading an exhausted stream still reports success.
	FMemoryStream empty;
	FNewArchive archive(&empty, false);
	EXPECT_TRUE(back.read(archive));
}

TEST_F(FFileTypeRegistry, FindsRegisteredTypesByExtensionInAnyCase)
{
	FFileType xml(u"XML File", 0, u"xml", u"xml", u"text/xml");
	FFileType tonecase(u"Quillmark ToneCase Archive", 0, u"tonecase", u"tonecase");
	FFileType::registerType(&tonecase);
	FFileType::registerType(&xml);
	EXPECT_EQ(FFileType::findByExtension(u"XML"), &xml);
	// The lookup also accepts a MIME type, again in any case.
	EXPECT_EQ(FFileType::findByExtension(u"text/XML"), &xml);
	EXPECT_EQ(FFileType::findByExtension(u"ToneCase"), &tonecase);
	// tonecase has an empty MIME type, which an empty search text must not match.
	EXPECT_EQ(FFileType::findByExtension(u""), nullptr);
	EXPECT_EQ(FFileType::findByExtension(u"doc"), nullptr);
	FFileType::clearRegisteredTypes();
	EXPECT_EQ(FFileType::findByExtension(u"xml"), nullptr);
}

TEST_F(FFileTypeRegistry, SniffersSeeAtMostTheBufferAndKeepThePosition)
{
	FFileType::addTypeResolver(headerSniffer);

	FMemoryStream empty;
	lastSniffCount = -1;
	// With nothing to read the sniffers are not called, so the count stays at -1.
	EXPECT_EQ(FFileType::findByRodarid(&empty), nullptr);
	EXPECT_EQ(lastSniffCount, -1);
	EXPECT_EQ(empty.tell(), 0);

	FMemoryStream header;
	// 25 is 23 characters plus CR and LF, without the literal's closing zero. The strcmp in
	// headerSniffer therefore matches only if the lookup puts a zero after the bytes it read.
	header.writeRaw("Quillmark Resource File\r\n", 25);
	header.rewind();
	FFileType* found = FFileType::findByRodarid(&header);
	ASSERT_NE(found, nullptr);
	EXPECT_EQ(u8(found->getExtension()), "vqa");
	EXPECT_EQ(lastSniffCount, 25);
	EXPECT_EQ(header.tell(), 0);

	// 3,000 bytes without a zero: the sniffer gets 1,024 and its text scan ends in the buffer.
	FMemoryStream big;
	std::string filler(3000, 'x');
	big.writeRaw(filler.data(), int64(filler.size()));
	// A position other than the start shows that the lookup restores the old position rather than
	// just rewinding.
	big.seek(7, 0);
	EXPECT_EQ(FFileType::findByRodarid(&big), nullptr);
	EXPECT_EQ(lastSniffCount, FFileType::kSniffSize);
	EXPECT_TRUE(sawTerminatorInside);
	EXPECT_EQ(big.tell(), 7);
}

// Start-up registers types while the content scan looks them up on its own thread.
TEST_F(FFileTypeRegistry, LooksUpWhileAnotherThreadRegisters)
{
	FFileType xml(u"XML File", 0, u"xml", u"xml", u"text/xml");
	FFileType::registerType(&xml);
	std::vector<std::unique_ptr<FFileType>> more;
	// Each type has its own allocation and the vector is left alone once the thread starts, so the
	// registered addresses stay valid while it runs.
	for(int i = 0; i < 2000; i++)
		more.push_back(std::make_unique<FFileType>(u"Other", 0, u"other", u"other"));
	std::atomic<bool> done{false};
	std::thread registering([&] {
		for(auto& type : more)
		{
			FFileType::registerType(type.get());
			FFileType::addTypeResolver(headerSniffer);
		}
		done = true;
	});
	FMemoryStream header;
	header.writeRaw("Quillmark Resource File\r\n", 25);
	int wrong = 0;
	// Runs until registration is done and for at least 200 rounds, so that lookups still happen if
	// the other thread finishes first. xml is registered beforehand and must be found in each
	// round, however much the registry grows meanwhile.
	for(int reads = 0; !done.load() || reads < 200; reads++)
	{
		if(FFileType::findByExtension(u"xml") != &xml)
			wrong++;
		header.rewind();
		FFileType::findByRodarid(&header);
	}
	// Must come before the locals go out of scope: the thread uses more and done by reference, and
	// destroying a thread that is still joinable ends the process.
	registering.join();
	EXPECT_EQ(wrong, 0);
}

TEST(FFileType, SharedTextFileType)
{
	const FFileType& text = FFileType::textFile();
	EXPECT_EQ(&text, &FFileType::textFile());
	EXPECT_EQ(text.getMacType(), FFileType::fourCC('T', 'E', 'X', 'T'));
	EXPECT_EQ(u8(text.getExtension()), "txt");
	EXPECT_EQ(u8(text.getMimeType()), "text/plain");
	EXPECT_EQ(u8(text.getName()), "Text File");
}

TEST(FFileType, AttributeFormWritesOnlySetFieldsAndKeepsMissingOnes)
{
	FFileType type(u"Resource", FFileType::fourCC('V', 'Q', 'A', 'F'), u"vqa", nullptr, u"mime/x");
	FAttributes attributes;
	EXPECT_TRUE(type.writeAttributes(attributes));
	EXPECT_TRUE(attributes.contains("MacType"));
	EXPECT_TRUE(attributes.contains("DosType"));
	EXPECT_FALSE(attributes.contains("UnixType"));
	EXPECT_TRUE(attributes.contains("Name"));
	// Three, although four fields are set: the MIME type is not part of the attribute form.
	EXPECT_EQ(attributes.getAttributeCount(), 3);

	// UnixType was not written, so the preset "keep" has to survive reading.
	FFileType back(nullptr, 0, nullptr, u"keep");
	EXPECT_TRUE(back.readAttributes(attributes));
	EXPECT_EQ(back.getMacType(), type.getMacType());
	EXPECT_EQ(u8(back.getExtension()), "vqa");
	EXPECT_EQ(u8(back.getUnixType()), "keep");
	EXPECT_EQ(u8(back.getName()), "Resource");

	FAttributes empty;
	FFileType().writeAttributes(empty);
	EXPECT_EQ(empty.getAttributeCount(), 0);
}
