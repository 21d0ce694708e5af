/*
 * Draws, reads and edits the rows of a string list through pointers it borrows from that list. A
 * drawing pass runs from beginDraw() over drawCell() and rowDrawn() to endDraw(), and meanwhile
 * stringAt() can take the current row from an iterator instead of looking it up. An edit starts in
 * cellClicked(), which holds on to the row, and its text returns through update() to the list's
 * commitRowEdit(). After forgetList() the borrowed pointers are null, and drawing and editing have
 * nothing to act on.
 */
#include "gui/controls/UStringListDef.h"

#include "base/CmLinkedList.h"
#include "base/CmString.h"
#include "base/values/StringValue.h"
#include "components/Translator.h"
#include "graphics/UFont.h"
#include "graphics/gtk/Pen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UTextEdit.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

namespace UStringListDefDetail {

constexpr char16 kSeparatorText[] = u"~-~";
constexpr int32 kLeftAligned = 1;

} // namespace UStringListDefDetail

UStringListDef::UStringListDef(UStringList* list, CmLinkedList* strings, UFont* font, bool translate)
: list(list), strings(strings), font(font), translate(translate)
{
}

// The iterator and the edited row also keep their null defaults, so the two objects never delete
// the same iterator or release the same row twice.
UStringListDef::UStringListDef(const UStringListDef& other) : UMatrixDef(other), translate(other.translate) {}

UStringListDef::~UStringListDef()
{
	endDraw();
	endRowEdit();
}

void UStringListDef::forgetList()
{
	endDraw();
	endRowEdit();
	list = nullptr;
	strings = nullptr;
	font = nullptr;
}

void UStringListDef::endRowEdit()
{
	if(editedRow)
		editedRow->release();
	editedRow = nullptr;
}

CmString* UStringListDef::stringAt(int32 row) const
{
	if(!strings || row < 0)
		return nullptr;
	// The iterator answers just for the row it stands on; other rows, and calls outside a drawing
	// pass, are looked up by index.
	if(iterator && !iterator->done() && iteratedRow == row)
		return static_cast<CmString*>(iterator->current());
	return static_cast<CmString*>(strings->at(row));
}

void UStringListDef::beginDraw()
{
	// Deletes the iterator of a pass that was begun but not ended.
	endDraw();
	if(strings)
		iterator = strings->newIterator();
	iteratedRow = 0;
}

void UStringListDef::rowDrawn()
{
	if(!iterator)
		return;
	iterator->next();
	iteratedRow++;
}

void UStringListDef::endDraw()
{
	// Can be called at any time and repeatedly, since deleting null does nothing. The row of -1
	// matches no request, because stringAt() refuses negative rows.
	delete iterator;
	iterator = nullptr;
	iteratedRow = -1;
}

bool UStringListDef::drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row)
{
	using namespace UStringListDefDetail;
	CmString* text = stringAt(row);
	if(!text || !font)
		return true;
	// Read before the device's font is replaced, so the color already set there carries over to
	// the separator line or the row's text.
	const GTK::Color color = device.getFont().getColor();
	// The stored text is compared, before translation. In a cell with top 40 and height 20 the
	// line lies at 50.
	if(static_cast<const ConstString&>(*text).compare(ConstString(kSeparatorText)) == 0)
	{
		const int32 middle = cell.top + cell.getHeight() / 2;
		device.setPen(GTK::Pen(color, 1, false));
		device.moveTo(Point(cell.left, middle));
		device.lineTo(Point(cell.right, middle));
		return true;
	}
	// A copy, so that the color and the bold style of one row do not stick to the list's font.
	GTK::Font rowFont(*font);
	rowFont.setColor(color);
	if(list && row == list->getBoldRow())
		rowFont.addStyle(GTK::Font::kBold);
	device.setFont(rowFont);
	Rect place = cell;
	place.left += UStringList::kTextInset;
	const char16* shown = text->text16();
	if(translate)
		if(Translator* translator = Translator::instance())
			if(const char16* translated = translator->translate16(shown))
				shown = translated;
	device.drawStringInRect(shown, place, UTextDisplay::deviceTextFlags(kLeftAligned), 0);
	return true;
}

bool UStringListDef::getRowText(int32 row, String& text)
{
	CmString* string = strings ? static_cast<CmString*>(strings->at(row)) : nullptr;
	if(!string)
		return false;
	// Gives the stored text even when the list draws translations.
	text = *string;
	return true;
}

bool UStringListDef::getCellText(int32 column, int32 row, String& text)
{
	return getRowText(row, text);
}

bool UStringListDef::cellClicked(const Rect& cell, int32 column, int32 row, int32 kind)
{
	using namespace UStringListDefDetail;
	if(!list || row < 0)
		return false;
	const int32 style = list->getListStyle();
	if(!(style & (UStringList::kEditOnDoubleClick | UStringList::kEditOnClick)))
		return false;
	// With both edit styles set, the double click rule wins: a single click is turned down here.
	// Without a window there is no click count to test and the edit goes ahead.
	if(kind == kMouseClick && (style & UStringList::kEditOnDoubleClick))
		if(UWindow* window = list->getWindow(); window && window->getClickCount() != 2)
			return false;
	CmString* text = stringAt(row);
	if(!text)
		return true;
	list->beginTextEdit(cell, text->text16(), this, 0, 0);
	if(auto* editor = castTo<UTextEdit>(list->getEditControl()))
	{
		if(font)
			editor->setTextStyle(*font);
		editor->setAlignment(kLeftAligned);
	}
	// Done after beginTextEdit(): if that call makes an earlier editor commit, update() still
	// finds that editor's row here.
	endRowEdit();
	editedRow = text;
	editedRow->addRef();
	return true;
}

void UStringListDef::update(CmObject* changed, int32 message)
{
	if(changed && changed->isTypeOf("Binding::StringValue", true) && message == 1)
	{
		if(!list || !editedRow)
			return;
		String text;
		static_cast<Binding::Value*>(changed)->toString(text);
		// A reference of its own, since the commit reaches the selection's listener, and a
		// listener that starts another edit would make endRowEdit() release the row during the
		// call.
		IPtr<CmString> row(editedRow);
		list->commitRowEdit(row.get(), text);
		return;
	}
	UMatrixDef::update(changed, message);
}

} // namespace Quillmark
