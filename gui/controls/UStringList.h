#pragma once
// A one-column list of texts in a matrix view. The rows are owned strings; the selected row's
// index (-1 for none) is published through an integer value that a controller can listen to,
// and every selection change reaches it as a committed edit. Rows can be edited in place by a
// click or a double click, drawn translated, and copied to the clipboard from the context menu.

#include "base/CmLinkedList.h"
#include "base/values/IntValue.h"
#include "graphics/UFont.h"
#include "gui/lists/UMatrixView.h"

namespace Quillmark {

class CmContainer;
class CmString;
class UStringListDef;

class UStringList : public UMatrixView
{
public:
	SW_OBJECT_CLASS(UStringList, UMatrixView)

	// The list style bits.
	enum ListStyle : int32
	{
		kEditOnDoubleClick = 0x1,
		kEditOnClick = 0x2,
		kTranslated = 0x4,
		kCopyToClipboard = 0x8
	};

	// The tag of the context menu's "Copy To Clipboard".
	static constexpr int32 kCopyTag = 1234;
	// Pixels between a row's text and the column's edges.
	static constexpr int32 kTextInset = 3;
	static constexpr int32 kColumnSlack = 6;

	// The view style is the matrix view's; a title shows a column header with it.
	UStringList(const Rect& rect, uint64 viewStyle, int32 listStyle, const char16* title);
	UStringList(const UStringList&) = delete;
	~UStringList() override;

	// A list of the same frame and styles with copies of the rows, the font, the bold row and
	// the selection; it has a definition of its own.
	CmObject* clone() const override;
	int32 notify(FMessage* message) override;

	// ---- rows ----
	void addString(const char16* text);
	// At the end when the index equals the count.
	void insertString(int32 index, const char16* text);
	void addSortedString(const char16* text);
	void setString(int32 index, const char16* text);
	// An empty text for a missing row.
	const String& getString(int32 index) const;
	void removeString(int32 index);
	virtual void removeAll();
	int32 getCount() const { return strings.count(); }
	// Copies of the container's strings replace the rows.
	void setStrings(const CmContainer& container);
	void setFont(const UFont& newFont);
	const UFont& getFont() const { return font; }
	// Widens the view to the widest row plus the margin, at most to the maximum; never narrows.
	void fitWidthToStrings(int32 margin, int32 maximum);
	void setBoldRow(int32 row) { boldRow = row; }
	int32 getBoldRow() const { return boldRow; }
	int32 getListStyle() const { return listStyle; }

	// ---- the selection ----
	int32 getSelection() const { return selection->getValue(); }
	void setSelection(int32 index);
	// The value holds no reference to the controller.
	void setListener(FUnknown* controller, int32 tag);
	Binding::IntValue* getSelectionValue() const { return selection.get(); }
	void selectRow(int32 row) override;
	void deselectRow(int32 row) override;
	void deselectAll() override;

	// The editor's committed text for the row, when the row is still there.
	void commitRowEdit(CmString* row, const String& text);
	UStringListDef* getStringListDef() const { return definition; }
	// The rows as the list holds them.
	const CmLinkedList& getStrings() const { return strings; }
	uint64 getViewStyle() const { return viewStyle; }
	// Null without a title.
	const char16* getTitle() const { return title.isEmpty() ? nullptr : title.text16(); }

protected:
	// The row count and the selection's range follow the rows.
	void rowsChanged();
	// With automatic column width, the column grows to take the text.
	void widenFor(const ConstString& text);
	void setSelectionEdit(int32 index);
	// The shown text of a row as it would be drawn.
	String shownText(const CmString& row) const;
	// The rows and the row iteration change: the definition lets go of its walk.
	void rowsEdited();
	void copyStateFrom(const UStringList& other);
	// Rows go in and out through here: the definition's walk never outlives them.
	CmLinkedList strings;

private:
	void copyToClipboard();
	bool automaticWidth() const;

	UStringListDef* definition = nullptr;
	IPtr<Binding::IntValue> selection;
	UFont font;
	uint64 viewStyle = 0;
	String title;
	int32 listStyle = 0;
	int32 boldRow = -1;
	int32 selecting = 0;
};

} // namespace Quillmark
