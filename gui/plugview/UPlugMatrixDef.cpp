/*
 * Answers a matrix view's requests for text, drawing, clicks and edits by asking the plug-in's
 * source, addressed by row and column id. Optional abilities such as tool tips, colours and custom
 * cells are looked up as further interfaces on that source. Calls into the plug-in run through
 * PluginBoundary with a fallback result, and objects in use are retained around them, since the
 * plug-in may call back and replace a source, listener or column. beginDraw gathers what all cells
 * share, drawCell uses it and endDraw drops it. A text edit begun in cellClicked comes back later
 * through update, which relies on the row and column noted at the click.
 */
#include "gui/plugview/UPlugMatrixDef.h"

#include "base/StringObject.h"
#include "base/values/StringValue.h"
#include "graphics/IconFonts.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixScheme.h"
#include "gui/lists/UMatrixView.h"
#include "gui/plugview/PluginBoundary.h"
#include "gui/plugview/UMatrixValue.h"
#include "gui/window/UWindow.h"

#include <cstdio>
#include <memory>

namespace Quillmark {

namespace PlugMatrixDefDetail {

// Sends all pending drawing state before the device is handed out.
constexpr GTK::IDevice::PrepareMode kPrepareAll = GTK::IDevice::PrepareMode(7);

// The units before a terminator, at most the bound.
template <class Char>
int32 boundedLength(const Char* text, int32 bound)
{
	int32 length = 0;
	// The bound is tested first, so text[bound] is not read. With a bound of 4, "ab" gives 2 and
	// "abcdef" gives 4.
	while(length < bound && text[length])
		length++;
	return length;
}

// Writes into the tool tip's text; lives on the caller's stack.
class ToolTipResult final : public IStringResultUTF16
{
public:
	explicit ToolTipResult(String& target) : target(target) {}
	tresult queryInterface(const FUID&, void** obj) override
	{
		if(obj)
			*obj = nullptr;
		return ResultNoInterface;
	}
	// A fixed count, because the object lives on the stack and must not be deleted by a release.
	// It is gone once getTooltip returns, whatever references were taken.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	void setText(const char16* text, int32 length) override
	{
		if(!text || length <= 0)
		{
			target.assign(u"");
			return;
		}
		// The stated length is only an upper limit: with a length of 10 and a terminator at index
		// 3, three units are taken.
		const int32 bound = length < kMaxMatrixText ? length : kMaxMatrixText;
		target.assign(text, boundedLength(text, bound), false);
	}

private:
	String& target;
};

// A glyph or colour name from the plug-in, bounded.
std::string boundedName(const char8* name)
{
	return name ? std::string(name, size_t(boundedLength(name, kMaxMatrixName))) : std::string();
}

} // namespace PlugMatrixDefDetail

UPlugMatrixDef::UPlugMatrixDef(UMatrixValue* owner) : value(owner)
{
}

UPlugMatrixDef::~UPlugMatrixDef()
{
	// addColumn took over one reference per column; this gives them back.
	for(UPlugColDef* column : columns)
		column->release();
	// The last release may run the plug-in's destructor, so it goes through the boundary like any
	// other call.
	if(IMatrixSource* old = source)
		PluginBoundary::run([&] { old->release(); });
	if(IMatrixSelectionListener* old = selectionListener)
		PluginBoundary::run([&] { old->release(); });
	if(IMatrixSortListener* old = sortListener)
		PluginBoundary::run([&] { old->release(); });
}

// ---- what the value asks ----

namespace PlugMatrixDefDetail {

// Swaps a retained plug-in pointer; null clears the slot. The new object is retained before the
// old one is released, and the slot is already updated by then, so code that calls back during the
// release finds the new pointer and not the dying one.
template <class I>
void replaceHeld(I*& slot, I* replacement)
{
	if(replacement == slot)
		return;
	if(replacement)
		PluginBoundary::run([&] { replacement->addRef(); });
	I* old = slot;
	slot = replacement;
	if(old)
		PluginBoundary::run([&] { old->release(); });
}

} // namespace PlugMatrixDefDetail

void UPlugMatrixDef::setDataSource(IMatrixSource* newSource)
{
	PlugMatrixDefDetail::replaceHeld(source, newSource);
}

void UPlugMatrixDef::setSelectionListener(IMatrixSelectionListener* listener)
{
	PlugMatrixDefDetail::replaceHeld(selectionListener, listener);
}

void UPlugMatrixDef::setSortListener(IMatrixSortListener* listener)
{
	PlugMatrixDefDetail::replaceHeld(sortListener, listener);
}

void UPlugMatrixDef::setColumnSetup(const char8* setup)
{
	// The text is copied, so the caller's buffer may go away. Without a view it waits here until
	// setMatrixView applies it.
	columnSetup = setup ? setup : "";
	if(UMatrixView* view = getMatrixView())
		if(UColumnList* list = view->getColumnList())
			list->setSetupString(columnSetup.c_str());
}

void UPlugMatrixDef::addColumn(UPlugColDef* column)
{
	// No reference is added: the caller's passes to the model, which releases it in removeColumns
	// or the destructor.
	if(column)
		columns.push_back(column);
}

void UPlugMatrixDef::removeColumns()
{
	std::vector<UPlugColDef*> gone;
	// The member is emptied before the first release, so code reached from a release cannot find a
	// column that is going away.
	gone.swap(columns);
	for(UPlugColDef* column : gone)
		column->release();
}

UPlugColDef* UPlugMatrixDef::getColumn(int32 number) const
{
	// A column's number is its position in the order of adding. Callers may hold a number from
	// before removeColumns, so it is checked against the current range.
	return number >= 0 && number < int32(columns.size()) ? columns[size_t(number)] : nullptr;
}

int32 UPlugMatrixDef::findColumn(const char8* id) const
{
	if(!id)
		return -1;
	// With duplicate ids the first column added wins.
	for(size_t index = 0; index < columns.size(); index++)
		if(columns[index]->getId() == id)
			return int32(index);
	return -1;
}

bool UPlugMatrixDef::isValueEnabled() const
{
	// Once the value has gone the list counts as disabled: cells are dimmed and clicks refused.
	return value && value->isEnabled();
}

// ---- attaching ----

void UPlugMatrixDef::setMatrixView(UMatrixView* view)
{
	// The base gets the view first, because viewAttached below may lead the plug-in back into the
	// value, which looks the view up through this model.
	UMatrixDef::setMatrixView(view);
	// Detaching replays nothing; the row count and column setup stay stored for the next view.
	if(!view)
		return;
	view->setRowCount(rowCount);
	if(!columnSetup.empty())
		if(UColumnList* list = view->getColumnList())
			list->setSetupString(columnSetup.c_str());
	if(sortListener)
	{
		// The listener may replace itself from inside the call; the extra reference keeps it alive
		// until it returns.
		IPtr<IMatrixSortListener> keep(sortListener);
		PluginBoundary::run([&] { keep->viewAttached(); });
	}
	applyColors();
}

void UPlugMatrixDef::applyColors()
{
	IPtr<FUnknown> keepSource(source);
	IPtr<IMatrixColors> colors = PluginBoundary::faceOf<IMatrixColors>(source);
	if(!colors)
		return;
	for(int32 index = 0; index < UMatrixScheme::kColorCount; index++)
	{
		// A new string for each colour, so that an index the plug-in leaves unanswered cannot
		// inherit the name before it.
		IPtr<StringObject> name = owned(new StringObject);
		IString* face = name.get();
		// A colour the plug-in declines keeps its present setting, as does one with an empty name
		// below.
		if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return colors->getColorName(index, face); }) != ResultOk)
			continue;
		String copy(static_cast<const String&>(*name));
		copy.toMultiByte(kCP_UTF8);
		const std::string bounded = PlugMatrixDefDetail::boundedName(copy.text8());
		if(!bounded.empty())
			setColorByName(index, bounded.c_str());
	}
}

// ---- selection ----

bool UPlugMatrixDef::rowSelected(int32 row)
{
	// Both notifications can end in the plug-in dropping its references to this model or to the
	// value, so each is held while it is in use.
	IPtr<UPlugMatrixDef> keep(this);
	if(value)
	{
		IPtr<UMatrixValue> keepValue(value);
		value->selectionChanged();
	}
	// The listener is read after the value has spoken, so one that was replaced meanwhile is
	// respected. A negative row reaches the value but not the listener.
	if(row >= 0 && selectionListener)
	{
		IPtr<IMatrixSelectionListener> listener(selectionListener);
		PluginBoundary::run([&] { listener->rowSelected(row); });
	}
	return true;
}

bool UPlugMatrixDef::rowDeselected(int32 row)
{
	// The value is not told of a deselection; this goes to the plug-in's listener alone.
	if(row >= 0 && selectionListener)
	{
		IPtr<UPlugMatrixDef> keep(this);
		IPtr<IMatrixSelectionListener> listener(selectionListener);
		PluginBoundary::run([&] { listener->rowDeselected(row); });
	}
	return true;
}

// ---- texts ----

bool UPlugMatrixDef::readCellText(IMatrixSource& from, int32 row, const UPlugColDef& column, String& text) const
{
	const char16* given = nullptr;
	tresult result =
	    PluginBoundary::guarded<tresult>(ResultFalse, [&] { return from.getCellText(row, column.getId().c_str(), &given); });
	// Success with a null pointer counts as no text. The pointer belongs to the plug-in, so the
	// text is copied at once.
	if(result != ResultOk || !given)
		return false;
	text.assign(given, PlugMatrixDefDetail::boundedLength(given, kMaxMatrixText), false);
	return true;
}

bool UPlugMatrixDef::hasTooltip()
{
	// Asked anew each time, so the answer follows a change of source.
	return bool(PluginBoundary::faceOf<IMatrixToolTips>(source));
}

void UPlugMatrixDef::getTooltip(int32 column, int32 row, String& text, const Rect&)
{
	UPlugColDef* definition = getColumn(column);
	IPtr<IMatrixToolTips> tips = PluginBoundary::faceOf<IMatrixToolTips>(source);
	if(!definition || !tips)
		return;
	IPtr<UPlugColDef> keepColumn(definition);
	PlugMatrixDefDetail::ToolTipResult result(text);
	// A failed call may already have written something through the result object, so the text is
	// cleared.
	if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return tips->getToolTip(row, definition->getId().c_str(), &result); }) !=
	   ResultOk)
		text.assign(u"");
}

bool UPlugMatrixDef::getCellText(int32 column, int32 row, String& text)
{
	UPlugColDef* definition = getColumn(column);
	if(!definition)
		return false;
	if(definition->getType() == UPlugColDef::kRowNumber)
	{
		char8 number[16];
		// Rows count from 0 inside and from 1 on screen: row 0 reads "1". The longest int32 takes
		// 11 characters, so 16 leave room for the terminator.
		std::snprintf(number, sizeof(number), "%d", row + 1);
		text.assign(number);
		return true;
	}
	// Column types other than text and row number have no text to offer.
	if(definition->getType() != UPlugColDef::kText || !source)
		return false;
	IPtr<IMatrixSource> keep(source);
	return readCellText(*keep, row, *definition, text);
}

// ---- drawing ----

void UPlugMatrixDef::preparePass(DrawPass& made, const GTK::Font& fallback) const
{
	UMatrixView* view = getMatrixView();
	made.source = IPtr<IMatrixSource>(source);
	made.extension = PluginBoundary::faceOf<IMatrixCellExtension>(source);
	made.scheme = Core::ReferencePtr<UMatrixScheme>::adopt(view ? view->getMatrixScheme() : nullptr);
	const GTK::Font font = made.scheme ? made.scheme->getFont() : fallback;
	// Three copies of one font that differ just in colour, so drawCell can pick one instead of
	// recolouring a font for each cell.
	made.selected = made.enabled = made.dimmed = font;
	made.selected.setColor(getColor(UMatrixScheme::kSelectedTextColor));
	made.enabled.setColor(getColor(UMatrixScheme::kForeColor));
	made.dimmed.setColor(getColor(UMatrixScheme::kDimmedTextColor));
	made.valueEnabled = isValueEnabled();
}

void UPlugMatrixDef::beginDraw()
{
	// The old pass goes first, so an early return leaves none behind and drawCell then prepares
	// each cell by itself.
	pass.reset();
	if(!getMatrixView() || !source)
		return;
	auto made = std::make_unique<DrawPass>();
	preparePass(*made, GTK::Font());
	// Without the list's looks each cell takes the font the client set.
	if(made->scheme)
		pass = std::move(made);
}

void UPlugMatrixDef::endDraw()
{
	// Drops the references the pass held on source, extension and scheme, so they last no longer
	// than one round of drawing.
	pass.reset();
}

bool UPlugMatrixDef::drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row)
{
	UMatrixView* view = getMatrixView();
	UPlugColDef* definition = getColumn(column);
	if(!source || !view || !definition)
		return false;
	// Outside a pass (or after the source changed in one) the cell prepares its own.
	DrawPass local;
	// The source pointer is compared because a pass made for another source would also carry that
	// source's extension.
	if(!pass || pass->source.get() != source)
		preparePass(local, device.getFont());
	const DrawPass& shared = pass && pass->source.get() == source ? *pass : local;
	// A listener called from here may replace the source or drop the column.
	IPtr<IMatrixSource> keep(shared.source);
	IPtr<UPlugColDef> keepColumn(definition);
	// Points into the column's string; keepColumn above keeps it valid even if a plug-in call
	// removes the columns.
	const char8* id = definition->getId().c_str();
	IMatrixCellExtension* extension = shared.extension.get();
	bool enabled = shared.valueEnabled;
	// The plug-in is asked about a cell only if the value itself is enabled, and a failed call
	// counts as disabled.
	if(enabled && extension)
		enabled = PluginBoundary::guarded<int32>(0, [&] { return extension->isCellEnabled(row, id); }) != 0;
	// Selection wins over dimming: a disabled cell in a selected row gets the selected text
	// colour.
	const GTK::Font& font = view->isRowSelected(row) ? shared.selected : (enabled ? shared.enabled : shared.dimmed);
	if(!(device.getFont() == font))
		device.setFont(font);
	// Handed to the extension by address, so the plug-in can change it even when it leaves the
	// drawing to us; the glyph branch below uses the result.
	GTK::Color textColor = font.getColor();

	if(extension)
		if(Graphics::IDrawDevice* target = device.DEPRECATED_toDrawDevice(PlugMatrixDefDetail::kPrepareAll))
		{
			tresult drawn = PluginBoundary::guarded<tresult>(ResultFalse, [&] {
				return extension->drawCell(target, &textColor, row, id, cell.left, cell.top, cell.getWidth(), cell.getHeight());
			});
			// Any other result means the plug-in did not draw the cell, and the built-in drawing
			// for the column type follows.
			if(drawn == ResultOk)
				return true;
		}

	const int32 type = definition->getType();
	if(type == UPlugColDef::kRowNumber)
	{
		char8 digits[16];
		const int32 count = std::snprintf(digits, sizeof(digits), "%d", row + 1);
		// Zero-filled, and at most 15 units are copied, so the text is always terminated. Digits
		// and the minus sign keep their codes when widened.
		char16 number[16] = {};
		for(int32 i = 0; i < count && i < 15; i++)
			number[i] = char16(digits[i]);
		device.drawStringInRect(number, cell, uint32(definition->getAlignment()), kRowNumberInset);
		return true;
	}
	if(type == UPlugColDef::kText)
	{
		const char16* given = nullptr;
		if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return keep->getCellText(row, id, &given); }) != ResultOk ||
		   !given)
			return false;
		// A text that ends within the bound is drawn where it is; a longer one from a copy.
		const int32 length = PlugMatrixDefDetail::boundedLength(given, kMaxMatrixText);
		// A length equal to the bound means no terminator was seen, so the units are copied into a
		// string that adds its own.
		if(length < kMaxMatrixText)
			device.drawStringInRect(given, cell, uint32(definition->getAlignment()), kTextInset);
		else
		{
			std::u16string bounded(given, size_t(length));
			device.drawStringInRect(bounded.c_str(), cell, uint32(definition->getAlignment()), kTextInset);
		}
		return true;
	}
	UMatrixScheme* scheme = shared.scheme.get();
	if(type == UPlugColDef::kCheck || type == UPlugColDef::kCheckWhenOn || type == UPlugColDef::kState ||
	   type == UPlugColDef::kBitmapStrip)
	{
		bool state = false;
		if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return keep->getCellState(row, id, &state); }) != ResultOk)
			return false;
		if(type == UPlugColDef::kBitmapStrip)
		{
			auto* bitmap = castTo<UBitmap>(definition->getBitmap());
			// A height below 2 would make each half zero pixels high.
			if(!bitmap || bitmap->getWidth() <= 0 || bitmap->getHeight() < 2)
				return false;
			const int32 width = bitmap->getWidth();
			const int32 half = bitmap->getHeight() / 2;
			// The strip holds two pictures, off above on. A bitmap 16 wide and 33 high has halves
			// of 16, so the on state takes rows 16 to 32 and the odd last row is unused.
			const Rect source(0, state ? half : 0, width, state ? 2 * half : half);
			// Centred without scaling: a width of 16 in a cell of 40 starts 12 in. A picture wider
			// than the cell gives a negative offset and sticks out on both sides.
			const int32 left = cell.left + (cell.getWidth() - width) / 2;
			const int32 top = cell.top + (cell.getHeight() - half) / 2;
			const Rect target(left, top, left + width, top + half);
			device.drawBitmap(bitmap, source, target, 0);
			return true;
		}
		if(!scheme)
			return false;
		if(type == UPlugColDef::kCheck)
			scheme->drawSecondState(device, cell, state, true);
		else if(type == UPlugColDef::kCheckWhenOn)
		{
			// The off state is left blank, yet the cell counts as drawn.
			if(state)
				scheme->drawSecondState(device, cell, true, false);
		}
		else
			scheme->drawFirstState(device, cell, state, true);
		return true;
	}
	if(type == UPlugColDef::kGlyph)
	{
		std::string glyph;
		const char8* given = nullptr;
		// A non-empty name for this cell wins; otherwise the column's default glyph is used.
		if(extension && PluginBoundary::guarded<tresult>(ResultFalse, [&] { return extension->getCellIcon(row, id, &given); }) ==
		                    ResultOk &&
		   given && *given)
			glyph = PlugMatrixDefDetail::boundedName(given);
		else
			glyph = definition->getGlyph();
		std::unique_ptr<IconFonts::Icon> icon(IconFonts::findGlyphProvider(glyph.c_str()));
		if(!icon)
			return false;
		// Takes the colour the extension may have changed above, not the one in the font.
		icon->setColor(textColor);
		icon->setSize(font.getSize());
		IconFonts::drawIconGlyph(device, icon.get(), cell, uint32(definition->getAlignment()));
		return true;
	}
	return false;
}

// ---- clicks and edits ----

bool UPlugMatrixDef::cellClicked(const Rect& cell, int32 column, int32 row, int32 kind)
{
	UMatrixView* view = getMatrixView();
	UPlugColDef* definition = getColumn(column);
	if(!isValueEnabled() || !source || !definition || !definition->hasFlag(UPlugColDef::kClickable))
		return false;
	IPtr<UPlugMatrixDef> keepSelf(this);
	IPtr<IMatrixSource> keep(source);
	IPtr<UPlugColDef> keepColumn(definition);
	const char8* id = definition->getId().c_str();
	// A double click passes in any window state, a single one only in state 2, and without a
	// window neither does. Clicks of another kind skip this test.
	if(definition->hasFlag(UPlugColDef::kRestrictedClick) && kind == kMouseClick)
	{
		UWindow* window = view ? view->getWindow() : nullptr;
		const bool doubleClick = window && window->getClickCount() >= 2;
		if(!doubleClick && (!window || window->getWindowState() != 2))
			return false;
	}
	if(IPtr<IMatrixCellExtension> extension = PluginBoundary::faceOf<IMatrixCellExtension>(keep.get()))
	{
		// The extension hears of the click before the enabled test, so it can handle one on a
		// disabled cell. Only if it declines does that test decide about the built-in reaction.
		if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return extension->cellClicked(row, id); }) == ResultOk)
			return true;
		if(PluginBoundary::guarded<int32>(0, [&] { return extension->isCellEnabled(row, id); }) == 0)
			return false;
	}
	const int32 type = definition->getType();
	if(type == UPlugColDef::kRowNumber)
		return false;
	if(type == UPlugColDef::kText)
	{
		String text;
		// If the source has no text for the cell, the click falls through and toggles the cell's
		// state instead.
		if(readCellText(*keep, row, *definition, text))
		{
			if(!view)
				return false;
			text.toWideString();
			// Noted before the edit starts, because update learns of the finished text but not of
			// the cell it belongs to.
			editedRow = row;
			editedColumn = column;
			view->beginTextEdit(cell, text.text16() ? text.text16() : u"", this, 0, definition->getAlignment());
			return true;
		}
	}
	bool state = false;
	if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return keep->getCellState(row, id, &state); }) != ResultOk)
		return false;
	// The opposite of the state just read is written, and the row is repainted only if the plug-in
	// accepts it. The click counts as handled either way.
	if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return keep->setCellState(row, id, !state); }) == ResultOk && view)
		view->invalidateRow(row);
	return true;
}

void UPlugMatrixDef::update(CmObject* changed, int32 message)
{
	UMatrixView* view = getMatrixView();
	// The type is checked by name first, which is what allows the static cast below.
	if(changed && changed->isTypeOf("Binding::StringValue", true))
	{
		UPlugColDef* definition = getColumn(editedColumn);
		// The columns or the source may have changed since the edit began, so the noted cell is
		// checked again.
		if(!definition || definition->getType() != UPlugColDef::kText || editedRow < 0 || !source)
			return;
		IPtr<UPlugMatrixDef> keepSelf(this);
		IPtr<IMatrixSource> keep(source);
		String text;
		static_cast<Binding::StringValue*>(changed)->toString(text);
		text.toWideString();
		// Row and id are copied, since setCellText may lead to a new edit or to the removal of the
		// column.
		const int32 row = editedRow;
		const std::string id = definition->getId();
		if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return keep->setCellText(row, id.c_str(), text.text16() ? text.text16() : u""); }) ==
		       ResultOk &&
		   view)
			view->invalidateRow(row);
		return;
	}
	UColumnList* list = view ? view->getColumnList() : nullptr;
	// Only a change of sorting in our own view's list is reported, and only if someone listens.
	if(list && changed == list && (list->getFlags() & UColumnList::kSortChanged) && sortListener)
	{
		IPtr<UPlugMatrixDef> keepSelf(this);
		IPtr<IMatrixSortListener> listener(sortListener);
		UPlugColDef* sorted = getColumn(list->getSortColumn());
		// An empty id tells the listener that no known column is sorted. Id and direction are read
		// before the call, so the listener may alter the list.
		const std::string id = sorted ? sorted->getId() : std::string();
		const bool descending = (list->getFlags() & UColumnList::kSortInverse) != 0;
		PluginBoundary::run([&] { listener->sortChanged(id.c_str(), descending); });
		return;
	}
	UMatrixDef::update(changed, message);
}

} // namespace Quillmark
