/*
 * Stores the metrics, colours, font and bitmaps that a tree viewer reads to lay out and paint its
 * rows. The viewer asks for them through the ITreeScheme getters each time it measures or draws,
 * so a changed value shows at the next measuring or painting; the inline setters only store and
 * repaint nothing. The font also depends on a drawing state shared by the whole process, which has
 * to be set before getTextFont is asked. Bitmaps set by hand have to be set again after update(),
 * which drops them.
 */
#pragma once
// The tree scheme: colours and the list font from the view scheme current when it is made,
// the default row and indent metrics, the built-in folder glyph and the expander box.

#include "graphics/UBitmap.h"
#include "gui/trees/ITreeScheme.h"

namespace Quillmark {

class UScheme;

class GTreeSchemeImpl : public Core::ReferenceImpl<ITreeScheme>
{
public:
	GTreeSchemeImpl();
	~GTreeSchemeImpl() override;
	// Copying is barred, so everyone who holds this object sees the same settings and one setter
	// call reaches them all.
	GTreeSchemeImpl(const GTreeSchemeImpl&) = delete;
	GTreeSchemeImpl& operator=(const GTreeSchemeImpl&) = delete;

	// Fonts and colours again from the view scheme; the bitmaps go.
	void update();
	// The bitmaps are kept in IPtr members, so the scheme has its own hold on them until they are
	// replaced, dropped by update() or the scheme goes.
	void setFolderBitmaps(UBitmap* closed, UBitmap* open);
	void setExpanderBitmaps(UBitmap* collapsed, UBitmap* expanded);
	void setBackgroundStandardColor(GTK::StandardColor index);
	void setTextColorValue(uint32 argb);
	// Hands out the bare pointer without adding a reference, and it can be null.
	UScheme* getViewScheme() const { return viewScheme; }

	// The process-wide drawing state that getTextFont reads.
	static void setDrawSelected(bool on);
	// Static like the selected state: a value set for one row stays in force for every other
	// scheme and viewer until it is set again.
	static void setDrawEnabled(bool on);

	void attached(CmObject* viewer) override;
	void removed(CmObject*) override {}
	// The one getter here that is not const, since its answer follows the drawing state and not
	// just a stored field.
	const GTK::Font& getTextFont() override;
	uint32 getTextColorValue() const override { return textColorValue; }
	const GTK::Color& getBackgroundColor() const override;
	const GTK::Color& getLineColor() const override { return lineColor; }
	const GTK::Color& getSeparatorColor() const override { return separatorColor; }
	const GTK::Color& getSelectedTextColor() const override { return selectedTextColor; }
	const GTK::Color& getFocusColor() const override { return focusColor; }
	const GTK::Color& getSelectionColor() const override { return selectionColor; }
	const GTK::Color& getDropTargetColor() const override { return dropTargetColor; }
	const GTK::Color& getFolderColor() const override { return folderColor; }
	const GTK::Color& getExtraColor() const override { return extraColor; }
	const GTK::Color& getGridColor() const override { return gridColor; }
	const GTK::Color& getRowSelectionColor() const override { return rowSelectionColor; }
	const GTK::Color& getDisabledTextColor() const override { return disabledTextColor; }
	int32 getLineMode() const override { return lineMode; }
	bool drawFolderBitmap(GTK::IDevice& port, const Rect& rect, bool open, bool flag) override;
	void drawFolderIcon(GTK::IDevice& port, const Rect& rect, bool open, bool flag) override;
	void drawExpander(GTK::IDevice& port, const Rect& rect, bool expanded, bool hover) override;
	void fillLabelBackground(GTK::IDevice& port, const Rect& rect) override;
	// Empty on purpose of the interface: this scheme paints nothing extra behind a label here, and
	// fillLabelBackground is the call that does the filling.
	void drawLabelBackground(GTK::IDevice&, const Rect&) override {}
	void drawFocusFrame(GTK::IDevice& port, const Rect& rect) override;
	void drawRowBackground(GTK::IDevice&, const Rect&, int32) override {}
	void reserved1() override {}
	void reserved2() override {}
	// Viewers divide by the row height: it is never below 1.
	int32 getRowHeight() const override { return rowHeight < 1 ? 1 : rowHeight; }
	int32 getIndent() const override { return indent; }
	int32 getExpanderWidth() const override { return expanderWidth; }
	int32 getLeftMargin() const override { return leftMargin; }
	int32 getTopMargin() const override { return topMargin; }
	int32 getTextPadding() const override { return textPadding; }
	int32 getCellSpacing() const override { return cellSpacing; }
	int32 getExpanderSize() const override { return expanderSize; }
	void setTextFont(const GTK::Font& font) override;
	// Both margins change together. The viewer adds the left one to the x of every depth and the
	// top one to the y of every row.
	void setMargins(int32 left, int32 top) override
	{
		leftMargin = left;
		topMargin = top;
	}
	// Stored as given; the lower bound is applied on reading, so after setRowHeight(0) the getter
	// returns 1.
	void setRowHeight(int32 value) override { rowHeight = value; }
	void setIndent(int32 value) override { indent = value; }
	void setExpanderWidth(int32 value) override { expanderWidth = value; }
	void setTextPadding(int32 value) override { textPadding = value; }
	void setCellSpacing(int32 value) override { cellSpacing = value; }
	void setExpanderSize(int32 value) override { expanderSize = value; }
	// Writes backgroundColor only; listBackgroundColor is a separate field that no inline setter
	// touches.
	void setBackgroundColor(const GTK::Color& color) override { backgroundColor = color; }
	void setLineColor(const GTK::Color& color) override { lineColor = color; }
	void setSeparatorColor(const GTK::Color& color) override { separatorColor = color; }
	void setSelectedTextColor(const GTK::Color& color) override { selectedTextColor = color; }
	void setFocusColor(const GTK::Color& color) override { focusColor = color; }
	void setSelectionColor(const GTK::Color& color) override { selectionColor = color; }
	void setDropTargetColor(const GTK::Color& color) override { dropTargetColor = color; }
	void setFolderColor(const GTK::Color& color) override { folderColor = color; }
	void setExtraColor(const GTK::Color& color) override { extraColor = color; }
	void setGridColor(const GTK::Color& color) override { gridColor = color; }
	void setRowSelectionColor(const GTK::Color& color) override { rowSelectionColor = color; }
	void setDisabledTextColor(const GTK::Color& color) override { disabledTextColor = color; }
	void setLineMode(int32 value) override { lineMode = value; }

private:
	// Alpha is in the top byte, so the default is opaque black.
	uint32 textColorValue = 0xFF000000u;
	GTK::Color lineColor;
	GTK::Color separatorColor;
	GTK::Color selectedTextColor;
	GTK::Color focusColor;
	GTK::Color listBackgroundColor;
	GTK::Color selectionColor;
	GTK::Color dropTargetColor;
	GTK::Color folderColor;
	GTK::Color extraColor;
	GTK::Color gridColor;
	GTK::Color rowSelectionColor;
	GTK::Color disabledTextColor;
	int32 lineMode = 1;
	// All four bitmaps start out null.
	IPtr<UBitmap> closedFolder;
	IPtr<UBitmap> openFolder;
	IPtr<UBitmap> collapsedExpander;
	IPtr<UBitmap> expandedExpander;
	GTK::Font textFont;
	// All four components are zero until a background is set.
	GTK::Color backgroundColor{0, 0, 0, 0};
	// With the top margin of 6, row 2 starts at y = 2 * 16 + 6 = 38.
	int32 rowHeight = 16;
	// With the left margin of 6, an entry at depth 2 starts at x = 6 + 2 * 20 = 46.
	int32 indent = 20;
	int32 expanderWidth = 20;
	int32 leftMargin = 6;
	int32 topMargin = 6;
	// Counted on both sides of the text, so a label is 2 * 3 = 6 wider than its icon and name.
	int32 textPadding = 3;
	int32 cellSpacing = 11;
	// The box is centred in expanderWidth and rowHeight with integer division: (20 - 11) / 2 = 4
	// from the side and (16 - 11) / 2 = 2 from the top.
	int32 expanderSize = 11;
	// A plain pointer, unlike the bitmaps: assigning it counts no reference by itself.
	UScheme* viewScheme = nullptr;
};

} // namespace Quillmark
