/*
 * Supplies the fonts, colours and drawing of tree rows, taken from the current view scheme.
 * update() loads the defaults, which the setters then replace, so custom values have to be set
 * after it. Drawing prefers bitmaps set by the owner and falls back to standard icons, hand-drawn
 * shapes or the view scheme. The selected and enabled states are shared by all schemes: a viewer
 * sets them around the drawing of a text, and getTextFont reads them.
 */
#include "gui/trees/GTreeSchemeImpl.h"

#include "core/Polygon.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/ImageTiling.h"
#include "graphics/gtk/Pen.h"
#include "gui/controls/UStandardIcons.h"
#include "gui/skin/SkinColor.h"
#include "gui/trees/GTreeViewerBase.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"
#include "ui/platform/MacFactory.h"

#include <memory>

namespace Quillmark {

namespace GTreeSchemeDetail {

// One pair for the whole process, not one per scheme, so whoever changes a state for one entry has
// to set it back before the next.
bool gDrawSelected = false;
bool gDrawEnabled = true;

GTK::Color schemeColor(UScheme* scheme, const char8* name)
{
	const int32 index = UScheme::findColorIndex(name);
	// An unknown colour name or a missing scheme gives a default-constructed colour, so callers
	// need no check of their own.
	return scheme && index >= 0 ? scheme->getColor(index).getColor() : GTK::Color();
}

bool sameChannels(const GTK::Color& a, const GTK::Color& b)
{
	return a.toARGB() == b.toARGB();
}

// The icons come from the platform's icon factory: a platform installed later (another one, or
// none) gets icons of its own, made at the first draw after it came.
UStandardIcons& standardIcons()
{
	static std::unique_ptr<UStandardIcons> icons;
	static uint32 madeFor = 0;
	const uint32 installation = UI::Platform::MacFactory::getInstallation();
	if(!icons || madeFor != installation)
	{
		// The old set is destroyed before the new one is built, so the two never exist together.
		icons.reset();
		icons = std::make_unique<UStandardIcons>();
		madeFor = installation;
	}
	return *icons;
}

Geometry::Point polygonPoint(int32 x, int32 y)
{
	return Geometry::Point{double(x), double(y)};
}

void drawOutlined(GTK::IDevice& port, Geometry::Polygon& polygon, const GTK::Color& fill)
{
	port.setBrush(GTK::Brush(fill, false));
	port.fillPolygon(polygon);
	port.setPen(GTK::Pen(GTK::Color(GTK::kGray80Color), 1, false));
	port.framePolygon(polygon);
}

void drawLine(GTK::IDevice& port, GTK::StandardColor color, std::initializer_list<Point> points)
{
	port.setPen(GTK::Pen(GTK::Color(color), 1, false));
	bool first = true;
	// The first point only positions the pen, so n points draw n - 1 segments.
	for(const Point& point : points)
	{
		if(first)
			port.moveTo(point);
		else
			port.lineTo(point);
		first = false;
	}
}

} // namespace GTreeSchemeDetail

ITreeScheme* UScheme::createTreeScheme()
{
	// The caller receives the creation reference and has to release it.
	return new GTreeSchemeImpl;
}

GTreeSchemeImpl::GTreeSchemeImpl() : viewScheme(UScheme::getCurrent(UScheme::getDefault()))
{
	update();
}

GTreeSchemeImpl::~GTreeSchemeImpl() = default;

void GTreeSchemeImpl::setDrawSelected(bool on)
{
	GTreeSchemeDetail::gDrawSelected = on;
}

void GTreeSchemeImpl::setDrawEnabled(bool on)
{
	GTreeSchemeDetail::gDrawEnabled = on;
}

void GTreeSchemeImpl::update()
{
	const int32 listRole = UScheme::findFontIndex("list");
	// A scheme without a list font leaves textFont as it was.
	if(viewScheme && listRole >= 0)
		textFont = viewScheme->getFont(listRole);
	// Zero alpha marks the background as not set, which makes getBackgroundColor fall back to the
	// list background.
	backgroundColor = GTK::Color(0, 0, 0, 0);
	textColorValue = GTreeSchemeDetail::schemeColor(viewScheme, "listfore").toARGB();
	selectionColor = GTreeSchemeDetail::schemeColor(viewScheme, "listselect");
	focusColor = GTreeSchemeDetail::schemeColor(viewScheme, "focus");
	// A focus frame in the selection colour would vanish on a selected row, so red takes its
	// place.
	if(GTreeSchemeDetail::sameChannels(focusColor, selectionColor))
		focusColor = GTK::Color(GTK::kRedColor);
	listBackgroundColor = GTreeSchemeDetail::schemeColor(viewScheme, "listback");
	selectedTextColor = GTreeSchemeDetail::schemeColor(viewScheme, "listselecttext");
	disabledTextColor = GTreeSchemeDetail::schemeColor(viewScheme, "labelcolorinactive");
	rowSelectionColor = selectionColor;
	separatorColor = listBackgroundColor;
	dropTargetColor = GTK::Color(GTK::kGray70Color);
	folderColor = GTK::Color(GTK::kYellowColor);
	lineColor = disabledTextColor;
	lineMode = 1;
	extraColor = GTK::Color(GTK::kWhiteColor);
	gridColor = GTK::Color(GTK::kGray50Color);
	// Custom bitmaps are dropped here, which brings back the built-in folder and expander drawing.
	closedFolder = nullptr;
	openFolder = nullptr;
	collapsedExpander = nullptr;
	expandedExpander = nullptr;
}

void GTreeSchemeImpl::setFolderBitmaps(UBitmap* closed, UBitmap* open)
{
	closedFolder = closed;
	openFolder = open;
}

void GTreeSchemeImpl::setExpanderBitmaps(UBitmap* collapsed, UBitmap* expanded)
{
	collapsedExpander = collapsed;
	expandedExpander = expanded;
}

void GTreeSchemeImpl::setBackgroundStandardColor(GTK::StandardColor index)
{
	backgroundColor = GTK::Color(index);
}

void GTreeSchemeImpl::setTextColorValue(uint32 argb)
{
	// The value is stored as well as applied, so that setTextFont can put the same colour on a
	// font set later.
	textColorValue = argb;
	textFont.setColor(GTK::Color(argb));
}

void GTreeSchemeImpl::attached(CmObject* viewer)
{
	auto* treeViewer = dynamic_cast<GTreeViewerBase*>(viewer);
	if(!treeViewer)
		return;
	// Lists in dialogs of their own look take the dialog's list background.
	UWindow* window = treeViewer->getWindow();
	// Applies only to modal windows whose scheme differs from the default one.
	if(window && window->getWindowType() == UWindow::kModalWindow && window->getScheme() != UScheme::getDefault())
	{
		static const Scheme::SkinColor listBack("listback", GTK::kGoldColor);
		static const Scheme::SkinColor listDialogBack("listDialogBackColor", GTK::kGoldColor);
		// The mask leaves alpha out of the comparison: 0xFF202020 and 0x00202020 count as equal. A
		// background that someone has set to another colour does not match and is kept.
		if((getBackgroundColor().toARGB() & 0xFFFFFF) == (listBack.toARGB() & 0xFFFFFF))
			setBackgroundColor(listDialogBack);
	}
	constexpr int32 kGrid = GTreeViewerBase::kColumnLines | GTreeViewerBase::kRowLines;
	// Both line options must be on; with only column or only row lines the margins stay.
	if((treeViewer->getOptions() & kGrid) == kGrid)
		setMargins(0, 0);
}

// Selection takes precedence over the disabled state. The reference leads to one font shared by
// all schemes, which the next call overwrites, so a caller that needs it longer must copy it.
const GTK::Font& GTreeSchemeImpl::getTextFont()
{
	static GTK::Font shared;
	shared = textFont;
	if(GTreeSchemeDetail::gDrawSelected)
		shared.setColor(selectedTextColor);
	else if(!GTreeSchemeDetail::gDrawEnabled)
		shared.setColor(disabledTextColor);
	return shared;
}

const GTK::Color& GTreeSchemeImpl::getBackgroundColor() const
{
	return backgroundColor.alpha != 0 ? backgroundColor : listBackgroundColor;
}

void GTreeSchemeImpl::setTextFont(const GTK::Font& font)
{
	textFont = font;
	// A stored value of 0 means no colour was chosen, and the new font keeps its own.
	if(textColorValue != 0)
		textFont.setColor(GTK::Color(textColorValue));
}

bool GTreeSchemeImpl::drawFolderBitmap(GTK::IDevice& port, const Rect& rect, bool open, bool)
{
	// Both bitmaps are required, so that a folder does not change style between open and closed;
	// false tells the caller to draw something else.
	if(!closedFolder || !openFolder)
		return false;
	GTK::ImageTiling::drawScaled(port, open ? openFolder.get() : closedFolder.get(), rect, true);
	return true;
}

void GTreeSchemeImpl::drawFolderIcon(GTK::IDevice& port, const Rect& rect, bool open, bool)
{
	if(IPtr<UBitmap> icon = GTreeSchemeDetail::standardIcons().getFolderIcon(open))
	{
		const int32 w = icon->getWidth(), h = icon->getHeight();
		Rect target(0, 0, w, h);
		// An icon that does not fit is scaled down to a square of the shorter side: a 16 by 16
		// icon in a 12 by 20 rect is drawn 12 by 12, centred. A larger rect does not enlarge it.
		if(rect.getWidth() < w || rect.getHeight() < h)
		{
			const int32 side = std::min(rect.getWidth(), rect.getHeight());
			target = Rect(rect.left, rect.top, rect.left + side, rect.top + side);
		}
		target.centerInside(rect);
		GTK::ImageTiling::drawScaled(port, icon.get(), target, true);
		return;
	}
	const int32 x = rect.left;
	// Centres the 12 pixel high drawing: in a rect 20 high, y lies 4 below the top. The width is
	// not adjusted, so the shape reaches 17 pixels to the right of rect.left.
	const int32 y = rect.top + (rect.getHeight() - 12) / 2;
	Geometry::Polygon body;
	for(const Geometry::Point& point : {GTreeSchemeDetail::polygonPoint(x + 3, y + 12), GTreeSchemeDetail::polygonPoint(x + 17, y + 12), GTreeSchemeDetail::polygonPoint(x + 17, y + 3),
	                   GTreeSchemeDetail::polygonPoint(x + 8, y + 3), GTreeSchemeDetail::polygonPoint(x + 8, y), GTreeSchemeDetail::polygonPoint(x + 3, y),
	                   GTreeSchemeDetail::polygonPoint(x + 3, y), GTreeSchemeDetail::polygonPoint(x + 3, y + 12)})
		body.addPoint(point);
	GTreeSchemeDetail::drawOutlined(port, body, folderColor);
	// A light edge at the top left and a dark one at the bottom right make the body look raised;
	// the light edge is left out when open, where the flap covers the front.
	if(!open)
		GTreeSchemeDetail::drawLine(port, GTK::kWhiteColor, {Point(x + 17, y + 4), Point(x + 4, y + 4), Point(x + 4, y + 10)});
	GTreeSchemeDetail::drawLine(port, GTK::kBlackColor, {Point(x + 3, y + 11), Point(x + 16, y + 11), Point(x + 16, y + 4)});
	if(open)
	{
		// The flap goes last because it overlaps the body. Its upper edge is shifted 3 pixels to
		// the left, which makes it lean forward.
		Geometry::Polygon flap;
		for(const Geometry::Point& point : {GTreeSchemeDetail::polygonPoint(x + 3, y + 12), GTreeSchemeDetail::polygonPoint(x, y + 6), GTreeSchemeDetail::polygonPoint(x + 14, y + 6),
		                   GTreeSchemeDetail::polygonPoint(x + 17, y + 12), GTreeSchemeDetail::polygonPoint(x + 3, y + 12)})
			flap.addPoint(point);
		GTreeSchemeDetail::drawOutlined(port, flap, folderColor);
	}
}

void GTreeSchemeImpl::drawExpander(GTK::IDevice& port, const Rect& rect, bool expanded, bool)
{
	if(collapsedExpander && expandedExpander)
	{
		GTK::ImageTiling::drawScaled(port, expanded ? expandedExpander.get() : collapsedExpander.get(), rect, true);
		return;
	}
	if(!viewScheme)
		return;
	// The box is limited to the expander column, so the square is centred there and not across the
	// whole rect.
	const Rect box(rect.left, rect.top, rect.left + expanderWidth + 1, rect.bottom);
	// Setting the lowest bit makes the side odd, so the square has a middle pixel: 8 becomes 9,
	// and 9 stays 9.
	const int32 side = expanderSize | 1;
	Rect square(0, 0, side, side);
	square.centerInside(box);
	viewScheme->drawExpandBox(port, square, expanded ? 1 : 0, lineColor, separatorColor, GTK::Color(textColorValue));
}

void GTreeSchemeImpl::fillLabelBackground(GTK::IDevice& port, const Rect& rect)
{
	// No brush is set here, so the colour is whatever brush the caller has put on the port.
	port.fillRect(rect);
}

void GTreeSchemeImpl::drawFocusFrame(GTK::IDevice& port, const Rect& rect)
{
	port.setPen(GTK::Pen(focusColor, 1, false));
	port.frameRect(rect);
}

} // namespace Quillmark
