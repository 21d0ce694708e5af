/*
 * Checks how editor text is held as UTF-16 or as 8-bit bytes, converted between the two, and
 * carried through attributes and archives. A buffer's width flag says how its bytes are to be
 * read, and its fill counts bytes including the terminator once text has been set or converted.
 * The value class works on a buffer it shares, so an append through the value shows in the buffer.
 * The helpers build raw narrow buffers and old-style records, and wideTextOf checks the terminator
 * whenever it reads text back. The archive tests also patch written streams in place to see which
 * damage or age a reader accepts.
 */
#include "ValueTestSupport.h"

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "base/FStreamer.h"
#include "files/FMemoryStream.h"
#include "gui/controls/UTextEditorValue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace Quillmark;
using namespace Quillmark::Testing;

namespace {

std::u16string editorTextOf(UTextEditorValue& value)
{
	String text;
	value.toString(text);
	return toStdU16String(text);
}

// The bytes go in as they are and no terminator is added. Callers that want one pass sizeof of a
// literal, which includes its closing zero.
IPtr<UTextEditorBuffer> narrowBuffer(const void* bytes, uint32 size)
{
	IPtr<UTextEditorBuffer> buffer = owned(new UTextEditorBuffer(false));
	buffer->put(bytes, size);
	return buffer;
}

std::u16string wideTextOf(const UTextEditorBuffer& buffer)
{
	// EXPECT is used because an ASSERT cannot return from a function that yields a value.
	EXPECT_TRUE(buffer.isWide());
	EXPECT_EQ(buffer.getFill() % 2, 0u);
	EXPECT_GE(buffer.getFill(), 2u);
	// The fill is in bytes and the index in units: "ab" fills 6 bytes, so its last unit has index
	// 6 / 2 - 1 = 2 and must be zero.
	EXPECT_EQ(buffer.str16()[buffer.getFill() / 2 - 1], 0) << "the terminator is counted in the fill";
	return std::u16string(buffer.str16(), buffer.getTextLength());
}

// The legacy record: allocated, filled, the bytes, cursor, two skipped words.
void writeLegacyRecord(FMemoryStream& stream, int32 allocated, int32 filled, const char* bytes, uint32 byteCount,
                       int32 cursor)
{
	// The two sizes are written as given and are independent of byteCount, so a record may claim
	// something other than what it holds.
	stream.writeInt32(allocated);
	stream.writeInt32(filled);
	stream.writeRaw(bytes, byteCount);
	stream.writeInt32(cursor);
	stream.writeInt32(0);
	stream.writeInt32(0);
	// Back to the start, so that an archive opened on the stream begins at the record.
	stream.seek(0, 0);
}

} // namespace

TEST(TextEditorBuffer, DetectsEncodingOnlyWhereItMayLook)
{
	{
		const uint8 markOnly[] = {0xEF, 0xBB, 0xBF};
		auto buffer = narrowBuffer(markOnly, 3);
		buffer->detectEncoding();
		EXPECT_FALSE(buffer->isWide()) << "fewer than four bytes are never looked at";
		EXPECT_EQ(buffer->getFill(), 3u);
	}
	{
		// Seven bytes in all: three for the byte order mark, one for h, two for the accented
		// letter and the zero. The mark is dropped from the converted text.
		const char marked[] = "\xEF\xBB\xBFh\xC3\xA9";
		auto buffer = narrowBuffer(marked, sizeof(marked));
		buffer->detectEncoding();
		EXPECT_EQ(wideTextOf(*buffer), u"h\u00E9");
	}
	{
		// Without a mark the declaration decides, and the capitals show that the search ignores
		// case. The declaration itself stays in the text.
		const char declared[] = "<?xml version=\"1.0\" ENCODING=\"UTF-8\"?><a>\xC3\xA9</a>";
		auto buffer = narrowBuffer(declared, sizeof(declared));
		buffer->detectEncoding();
		EXPECT_EQ(wideTextOf(*buffer), u"<?xml version=\"1.0\" ENCODING=\"UTF-8\"?><a>\u00E9</a>");
	}
	{
		std::string late(200, ' ');
		// The declaration is 16 characters long and starts at 120, so it ends at 135, partly
		// behind the 128 bytes that are searched.
		late.replace(120, 16, "encoding=\"utf-8\"");
		auto buffer = narrowBuffer(late.data(), uint32(late.size()));
		buffer->detectEncoding();
		EXPECT_FALSE(buffer->isWide()) << "the declaration must lie wholly in the first 128 bytes";
	}
	{
		// A declared but broken UTF-8 text keeps its bytes.
		const char broken[] = "encoding=\"utf-8\" \xFF\xFE\xC3";
		auto buffer = narrowBuffer(broken, sizeof(broken));
		buffer->detectEncoding();
		// Whether the conversion rejects the broken bytes or substitutes them is left open; the
		// comparison applies when the buffer has stayed 8-bit.
		if(!buffer->isWide())
		{
			EXPECT_EQ(buffer->getFill(), uint32(sizeof(broken)));
			EXPECT_EQ(std::memcmp(buffer->data(), broken, sizeof(broken)), 0);
		}
	}
}

TEST(TextEditorBuffer, VisibleTextAndPreview)
{
	UTextEditorBuffer spaces;
	// Five units: plain spaces, an ideographic space and a no-break space, all of which count as
	// blank.
	spaces.setText(u"  \u3000 \u00A0", 5);
	EXPECT_FALSE(spaces.hasVisibleText());
	UTextEditorBuffer lineEnd;
	lineEnd.setText(u" \n", 2);
	EXPECT_TRUE(lineEnd.hasVisibleText()) << "line ends count as visible in UTF-16 text";
	const char narrowBlank[] = " \t\r\n";
	// In 8-bit text line ends are blank too, unlike in UTF-16, and the closing zero passed along
	// by sizeof must not count as visible either.
	EXPECT_FALSE(narrowBuffer(narrowBlank, sizeof(narrowBlank))->hasVisibleText());

	UTextEditorBuffer text;
	// In the preview the tab becomes a space and the line end disappears. The second argument
	// limits the length, so 1 leaves just "a".
	text.setText(u"a\tb\r\n", 5);
	String preview;
	EXPECT_TRUE(text.getPreview(preview, 10));
	EXPECT_EQ(toStdU16String(preview), u"a b");
	EXPECT_TRUE(text.getPreview(preview, 1));
	EXPECT_EQ(toStdU16String(preview), u"a");
	UTextEditorBuffer empty;
	EXPECT_FALSE(empty.getPreview(preview, 10));
}

TEST(TextEditorBuffer, AppendRemovesOnlyATerminator)
{
	IPtr<UTextEditorValue> value = owned(new UTextEditorValue);
	FAttributes attributes;
	attributes.setString16("Text", u"a");
	// Loads "a" with its terminator. The append has to take that zero out first, or it would stand
	// between the two letters and cut the text short.
	value->getBuffer()->restoreAttributes(attributes);
	value->appendText(u"b", false);
	EXPECT_EQ(editorTextOf(*value), u"ab");
	EXPECT_EQ(wideTextOf(*value->getBuffer()), u"ab");

	// A fill that ends in text (no terminator) keeps its last unit.
	IPtr<UTextEditorBuffer> raw = owned(new UTextEditorBuffer(true));
	// One unit without a terminator: removing the last unit unconditionally would lose the x.
	raw->put(u'x');
	IPtr<UTextEditorValue> rawValue = owned(new UTextEditorValue(raw));
	rawValue->appendText(u"y", false);
	EXPECT_EQ(wideTextOf(*raw), u"xy");

	const char narrow[] = "n";
	auto eight = narrowBuffer(narrow, sizeof(narrow));
	IPtr<UTextEditorValue> narrowValue = owned(new UTextEditorValue(eight));
	// The buffer keeps its width, so the appended letter is stored as two UTF-8 bytes: one for n,
	// two for the letter and one for the zero give a fill of 4.
	narrowValue->appendText(u"\u00E9", false);
	EXPECT_FALSE(eight->isWide());
	EXPECT_EQ(std::string(eight->str8()), "n\xC3\xA9");
	EXPECT_EQ(eight->getFill(), 4u);
}

TEST(TextEditorBuffer, ConversionsKeepTheTerminatorAndFailuresKeepBytes)
{
	UTextEditorBuffer buffer;
	// The accented letter is one UTF-16 unit but two UTF-8 bytes, so the fill goes from 6 bytes to
	// 4, terminator included in both.
	buffer.setText(u"h\u00E9", 2);
	ASSERT_TRUE(buffer.toMultibyteString(kCP_UTF8));
	EXPECT_FALSE(buffer.isWide());
	EXPECT_EQ(buffer.getFill(), 4u);
	EXPECT_EQ(std::string(buffer.str8()), "h\xC3\xA9");
	ASSERT_TRUE(buffer.toMultibyteString(kCP_UTF8)) << "already 8-bit";
	ASSERT_TRUE(buffer.toWideString(kCP_UTF8));
	EXPECT_EQ(wideTextOf(buffer), u"h\u00E9");

	// An odd UTF-16 byte count loses its stray byte when the terminator is added.
	UTextEditorBuffer odd;
	odd.put(u'a');
	// This overload adds a single byte, bringing the fill to 3. Terminating must drop that byte,
	// or the zero would straddle two units.
	odd.put(uint8('b'));
	odd.terminate();
	EXPECT_EQ(wideTextOf(odd), u"a");
}

TEST(TextEditorValue, TextIdentityAndListenerSilence)
{
	IPtr<UTextEditorValue> value = owned(new UTextEditorValue);
	auto listener = owned(new RecordingListener);
	value->setListener(listener, 7, false);
	value->fromString(u"new text");
	EXPECT_EQ(editorTextOf(*value), u"new text");
	EXPECT_TRUE(listener->messages.empty()) << "fromString tells no listener";
	EXPECT_EQ(listener->commits, 0);

	EXPECT_TRUE(value->isTypeOf("UTextEditorValue", false));
	EXPECT_TRUE(value->isTypeOf("Binding::Value", true));
	// The class record is that of the base class although isTypeOf knows the more specific name,
	// so comparing records cannot tell this class from its base.
	EXPECT_EQ(value->getMetaClass(), &Binding::Value::classRecord);
	void* face = nullptr;
	ASSERT_EQ(value->queryInterface(ITextEditorValue::iid, &face), ResultOk);
	static_cast<ITextEditorValue*>(face)->appendText(u"!", false);
	static_cast<ITextEditorValue*>(face)->release();
	EXPECT_EQ(editorTextOf(*value), u"new text!");

	// The id is spelled out because it is the interface's identity: code built with another id
	// would no longer find the interface through queryInterface.
	const uint8 expectedIid[] = {0x39, 0x77, 0x5E, 0x18, 0x4A, 0xF3, 0x4E, 0xD7,
	                             0xAF, 0x85, 0xAD, 0xDF, 0x4C, 0x47, 0x39, 0xA4};
	EXPECT_EQ(std::memcmp(ITextEditorValue::iid.bytes(), expectedIid, 16), 0);
	const uint8 classId[] = {0x32, 0xEF, 0xCF, 0xF0, 0xC2, 0x81, 0x4E, 0x9D,
	                         0x94, 0x2E, 0xEC, 0xED, 0x21, 0x9C, 0x46, 0x88};
	FUID id;
	std::memcpy(id.bytes(), classId, 16);
	// The factory is tried by class id here and by class name below. Both results belong to the
	// caller and are released.
	FUnknown* made = ClassFactory::instance()->createByCID(id);
	ASSERT_NE(made, nullptr);
	void* madeFace = nullptr;
	EXPECT_EQ(made->queryInterface(ITextEditorValue::iid, &madeFace), ResultOk);
	static_cast<ITextEditorValue*>(madeFace)->release();
	made->release();
	FUnknown* buffer = ClassFactory::instance()->createInstance("UTextEditorBuffer");
	ASSERT_NE(buffer, nullptr);
	EXPECT_TRUE(CmObject::fromUnknown(buffer)->isTypeOf("CmBuffer", true));
	buffer->release();

	IPtr<CmObject> copy = owned(value->clone());
	// A clone copies no text, so an edit through either value shows in both.
	EXPECT_EQ(static_cast<UTextEditorValue*>(copy.get())->getBuffer(), value->getBuffer()) << "clones share the buffer";
}

TEST(TextEditorBuffer, AttributeFormInBothWidths)
{
	for(bool wide : {true, false})
	{
		UTextEditorBuffer source(wide);
		if(wide)
			source.setText(u"line\u00E9", 5);
		else
			source.setText8("plain", 5);
		source.setCursor(3);
		FAttributes attributes;
		ASSERT_TRUE(source.storeAttributes(attributes));
		// A new buffer is UTF-16, so the 8-bit pass shows that the stored attributes carry the
		// width and that restoring switches to it.
		UTextEditorBuffer restored;
		ASSERT_TRUE(restored.restoreAttributes(attributes));
		EXPECT_EQ(restored.isWide(), wide);
		EXPECT_EQ(restored.getCursor(), 3);
		EXPECT_EQ(restored.getFill(), source.getFill());
		EXPECT_EQ(std::memcmp(restored.data(), source.data(), source.getFill()), 0);
	}
	// The legacy binary "Data" wins and becomes UTF-16 text.
	FAttributes legacy;
	// Three bytes without a zero; the restored text gets its terminator all the same.
	legacy.setBinary("Data", "old", 3);
	legacy.setString16("Text", u"ignored");
	UTextEditorBuffer restored;
	restored.restoreAttributes(legacy);
	EXPECT_EQ(wideTextOf(restored), u"old");
}

TEST(TextEditorBuffer, ArchiveRoundTripNewForm)
{
	for(bool wide : {true, false})
	{
		IPtr<UTextEditorBuffer> source = owned(new UTextEditorBuffer(wide));
		if(wide)
			source->setText(u"w\u00E9de", 4);
		else
			source->setText8("narrow", 6);
		source->setCursor(2);
		FMemoryStream stream;
		{
			// The scope ends the writer before the stream is read back.
			FNewArchive archive(&stream, true);
			ASSERT_TRUE(archive.writeObject(source.get()));
		}
		// Behind the base classes' headers (-2) the class header carries the form the buffer
		// wrote: -1, the name, version 1, the body size, then the five reserved words.
		stream.seek(0, 0);
		int32 word = 0;
		int16 version = -1;
		std::string name;
		do
		{
			ASSERT_TRUE(stream.readInt32(word));
			char8* text = stream.readStr8();
			ASSERT_NE(text, nullptr);
			name = text;
			// readStr8 hands over allocated memory, so the name is copied first and then freed.
			std::free(text);
			ASSERT_TRUE(stream.readInt16(version));
		} while(word == -2);
		EXPECT_EQ(word, -1);
		EXPECT_EQ(name, "UTextEditorBuffer");
		EXPECT_EQ(version, 1);
		ASSERT_TRUE(stream.readInt32(word));
		// After the body size come five reserved 32-bit words, 20 bytes, and the attribute tree
		// starts right behind them.
		const int64 treeAt = stream.tell() + 20;
		for(int i = 0; i < 5; i++)
		{
			ASSERT_TRUE(stream.readInt32(word));
			EXPECT_EQ(word, 0);
		}

		stream.seek(0, 0);
		FNewArchive reader(&stream, false);
		IPtr<CmObject> read = owned(reader.readObject("UTextEditorBuffer"));
		auto* restored = static_cast<UTextEditorBuffer*>(read.get());
		ASSERT_NE(restored, nullptr);
		EXPECT_EQ(reader.getResult(), FArchive::kOk);
		EXPECT_EQ(restored->isWide(), wide);
		EXPECT_EQ(restored->getCursor(), 2);
		ASSERT_EQ(restored->getFill(), source->getFill());
		EXPECT_EQ(std::memcmp(restored->data(), source->data(), source->getFill()), 0);

		// Written before the class had its form number (0 in the header): the body still holds
		// the newer form behind the five zero words, and reads back whole.
		const int64 versionAt = treeAt - 20 - 4 - 2;
		stream.seek(versionAt, 0);
		stream.writeInt16(0);
		stream.seek(0, 0);
		FNewArchive unnumbered(&stream, false);
		IPtr<CmObject> older = owned(unnumbered.readObject("UTextEditorBuffer"));
		ASSERT_NE(older, nullptr);
		// Confirms that the patched number was really read, so the checks below do exercise the
		// unnumbered form.
		EXPECT_EQ(unnumbered.getClassVersion("UTextEditorBuffer"), 0);
		auto* olderBuffer = static_cast<UTextEditorBuffer*>(older.get());
		ASSERT_EQ(olderBuffer->getFill(), source->getFill());
		EXPECT_EQ(std::memcmp(olderBuffer->data(), source->data(), source->getFill()), 0);
		EXPECT_EQ(olderBuffer->getCursor(), 2);

		// A tree that cannot be read fails the object: nothing half read is handed out.
		stream.seek(treeAt, 0);
		// Overwrites the first word of the tree. The header still carries version 0 from the step
		// before, so the failure is seen on that reading path.
		stream.writeInt32(0x7FFFFFFF);
		stream.seek(0, 0);
		FNewArchive broken(&stream, false);
		EXPECT_EQ(broken.readObject("UTextEditorBuffer"), nullptr);
		EXPECT_EQ(broken.getResult(), FArchive::kBadObject);
	}
}

TEST(TextEditorBuffer, LegacyRecordIsCheckedAgainstTheStream)
{
	{
		FMemoryStream stream;
		// Eight bytes are allocated but three are text. The reader has to pass over all eight to
		// find the cursor, and the 8-bit text comes back as UTF-16.
		writeLegacyRecord(stream, 8, 3, "abc\0\0\0\0\0", 8, 2);
		FNewArchive archive(&stream, false);
		UTextEditorBuffer buffer;
		ASSERT_TRUE(buffer.read(archive));
		EXPECT_EQ(wideTextOf(buffer), u"abc");
		EXPECT_EQ(buffer.getCursor(), 2);
	}
	struct BadRecord
	{
		int32 allocated;
		int32 filled;
		// The number of bytes really put into the stream, at most the eight of the literal written
		// below.
		uint32 present;
		const char* what;
	};
	// The last record is consistent in itself, 16 being below the allocated size. Comparing it
	// with the 8 bytes present is what exposes it, and that has to happen before memory of the
	// claimed size is relied on.
	const BadRecord bad[] = {
	    {-1, 0, 0, "negative allocated size"},
	    {4, -2, 4, "negative filled size"},
	    {4, 6, 4, "filled above allocated"},
	    {0x7FFFFFF0, 16, 8, "more claimed than the stream holds"},
	};
	for(const BadRecord& record : bad)
	{
		FMemoryStream stream;
		stream.writeInt32(record.allocated);
		stream.writeInt32(record.filled);
		stream.writeRaw("12345678", record.present);
		stream.seek(0, 0);
		FNewArchive archive(&stream, false);
		UTextEditorBuffer buffer;
		// Text already in the buffer shows that a refused record leaves the old contents alone
		// instead of clearing them first.
		buffer.setText(u"keep", 4);
		EXPECT_FALSE(buffer.read(archive)) << record.what;
		EXPECT_EQ(wideTextOf(buffer), u"keep") << record.what;
	}
}
