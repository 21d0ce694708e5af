#pragma once
// The cell definition of a string list: draws its rows (a line for "~-~", the bold row in
// bold, texts translated when asked), walks the rows with one iterator while the view draws
// them, and edits a row's text in place.

#include "gui/lists/UMatrixDef.h"

namespace Quillmark {

class CmIterator;
class CmLinkedList;
class CmString;
class UFont;
class UStringList;

class UStringListDef : public UMatrixDef
{
public:
	SW_OBJECT_CLASS(UStringListDef, UMatrixDef)

	// The strings and the font belong to the list, which outlives its definition's use of them.
	UStringListDef(UStringList* list, CmLinkedList* strings, UFont* font, bool translate);
	// A copy has no list to edit for and sees no strings.
	UStringListDef(const UStringListDef& other);
	~UStringListDef() override;

	CmObject* clone() const override { return new UStringListDef(*this); }

	bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) override;
	bool cellClicked(const Rect& cell, int32 column, int32 row, int32 kind) override;
	bool getRowText(int32 row, String& text) override;
	bool getCellText(int32 column, int32 row, String& text) override;
	void beginDraw() override;
	void rowDrawn() override;
	void endDraw() override;
	// The committed text of the row editor.
	using UMatrixDef::update;
	void update(CmObject* changed, int32 message) override;

	// The list is going: nothing is drawn or edited for it any more.
	void forgetList();
	bool isTranslating() const { return translate; }
	// The row whose text the open editor changes; null without one.
	CmString* getEditedRow() const { return editedRow; }

private:
	CmString* stringAt(int32 row) const;
	void endRowEdit();

	UStringList* list = nullptr;
	CmLinkedList* strings = nullptr;
	UFont* font = nullptr;
	CmIterator* iterator = nullptr;
	int32 iteratedRow = -1;
	// Held while it is edited, so that a row removed meanwhile is recognised as gone.
	CmString* editedRow = nullptr;
	bool translate = false;
};

} // namespace Quillmark
