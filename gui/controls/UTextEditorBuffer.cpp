/*
 * Holds an editor's text as raw bytes, either 8-bit or 16-bit, with the wide flag saying which,
 * and moves it between memory, a native editor control and an archive. The fill normally includes
 * the terminating zero, which terminate adds where it is missing. Conversions and loads build a
 * separate buffer and take it over only on success, so a failure leaves the old text. Text read
 * from the control is wide, while restored attributes keep the width they were stored in.
 */
#include "gui/controls/UTextEditorBuffer.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/FStreamer.h"
#include "base/FVariant.h"
#include "files/FStream.h"
#include "gui/controls/UPlatformControl.h"
#include "ui/platform/ITextControls.h"

#include <cstring>

namespace Quillmark {

namespace TextEditorBufferDetail {

using UI::Platform::ITextEditor;
using UI::Platform::TextRange;

constexpr uint32 kDetectWindow = 128;
// The legacy record is read in steps of this size, so memory grows with the data that arrives and
// not with the size the record claims.
constexpr uint32 kReadChunk = 64 * 1024;
// Must stay in lower case: detectEncoding lowers only the text before comparing.
constexpr char8 kUtf8Declaration[] = "encoding=\"utf-8\"";

// The view's native editor with a reference the caller releases; null without one.
ITextEditor* editorOf(UPlatformControl* view)
{
	if(!view)
		return nullptr;
	FUnknown* control = view->getPlatformControl();
	if(!control)
		return nullptr;
	void* editor = nullptr;
	if(control->queryInterface(ITextEditor::iid, &editor) != ResultOk || !editor)
		return nullptr;
	return static_cast<ITextEditor*>(editor);
}

// Releases the editor reference at the end of the scope, on early returns too. Copying is disabled
// because two holders would release the same reference twice.
struct EditorRef
{
	explicit EditorRef(UPlatformControl* view) : editor(editorOf(view)) {}
	~EditorRef()
	{
		if(editor)
			editor->release();
	}
	EditorRef(const EditorRef&) = delete;
	EditorRef& operator=(const EditorRef&) = delete;
	ITextEditor* editor;
};

bool isWideSpace(char16 c)
{
	return c == 0x20 || c == 0xA0 || (c >= 0x2002 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isNarrowSpace(uint8 c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Changes only A to Z, independent of the locale; bytes of multi-byte characters pass unchanged.
char8 lowerAscii(char8 c)
{
	return (c >= 'A' && c <= 'Z') ? char8(c - 'A' + 'a') : c;
}

} // namespace TextEditorBufferDetail

// Form 1 is the attribute tree behind five reserved words; form 0 the legacy record.
SW_DEFINE_CLASS_VERSION(UTextEditorBuffer, CmBuffer, 1)

UTextEditorBuffer::UTextEditorBuffer(bool wideText) : wide(wideText ? 1 : 0) {}

UTextEditorBuffer::UTextEditorBuffer(const UTextEditorBuffer& other)
    : CmBuffer(static_cast<const CmBuffer&>(other)), cursor(other.cursor), wide(other.wide)
{
	// The text length and the terminator are found through the fill, so the copy must have the
	// same one.
	setFillSize(other.getFill());
}

UTextEditorBuffer& UTextEditorBuffer::operator=(const UTextEditorBuffer& other)
{
	if(this == &other)
		return *this;
	// The flag has to follow the bytes, or they would be read in the wrong width. The cursor and
	// the view of this object stay as they are.
	Buffer::operator=(other);
	setFillSize(other.getFill());
	wide = other.wide;
	return *this;
}

CmObject* UTextEditorBuffer::clone() const
{
	return new UTextEditorBuffer(*this);
}

// Counts units, not bytes, up to the first zero or the end of the fill: a wide "abc" with its
// terminator fills 8 bytes, which is 4 units, and gives 3.
uint32 UTextEditorBuffer::getTextLength() const
{
	if(wide)
	{
		const uint32 units = getFill() / 2;
		const char16* text = str16();
		uint32 n = 0;
		while(n < units && text[n] != 0)
			n++;
		return n;
	}
	const uint32 fill = getFill();
	const uint8* text = bytes();
	uint32 n = 0;
	while(n < fill && text[n] != 0)
		n++;
	return n;
}

void UTextEditorBuffer::terminate()
{
	if(wide)
	{
		// Half a unit at the end is dropped, so a fill of 7 becomes 6 and the last unit checked is
		// at index 2. A zero is added only if that unit is not one, so repeated calls do not
		// lengthen the text.
		uint32 fill = getFill() & ~1u;
		setFillSize(fill);
		if(fill == 0 || str16()[fill / 2 - 1] != 0)
			put(char16(0));
		return;
	}
	if(getFill() == 0 || bytes()[getFill() - 1] != 0)
		put(uint8(0));
}

bool UTextEditorBuffer::takeWideFrom(const void* source, uint32 size, uint32 codePage)
{
	// Works on a copy, so the source may lie in this buffer's own memory, as it does for
	// toWideString and detectEncoding.
	Buffer converted(source, size);
	converted.setFillSize(size);
	// Gives the conversion at least one byte, a terminator, to work on.
	if(size == 0)
		converted.put(uint8(0));
	if(!converted.toWideString(codePage))
		return false;
	// The conversion leaves the terminator outside the fill; it belongs to the text here.
	const uint32 fill = converted.getFill();
	if(converted.getSize() < fill + 2 && !converted.grow(fill + 2))
		return false;
	// Three converted letters have a fill of 6: the zero goes to index 3 and the fill becomes 8.
	converted.str16()[fill / 2] = 0;
	converted.setFillSize(fill + 2);
	take(converted);
	wide = 1;
	return true;
}

bool UTextEditorBuffer::toWideString(uint32 codePage)
{
	if(wide)
		return true;
	// With no bytes to convert, only the flag changes.
	if(getFill() == 0)
	{
		wide = 1;
		return true;
	}
	return takeWideFrom(bytes(), getFill(), codePage);
}

bool UTextEditorBuffer::toMultibyteString(uint32 codePage)
{
	if(!wide)
		return true;
	if(getFill() == 0)
	{
		wide = 0;
		return true;
	}
	// The conversion runs on a copy, so this text and its flag stay untouched if it fails.
	Buffer converted(static_cast<const Buffer&>(*this));
	converted.setFillSize(getFill());
	if(!converted.toMultibyteString(codePage))
		return false;
	converted.setFillSize(converted.getFill() + 1); // the terminator the conversion wrote
	take(converted);
	wide = 0;
	return true;
}

void UTextEditorBuffer::detectEncoding()
{
	using namespace TextEditorBufferDetail;
	// Wide text is already decoded, and fewer than four bytes cannot hold a byte order mark with
	// text behind it.
	if(wide || getFill() < 4)
		return;
	const uint8* text = bytes();
	if(text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF)
	{
		// The three bytes of the mark are left out of the text. If the conversion fails, the text
		// stays narrow with the mark in it.
		takeWideFrom(text + 3, getFill() - 3, kCP_UTF8);
		return;
	}
	const uint32 window = getFill() < kDetectWindow ? getFill() : kDetectWindow;
	const uint32 patternLength = uint32(sizeof(kUtf8Declaration) - 1);
	// The pattern has 16 characters, so with a full window of 128 the last start tried is 112 and
	// no read passes the window.
	for(uint32 at = 0; at + patternLength <= window; at++)
	{
		uint32 i = 0;
		while(i < patternLength && lowerAscii(char8(text[at + i])) == kUtf8Declaration[i])
			i++;
		if(i == patternLength)
		{
			takeWideFrom(text, getFill(), kCP_UTF8);
			return;
		}
	}
}

void UTextEditorBuffer::clearView(UPlatformControl* oldView)
{
	// Only the attached view can detach itself; a late call for an earlier view leaves the present
	// one in place.
	if(view == oldView)
		view = nullptr;
}

void UTextEditorBuffer::updateView()
{
	if(!view)
		return;
	// Detection comes first because it may replace the bytes and their width. The terminator must
	// be there before setEditorText, which gets no length and searches for the zero.
	detectEncoding();
	terminate();
	setEditorText(view, data(), isWide());
}

void UTextEditorBuffer::updateFromView()
{
	if(!view)
		return;
	// If the editor cannot be read, the buffer keeps its text.
	getEditorText(view, *this);
	cursor = getEditorCursor(view);
}

// The text must end in a zero of its own width. A null text empties the editor, and a view without
// a native editor is skipped.
void UTextEditorBuffer::setEditorText(UPlatformControl* view, const void* text, bool wideText)
{
	TextEditorBufferDetail::EditorRef ref(view);
	if(!ref.editor)
		return;
	if(!text)
	{
		int32 length = 0;
		if(ref.editor->getTextLength(&length) == ResultOk && length > 0)
			ref.editor->deleteRange({0, uint32(length)});
		return;
	}
	if(wideText)
	{
		const char16* units = static_cast<const char16*>(text);
		uint32 length = 0;
		while(units[length] != 0)
			length++;
		ref.editor->setText(units, length);
		return;
	}
	String converted;
	// Bytes that fromUTF8 refuses are shown as empty text.
	if(!converted.fromUTF8(static_cast<const char8*>(text)))
		converted.assign(u"");
	converted.toWideString(kCP_UTF8);
	ref.editor->setText(converted.text16(), converted.length());
}

void UTextEditorBuffer::getEditorText(UPlatformControl* view, UTextEditorBuffer& buffer)
{
	TextEditorBufferDetail::EditorRef ref(view);
	if(!ref.editor)
		return;
	int32 length = 0;
	// The limit keeps length * 2 + 2 within the int32 range: the largest length allowed,
	// 1073741822, needs 2147483646 bytes.
	if(ref.editor->getTextLength(&length) != ResultOk || length < 0 || length > INT32_MAX / 2 - 1)
		return;
	Buffer text(uint32(length) * 2 + 2);
	if(length > 0 && ref.editor->getText(text.str16(), uint32(length), {0, uint32(length)}) != ResultOk)
		return;
	// The text is requested without its terminator, so that is written here: 5 units take 12
	// bytes.
	text.str16()[length] = 0;
	text.setFillSize(uint32(length) * 2 + 2);
	buffer.take(text);
	buffer.wide = 1;
}

// Returns 0 both for a cursor at the start and when no position can be had.
int32 UTextEditorBuffer::getEditorCursor(UPlatformControl* view)
{
	TextEditorBufferDetail::EditorRef ref(view);
	int32 position = 0;
	if(!ref.editor || ref.editor->getCursorPosition(&position) != ResultOk)
		return 0;
	return position;
}

void UTextEditorBuffer::setEditorCursor(UPlatformControl* view, int32 position)
{
	// A negative position would turn into a huge one in the cast below; -1 would become
	// 4294967295.
	if(position < 0)
		return;
	TextEditorBufferDetail::EditorRef ref(view);
	if(ref.editor)
		ref.editor->setCursorPosition(uint32(position));
}

bool UTextEditorBuffer::hasVisibleText() const
{
	using namespace TextEditorBufferDetail;
	if(wide)
	{
		const uint32 units = getFill() / 2;
		for(uint32 i = 0; i < units; i++)
			if(str16()[i] != 0 && !isWideSpace(str16()[i]))
				return true;
		return false;
	}
	// A zero is skipped and does not end the search, so text behind it still counts, unlike in
	// getTextLength.
	for(uint32 i = 0; i < getFill(); i++)
		if(bytes()[i] != 0 && !isNarrowSpace(bytes()[i]))
			return true;
	return false;
}

// The text is cut first and tidied afterwards, so the result can be shorter than maxChars: a line
// break "\r\n" before "Hello", cut to 4, leaves two blanks and "He", trimmed to "He". False means
// that nothing is left to show.
bool UTextEditorBuffer::getPreview(String& out, int32 maxChars) const
{
	out.assign(u"");
	if(getFill() == 0 || maxChars <= 0)
		return false;
	uint32 count = getTextLength();
	if(count > uint32(maxChars))
		count = uint32(maxChars);
	if(wide)
		out.assign(str16(), int32(count), false);
	else
		out.assign(str8(), int32(count), false);
	out.replaceChars("\r\n\t", ' ');
	out.trim();
	return !out.isEmpty();
}

void UTextEditorBuffer::reset(bool wideText)
{
	wide = wideText ? 1 : 0;
	// Leaves no terminator either; terminate or appendText puts one in later.
	setFillSize(0);
}

// The length is in units without a terminator, so 3 units fill 8 bytes. The new buffer is complete
// before it replaces the old one, so the text may point into this buffer. A null text is allowed
// with length 0.
void UTextEditorBuffer::setText(const char16* text, uint32 length)
{
	Buffer next(length * 2 + 2);
	if(length > 0)
		std::memcpy(next.data(), text, size_t(length) * 2);
	next.str16()[length] = 0;
	next.setFillSize(length * 2 + 2);
	take(next);
	wide = 1;
}

void UTextEditorBuffer::setText8(const char8* text, uint32 length)
{
	Buffer next(length + 1);
	if(length > 0)
		std::memcpy(next.data(), text, length);
	next.str8()[length] = 0;
	next.setFillSize(length + 1);
	take(next);
	wide = 0;
}

void UTextEditorBuffer::appendText(const char16* text, uint32 length)
{
	// Only a terminator goes; a fill that ends in text keeps it.
	if(wide)
	{
		// An odd byte would shift the appended units. A wide "ab" with its zero shrinks from 6
		// bytes to 4, then "c" and a new zero bring it to 8.
		setFillSize(getFill() & ~1u);
		if(getFill() >= 2 && str16()[getFill() / 2 - 1] == 0)
			setFillSize(getFill() - 2);
		put(text, length * 2);
		put(char16(0));
		return;
	}
	if(getFill() >= 1 && bytes()[getFill() - 1] == 0)
		setFillSize(getFill() - 1);
	// The incoming units become UTF-8 before they join 8-bit text, so their count and the byte
	// count can differ.
	String utf8(text, int32(length), false);
	utf8.toMultiByte(kCP_UTF8);
	put(utf8.text8(), utf8.length());
	put(uint8(0));
}

void UTextEditorBuffer::writeText(IBStream* stream, bool wideText)
{
	if(!stream)
		return;
	IBStreamer streamer(stream);
	if(isWide() == wideText)
	{
		// Writes the fill as it stands, including a terminator that lies inside it.
		if(getFill() > 0)
			streamer.writeRaw(data(), getFill());
		return;
	}
	// Converts a copy, so writing does not change this buffer's width; if the conversion fails,
	// nothing is written.
	UTextEditorBuffer converted(*this);
	const bool ok = wideText ? converted.toWideString(kCP_System) : converted.toMultibyteString(kCP_UTF8);
	if(ok && converted.getFill() > 0)
		streamer.writeRaw(converted.data(), converted.getFill());
}

bool UTextEditorBuffer::storeAttributes(FAttributes& attributes)
{
	// An open editor may hold newer text than the buffer, so it is read first.
	if(view)
		getEditorText(view, *this);
	// The strings below are passed without a length and need their terminator.
	terminate();
	attributes.setInt64("Cursor", cursor);
	if(wide)
		attributes.setString16("Text", str16());
	else
		attributes.setString8("Text", str8());
	return true;
}

bool UTextEditorBuffer::restoreAttributes(FAttributes& attributes)
{
	const int32 legacySize = attributes.getBinarySize("Data");
	// An entry "Data" with content takes precedence, and "Text" is not looked at then.
	const void* legacy = legacySize > 0 ? attributes.getBinaryPointer("Data") : nullptr;
	if(legacy)
		takeWideFrom(legacy, uint32(legacySize), kCP_System);
	else
	{
		// The stored width is the text's width.
		FVariant stored;
		if(attributes.findValue("Text", stored))
		{
			if(stored.getType() == FVariant::kString16 && stored.getString16())
			{
				std::u16string_view text(stored.getString16());
				setText(text.data(), uint32(text.size()));
			}
			else if(stored.getType() == FVariant::kString8 && stored.getString8())
			{
				std::string_view text(stored.getString8());
				setText8(text.data(), uint32(text.size()));
			}
		}
	}
	int32 storedCursor = 0;
	// Without a stored cursor the present one stays.
	if(attributes.getInt32("Cursor", storedCursor))
		cursor = storedCursor;
	if(view)
	{
		terminate();
		setEditorText(view, data(), isWide());
	}
	return true;
}

bool UTextEditorBuffer::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	// These 20 bytes are the reserved words that read skips before it loads the tree.
	for(int i = 0; i < 5; i++)
		stream->writeInt32(0);
	IPtr<FAttributes> tree = owned(new FAttributes);
	storeAttributes(*tree);
	return tree->write(archive);
}

namespace TextEditorBufferDetail {

// Buffers written before the class had a form number carry 0 in front of the newer form: five
// zero words with the tree behind them. A legacy record that begins with five zero words is an
// empty one and ends there, so more body behind them tells the two apart.
bool isUnnumberedNewForm(FArchive& archive)
{
	constexpr int64 kReservedBytes = 20;
	FStream* stream = archive.getStream();
	// An empty legacy record is exactly these 20 bytes: two sizes, the cursor and two unused
	// words. With nothing behind them, it is read as legacy.
	if(!stream || archive.getRemainingBodySize() <= kReservedBytes)
		return false;
	const int64 start = stream->tell();
	bool zeros = true;
	for(int i = 0; i < 5 && zeros; i++)
	{
		int32 word = 0;
		zeros = stream->readInt32(word) && word == 0;
	}
	// Goes back to the start in either case, because the caller reads the words again in the form
	// chosen.
	stream->seek(start, IBStream::kSeekSet);
	return zeros;
}

} // namespace TextEditorBufferDetail

bool UTextEditorBuffer::read(FArchive& archive)
{
	using namespace TextEditorBufferDetail;
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	if(archive.getClassVersion(kClassName) >= 1 || TextEditorBufferDetail::isUnnumberedNewForm(archive))
	{
		int32 word = 0;
		for(int i = 0; i < 5; i++)
			if(!stream->readInt32(word))
				return false;
		IPtr<FAttributes> tree = owned(new FAttributes);
		if(!tree->read(archive))
			return false; // nothing of a broken tree is taken over
		return restoreAttributes(*tree);
	}

	// The legacy record: its sizes are only claims, checked against what the stream holds.
	int32 allocated = 0;
	int32 filled = 0;
	if(!stream->readInt32(allocated) || !stream->readInt32(filled))
		return false;
	// Negative sizes would become huge in the casts below, and the filled part has to lie within
	// the allocated one.
	if(allocated < 0 || filled < 0 || filled > allocated)
		return false;
	Buffer received;
	uint32 got = 0;
	while(got < uint32(allocated))
	{
		// An allocated size of 100000 is read in steps of 65536 and 34464. A short read only moves
		// got forward, and the next step is computed from there.
		const uint32 step = uint32(allocated) - got < kReadChunk ? uint32(allocated) - got : kReadChunk;
		if(!received.grow(got + step))
			return false;
		const int64 count = stream->readRaw(received.bytes() + got, step);
		if(count <= 0)
			break;
		got += uint32(count);
	}
	if(got < uint32(filled))
		return false;
	int32 storedCursor = 0;
	int32 skipped = 0;
	// The cursor and the two unused words are read before the text is taken over, so a record
	// broken off here changes nothing.
	if(!stream->readInt32(storedCursor) || !stream->readInt32(skipped) || !stream->readInt32(skipped))
		return false;
	if(!takeWideFrom(received.bytes(), uint32(filled), kCP_System))
		return false;
	cursor = storedCursor;
	// The text is wide and terminated after takeWideFrom, as setEditorText needs it.
	if(view)
		setEditorText(view, data(), true);
	return true;
}

} // namespace Quillmark
