#pragma once
// The text of the multi-line editor: 8-bit or UTF-16 bytes that always end with one terminator
// unit (counted in the fill), a remembered cursor, and the one editor view that shows them.
// The buffer stores itself as attributes and in binary archives.

#include "base/CmBuffer.h"
#include "base/String.h"

namespace Quillmark {

class FAttributes;
class UPlatformControl;
class IBStream;

class UTextEditorBuffer : public CmBuffer
{
public:
	SW_OBJECT_CLASS(UTextEditorBuffer, CmBuffer)
	SW_CLASS_RECORD

	explicit UTextEditorBuffer(bool wide = true);
	UTextEditorBuffer(const UTextEditorBuffer& other);
	// Copies the bytes and the width; view and cursor stay.
	UTextEditorBuffer& operator=(const UTextEditorBuffer& other);
	~UTextEditorBuffer() override = default;

	bool isWide() const { return wide != 0; }

	bool toWideString(uint32 codePage) override;
	bool toMultibyteString(uint32 codePage) override;
	// 8-bit text of 4 bytes or more with a UTF-8 mark or an XML utf-8 declaration in its first
	// 128 bytes becomes UTF-16.
	void detectEncoding();

	// The view is not counted; clearView only detaches the view that is attached.
	void setView(UPlatformControl* newView) { view = newView; }
	void clearView(UPlatformControl* oldView);
	UPlatformControl* getView() const { return view; }
	void setCursor(int32 position) { cursor = position; }
	int32 getCursor() const { return cursor; }

	void updateView();
	void updateFromView();

	// The native editor of a view; each does nothing without one.
	static void setEditorText(UPlatformControl* view, const void* text, bool wide);
	static void getEditorText(UPlatformControl* view, UTextEditorBuffer& buffer);
	static int32 getEditorCursor(UPlatformControl* view);
	static void setEditorCursor(UPlatformControl* view, int32 position);

	bool hasVisibleText() const;
	bool getPreview(String& out, int32 maxChars) const;
	void reset(bool wide);
	void writeText(IBStream* stream, bool wide);

	// The text units before the terminator (bytes for 8-bit text).
	uint32 getTextLength() const;
	// Replaces the text; the width follows the text.
	void setText(const char16* text, uint32 length);
	void setText8(const char8* text, uint32 length);
	// Appends to the text in its own width (8-bit buffers take the UTF-8 form).
	void appendText(const char16* text, uint32 length);
	// Makes sure the last unit is a terminator; an odd UTF-16 fill loses its last byte.
	void terminate();

	CmObject* clone() const override;
	bool storeAttributes(FAttributes& attributes);
	bool restoreAttributes(FAttributes& attributes);
	bool writeAttributes(FAttributes& attributes) override { return storeAttributes(attributes); }
	bool readAttributes(FAttributes& attributes) override { return restoreAttributes(attributes); }
	bool write(FArchive& archive) override;
	bool read(FArchive& archive) override;

private:
	// 8-bit bytes (terminated or not) of a code page into this buffer as UTF-16; false leaves
	// the buffer as it was.
	bool takeWideFrom(const void* bytes, uint32 size, uint32 codePage);

	UPlatformControl* view = nullptr;
	int32 cursor = 0;
	uint8 wide = 1;
};

} // namespace Quillmark
