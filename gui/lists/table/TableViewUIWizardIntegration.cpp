/*
 * Builds a complete table from skin text. The creator asks the controller for its table interface,
 * pairs each column definition with one cell node of the row template, fills the delegate's setup
 * and columns, and lets the controller refuse the columns before a scroll view is made. The scroll
 * view, drag observer and selection actions follow, and a colour scene area wraps the result. A
 * missing interface, description, template or scroll view ends in null, while an unreadable
 * attribute leaves the earlier value in place.
 */
#include "gui/lists/table/TableViewUIWizardIntegration.h"

#include "gui/appui/colors/AppColor.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/lists/table/RowView.h"
#include "gui/lists/table/TableViewSceneArea.h"
#include "gui/lists/table/UIWizardTableViewDelegate.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "ui/context/ViewContext.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Quillmark::TableView {

namespace TableViewUIWizardDetail {

constexpr double kUnit = 25.0;
constexpr double kMaxUnits = 10000.0;

using Keyword = std::pair<const char8*, int32>;

// kResizable has no keyword here; createWizardTableView derives it from the minimum and maximum
// widths.
const Keyword kColumnFlagKeywords[] = {
    {"compressible", Column::kCompressible},
    {"moveable", Column::kMoveable},
    {"hideable", Column::kHideable},
    {"sortable", Column::kSortable}};

enum StyleBits : int32
{
	kHorizontalLines = 1,
	kVerticalLines = 2,
	kNoColumnHidingMenu = 4
};

const Keyword kStyleKeywords[] = {
    {"horizontal-lines", kHorizontalLines}, {"vertical-lines", kVerticalLines}, {"no-column-hiding-menu", kNoColumnHidingMenu}};

bool isBlank(char8 c)
{
	return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// A number at the start of the text; absent when the text does not begin with one.
std::optional<double> leadingNumber(const char8* text)
{
	if(!text || !*text)
		return std::nullopt;
	char8* end = nullptr;
	// strtod stops at the first character that is not part of a number, so "12px" gives 12. It
	// also accepts "inf" and "nan", so callers have to check the range.
	double value = std::strtod(text, &end);
	if(end == text)
		return std::nullopt;
	return value;
}

uint32 schemeColour(UScheme* scheme, const char8* name, uint32 fallback)
{
	int32 index = UScheme::findColorIndex(name);
	if(!scheme || index < 0 || index >= UScheme::kColorCount)
		return fallback;
	return scheme->getColor(index).getColor().toARGB();
}

std::u16string toUtf16(const char8* text)
{
	String converted(text ? text : "", kCP_UTF8, -1, true);
	const char16* wide = converted.text16();
	return wide ? std::u16string(wide) : std::u16string();
}

} // namespace TableViewUIWizardDetail

uint64 parseColumnId(const char8* text)
{
	if(!text)
		return 0;
	if(std::strlen(text) == 4)
	{
		// Unsigned bytes keep values from 0x80 up from being sign-extended before the shifts. The
		// text "1234" takes this path too and gives 0x31323334, not the number 1234.
		const auto* bytes = reinterpret_cast<const unsigned char*>(text);
		uint32 code = uint32(bytes[0]) << 24 | uint32(bytes[1]) << 16 | uint32(bytes[2]) << 8 | uint32(bytes[3]);
		return uint64(int64(int32(code)));
	}
	uint64 value = 0;
	for(const char8* c = text; *c >= '0' && *c <= '9'; ++c)
		value = value * 10 + uint64(*c - '0');
	return value;
}

std::optional<double> parseUnitLength(const char8* text)
{
	std::optional<double> units = TableViewUIWizardDetail::leadingNumber(text);
	// Skin numbers come from outside: lengths that could not be laid out are ignored.
	if(!units || !std::isfinite(*units) || *units < 0 || *units > TableViewUIWizardDetail::kMaxUnits)
		return std::nullopt;
	// For example, "1.5" gives 37.5 pixels.
	return *units * TableViewUIWizardDetail::kUnit;
}

// Takes the longest keyword that matches at the position, so one that begins with another keyword
// is not cut short. Blanks, a '|' or nothing at all may stand between words. An unknown word ends
// the reading but keeps the bits found before it: "sortable|x" gives just the sortable bit.
std::optional<int32> parseTableKeywords(const char8* text, const std::pair<const char8*, int32>* table, int32 count)
{
	if(!text)
		return std::nullopt;
	const char8* position = text;
	while(TableViewUIWizardDetail::isBlank(*position))
		++position;
	int32 bits = 0;
	bool any = false;
	while(*position)
	{
		const std::pair<const char8*, int32>* best = nullptr;
		size_t bestLength = 0;
		for(int32 k = 0; k < count; ++k)
		{
			size_t length = std::strlen(table[k].first);
			if(length > bestLength && std::strncmp(position, table[k].first, length) == 0)
			{
				best = &table[k];
				bestLength = length;
			}
		}
		if(!best)
			break;
		bits |= best->second;
		any = true;
		position += bestLength;
		while(TableViewUIWizardDetail::isBlank(*position))
			++position;
		if(*position == '|')
			++position;
		while(TableViewUIWizardDetail::isBlank(*position))
			++position;
	}
	return any ? std::optional<int32>(bits) : std::nullopt;
}

UView* createColumnHeaderView(const AppUI::CreatorParams& params)
{
	return new UView(params.getRect(), nullptr);
}

UView* createWizardTableView(const AppUI::CreatorParams& params)
{
	using namespace TableViewUIWizardDetail;
	IController* viewController = params.getController();
	void* face = nullptr;
	if(!viewController || viewController->queryInterface(ITableViewController::iid, &face) != ResultOk || !face)
		return nullptr;
	// A successful queryInterface has already counted a reference for the caller; owned takes it
	// over without adding another.
	IPtr<ITableViewController> controller = owned(static_cast<ITableViewController*>(face));
	Core::ReferencePtr<UIWizardTableViewDelegate> delegate =
	    Core::ReferencePtr<UIWizardTableViewDelegate>::adopt(new UIWizardTableViewDelegate(controller));

	UIWizard* wizard = UIWizard::getInstance();
	UIDescription* description = wizard ? wizard->getDescription() : nullptr;
	if(!description)
		return nullptr;
	delegate->setWizard(wizard);
	FTemplateNode* columnDef = description->getTemplate(params.getAttribute("column-def"));
	FTemplateNode* rowDef = description->getTemplate(params.getAttribute("row-def"));
	if(!columnDef || !rowDef)
		return nullptr;
	// The row template may wrap its cells in one kSkinLocale node; the cells are then that node's
	// children.
	FTagNode* cellsNode = rowDef;
	if(FTagNode* first = rowDef->getChild(0); first && first->getKind() == kSkinLocale)
		cellsNode = first;
	const int32 columnCount = columnDef->countChildren();
	// Columns and cell nodes are matched by position, so the counts must be equal. The delegate
	// later uses a header's index to pick the cell node.
	if(columnCount != cellsNode->countChildren())
		return nullptr;
	delegate->setViewController(IPtr<IController>(viewController));
	delegate->setCellsNode(cellsNode);

	Setup& setup = delegate->getMutableSetup();
	double unitRect[4] = {};
	// The template gives the height in units, so 1 becomes 25 pixels. A height that is missing,
	// not finite, negative or too large becomes 0.
	setup.headerHeight = columnDef->getUnitRect(unitRect) && std::isfinite(unitRect[3]) && unitRect[3] >= 0 &&
	                             unitRect[3] <= kMaxUnits
	                         ? unitRect[3] * kUnit
	                         : 0;
	double rowRect[4] = {};
	setup.rowHeight =
	    rowDef->getUnitRect(rowRect) && std::isfinite(rowRect[3]) && rowRect[3] >= 0 && rowRect[3] <= kMaxUnits
	        ? rowRect[3] * kUnit
	        : 0;

	ColumnList& list = *delegate->getColumnList();
	std::vector<Column>& columns = list.getColumns();
	// The widths all start at 100. Equal minimum and maximum widths mean a fixed column, so a
	// definition that sets neither stays fixed.
	columns.assign(size_t(columnCount), Column{0, 100, 100, 100, 100, 0});
	std::vector<IPtr<UView>>& headers = delegate->getHeaderViews();
	headers.resize(size_t(columnCount));
	for(int32 index = 0; index < columnCount; ++index)
	{
		Column& column = columns[size_t(index)];
		// The position serves as the id unless colID has text.
		column.id = uint64(index);
		FTagNode* definition = columnDef->getChild(index);
		if(definition && definition->getKind() == kSkinControl)
		{
			auto* node = static_cast<FControlNode*>(definition);
			if(*node->getAttribute("colID"))
				column.id = parseColumnId(node->getAttribute("colID"));
			if(auto width = parseUnitLength(node->getAttribute("min-unit-width")))
				column.minWidth = *width;
			if(auto width = parseUnitLength(node->getAttribute("max-unit-width")))
				column.maxWidth = *width;
			std::optional<double> defaultWidth = parseUnitLength(node->getAttribute("def-unit-width"));
			if(defaultWidth)
				column.width = column.defaultWidth = *defaultWidth;
			if(const char8* title = node->getAttribute("title"); *title)
				list.setTitle(column.id, toUtf16(title));
			if(!widthsEqual(column.minWidth, column.maxWidth))
			{
				// One resizable column is enough to give the table a handle width of 6, unless the
				// setup already has a width.
				column.flags |= Column::kResizable;
				if(std::fabs(setup.resizeHandleWidth) <= kWidthEpsilon)
					setup.resizeHandleWidth = 6.0;
			}
			else
				column.flags &= ~Column::kResizable;
			if(auto flags = parseTableKeywords(node->getAttribute("flags"), kColumnFlagKeywords, 4))
				column.flags |= uint32(*flags);
			int32 right = defaultWidth ? int32(column.defaultWidth) : 0;
			// The size is put on the node before the header is built from it. Without a default
			// width the rectangle is 0 wide.
			node->setRect(Rect(0, 0, right, int32(setup.headerHeight)));
			IPtr<UView> header = owned(wizard->createViewTree(nullptr, node, viewController, true));
			if(header)
				headers[size_t(index)] = header;
		}
		// A column without a header from its definition still gets an empty view, because
		// findHeaderIndex finds a column through the id stored on its header.
		if(!headers[size_t(index)])
			headers[size_t(index)] = owned(new UView(Rect(), nullptr));
		headers[size_t(index)]->setInt(kHeaderColumnIdAttribute, int64(column.id));
	}

	std::vector<uint64> ids;
	for(const Column& column : columns)
		ids.push_back(column.id);
	// The controller sees the ids in definition order and refuses the whole table with any answer
	// other than ResultOk.
	if(controller->checkColumns(uint32(ids.size()), ids.data()) != ResultOk)
		return nullptr;

	// Later sources win: the setup's own colours, then the current scheme, then the attributes. A
	// name that cannot be resolved leaves the earlier value.
	if(UScheme* scheme = UScheme::getCurrent(nullptr))
	{
		setup.selectionColour = schemeColour(scheme, "listselect", setup.selectionColour);
		setup.lineColour = schemeColour(scheme, "framebottom", setup.lineColour);
	}
	GTK::Color colour;
	if(const char8* text = params.getAttribute("selection-color"); *text && wizard->resolveColor(text, colour))
		setup.selectionColour = colour.toARGB();
	if(const char8* text = params.getAttribute("line-color"); *text && wizard->resolveColor(text, colour))
		setup.lineColour = colour.toARGB();

	setup.horizontalLines = false;
	setup.verticalLines = false;
	if(auto style = parseTableKeywords(params.getAttribute("style"), kStyleKeywords, 3))
	{
		setup.horizontalLines = (*style & kHorizontalLines) != 0;
		setup.verticalLines = (*style & kVerticalLines) != 0;
		if(*style & kNoColumnHidingMenu)
			delegate->setNoColumnHidingMenu(true);
	}
	if(setup.horizontalLines || setup.verticalLines)
		if(auto width = leadingNumber(params.getAttribute("line-width")); width && *width >= 0 && *width <= 100)
			setup.lineWidth = *width;

	const char8* model = params.getAttribute("selection-model");
	const std::pair<const char8*, int32> models[] = {
	    {"single", kSelectSingle}, {"multi", kSelectMulti}, {"single-prevent-empty", kSelectSinglePreventEmpty},
	    {"multi-prevent-empty", kSelectMultiPreventEmpty}};
	// An unknown word leaves the mode alone. The delegate has no scroll view yet, so
	// setSelectionMode cannot connect the actions; the setupActions call further down does that.
	for(const auto& [word, mode] : models)
		if(std::strcmp(model, word) == 0)
			delegate->setSelectionMode(mode);

	if(const char8* name = params.getAttribute("column-sort-view"); *name)
	{
		IPtr<UView> indicator = owned(wizard->createView(name, nullptr, nullptr));
		if(indicator && indicator->isTypeOf("UBaseView", true))
		{
			indicator->setFlag(0x40, true);
			indicator = owned(UIWizard::collapseSingleChildContainer(indicator.detach()));
		}
		delegate->setSortIndicatorView(indicator);
	}

	// The default comes first so that init-sort-colID can replace it. The delegate's attachView
	// later reports the sort column to the controller.
	list.initDefaultSort();
	if(const char8* text = params.getAttribute("init-sort-colID"); *text)
		list.setSortColumn(parseColumnId(text), 0);
	delegate->syncSetupColumns();

	void* handler = nullptr;
	if(controller->queryInterface(ITableViewDropHandler::iid, &handler) == ResultOk && handler)
	{
		delegate->setDropHandler(owned(static_cast<ITableViewDropHandler*>(handler)));
		delegate->getDropIndicatorStyle() = {true, true, AppUI::Colors::getAppColor(2), 2.0};
	}

	const Rect& rect = params.getRect();
	Geometry::Rect frame{{double(rect.left), double(rect.top)},
	                     {double(rect.right - rect.left), double(rect.bottom - rect.top)}};
	IPtr<UScrollView> scroll = createTableScrollView(frame, delegate.get());
	if(!scroll)
		return nullptr;
	int32 styleBits = 0;
	// The title bits are masked out, whatever the skin text asks for.
	if(const char8* text = params.getAttribute("scrollview-style");
	   *text && parseKeywordFlags(text, scrollViewStyleKeywords(), styleBits))
		scroll->setStyleFlags(uint64(uint32(styleBits)) & ~uint64(UScrollView::kTitle | UScrollView::kTitleGap));

	delegate->setScrollView(scroll.get());
	// The drag observer is connected just for a controller with a drop handler, so setDropHandler
	// must have run before this.
	if(delegate->getDropHandler() && scroll->getClientView())
		if(UI::View* core = scroll->getClientView()->getUIView())
			UI::ViewContext::setDragObserver(*core, static_cast<UI::IDragObserver*>(delegate.get()));
	if(IRowSelectionController* selection = delegate->getSelectionController())
		selection->setupActions(scroll.get());

	auto algorithm = std::make_unique<TableViewColorAlgo>();
	algorithm->copyApplicationSettings();
	auto* area = new TableViewSceneArea(scroll->getFrameRect(), std::move(algorithm));
	scroll->setAttachFlags(UView::kAttachMask);
	// The local scroll pointer gives up its reference on return; the area keeps the scroll view
	// through the one handed over here.
	area->addView(IPtr<UView>(scroll.get()));
	return area;
}

void installUIWizardIntegration()
{
	AppUI::registerAppView("table-view", createWizardTableView,
	                       [] { return static_cast<FTagNode*>(new AppUI::AppControlNode); });
	AppUI::registerAppView("table-view-column-header", createColumnHeaderView,
	                       [] { return static_cast<FTagNode*>(new AppUI::AppControlNode); });
}

} // namespace Quillmark::TableView
