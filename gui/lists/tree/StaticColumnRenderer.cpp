/*
 * Paints the parts of a default tree row from the row data that a TypedCellPointer carries. The
 * check mark, expander, text and icon operations first turn that pointer into a ColumnCellData and
 * draw nothing when it is of another kind, then move the column's rectangle right by the row's
 * depth. The hover and focus backgrounds ignore the row data and fill the rectangle as given.
 * Nothing is stored between calls, so an operation depends on its arguments and the current scheme
 * alone, but the brush, pen or font it sets stays on the device.
 */
#include "gui/lists/tree/StaticColumnRenderer.h"

#include "graphics/UFont.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/Pen.h"
#include "gui/USkinBitmap.h"
#include "gui/lists/tree/ColumnTreeContext.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

#include <cstring>

namespace Quillmark::TreeView {

namespace StaticColumnRendererDetail {

// The type name is compared by content, not by address. A row without data, without a name or with
// a foreign name gives null, so callers test the result before they use it; the static cast is
// valid only behind that test.
const ColumnCellData* cellOf(const TypedCellPointer& cell)
{
	if(!cell.data || !cell.typeName || std::strcmp(cell.typeName, ColumnCellData::kTypeName) != 0)
		return nullptr;
	return static_cast<const ColumnCellData*>(cell.data);
}

// The column moved right by the row's depth in units of the indentation.
Rect indented(const Rect& rect, int32 indentation, const ColumnCellData& cell)
{
	// Multiplied in 64 bits and then limited to half the int32 range, so that a huge depth cannot
	// wrap and room is left for adding the column's own edges. With an indentation of 15 and a
	// depth of 3 the shift is 45, and a column from 10 to 30 is drawn from 55 to 75; its width
	// stays the same.
	const int64 shift = int64(indentation) * cell.depth;
	const int32 dx = int32(std::clamp<int64>(shift, INT32_MIN / 2, INT32_MAX / 2));
	return Rect(rect.left + dx, rect.top, rect.right + dx, rect.bottom);
}

UScheme& currentScheme()
{
	return *UScheme::getCurrent(UScheme::getDefault());
}

GTK::Color schemeColor(const char8* name)
{
	GTK::Color color;
	currentScheme().getNamedColor(name, UScheme::findColorIndex(name), color);
	return color;
}

} // namespace StaticColumnRendererDetail

// Built at the first call and shared from then on; the private constructor leaves this as the way
// to get one.
StaticColumnRenderer& StaticColumnRenderer::instance()
{
	static StaticColumnRenderer renderer;
	return renderer;
}

void StaticColumnRenderer::fillWhite(GTK::IDevice& device, const Rect& rect, uint16 alpha)
{
	// The alpha goes into a local copy of white. Of 65535, kHoverAlpha gives about 10 percent
	// cover and kFocusAlpha about 30, so what was painted before shows through and the fill has to
	// come before the row's content.
	GTK::Color white(GTK::kWhiteColor);
	white.alpha = alpha;
	device.setBrush(GTK::Brush(white));
	device.fillRect(rect);
}

void StaticColumnRenderer::frameFocus(GTK::IDevice& device, const Rect& rect)
{
	// The current scheme is the default one outside a scope that makes another current.
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	// Red is only the starting value; the lookup below writes the scheme's colour over it.
	GTK::Color color(GTK::kRedColor);
	if(scheme)
		scheme->getNamedColor("focus", UScheme::findColorIndex("focus"), color);
	device.setPen(GTK::Pen(color, 1, false));
	device.frameRect(rect);
}

void StaticColumnRenderer::drawCheckMark(GTK::IDevice& device, const Rect& rect, int32 indentation,
                                         const TypedCellPointer& pointer)
{
	using namespace StaticColumnRendererDetail;
	const ColumnCellData* cell = cellOf(pointer);
	if(!cell)
		return;
	const GTK::Color black(GTK::kBlackColor);
	const GTK::Color white(GTK::kWhiteColor);
	currentScheme().drawCheckBox(device, indented(rect, indentation, *cell), cell->marked ? 1 : 0, black, white, black,
	                             kCheckBoxSize);
}

// A row without children leaves its expander column empty, but the column keeps its width, so the
// texts of leaves and parents at one depth stay aligned.
void StaticColumnRenderer::drawExpander(GTK::IDevice& device, const Rect& rect, int32 indentation,
                                        const TypedCellPointer& pointer)
{
	using namespace StaticColumnRendererDetail;
	const ColumnCellData* cell = cellOf(pointer);
	if(!cell || !cell->hasChildren)
		return;
	const GTK::Color color = schemeColor("listfore");
	// drawArrow is given no colour, so brush and pen are both set to the list's text colour before
	// the call.
	device.setBrush(GTK::Brush(color));
	device.setPen(GTK::Pen(color, 1, false));
	constexpr int32 kDown = 3;
	constexpr int32 kRight = 1;
	currentScheme().drawArrow(device, indented(rect, indentation, *cell), cell->expanded != 0 ? kDown : kRight);
}

// The index counts within the row's texts, not within the columns. With two texts, index 2 draws
// nothing, so a row may have fewer texts than there are text columns.
void StaticColumnRenderer::drawText(GTK::IDevice& device, const Rect& rect, int32 indentation,
                                    const TypedCellPointer& pointer, uint32 index)
{
	using namespace StaticColumnRendererDetail;
	const ColumnCellData* cell = cellOf(pointer);
	if(!cell || index >= cell->texts.size())
		return;
	UFont font(kSystemFont, 0, kTextSize, schemeColor("listfore"));
	device.setFont(font);
	device.drawStringInRect(cell->texts[index].first.c_str(), indented(rect, indentation, *cell), GTK::IDevice::kCenterV, 0);
}

// Icons appear on marked rows only. The name is looked up in the UI description before a bitmap is
// made from it, and a name unknown there, or a missing wizard, draws nothing.
void StaticColumnRenderer::drawIcon(GTK::IDevice& device, const Rect& rect, int32 indentation,
                                    const TypedCellPointer& pointer, uint32 index)
{
	using namespace StaticColumnRendererDetail;
	const ColumnCellData* cell = cellOf(pointer);
	if(!cell || !cell->marked || index >= cell->icons.size() || !cell->icons[index].bitmapName)
		return;
	const char8* name = cell->icons[index].bitmapName;
	UIWizard* wizard = UIWizard::getInstance();
	UIDescription* description = wizard ? wizard->getDescription() : nullptr;
	if(!description || !description->getBitmap(name))
		return;
	IPtr<USkinBitmap> bitmap = owned(new USkinBitmap(name));
	const Rect place = indented(rect, indentation, *cell);
	// Only the left edge of the shifted column is used; the column's width does not limit the
	// icon.
	device.drawBitmapAt(bitmap, Point(place.left, 0), 0);
}

bool StaticColumnRenderer::drawHoverBackground(GTK::IDevice& device, const Rect& rect, int32, const TypedCellPointer&)
{
	fillWhite(device, rect, kHoverAlpha);
	return true;
}

bool StaticColumnRenderer::drawFocusBackground(GTK::IDevice& device, const Rect& rect, int32, const TypedCellPointer&)
{
	fillWhite(device, rect, kFocusAlpha);
	return true;
}

// Unlike the content operations, this one also draws for foreign row data, then without the shift,
// because the depth is unknown. It answers true in both cases.
bool StaticColumnRenderer::drawFocusFrame(GTK::IDevice& device, const Rect& rect, int32 indentation,
                                          const TypedCellPointer& pointer)
{
	using namespace StaticColumnRendererDetail;
	const ColumnCellData* cell = cellOf(pointer);
	frameFocus(device, cell ? indented(rect, indentation, *cell) : rect);
	return true;
}

} // namespace Quillmark::TreeView
