// The setup dialog's item list on the headless platform: its rows at pixels (check boxes, dimmed
// and divider rows, the hover fill and the reorder icon), the drop indicator and what it
// redraws, clicks and scripted drags that toggle and reorder through the provider, tool tips,
// the drag image, the list outliving the dialog's provider or its window during a drag, and the
// list over the provider of a model.

#include "CustomSettingsControllerSupport.h"
#include "ListTestSupport.h"
#include "ViewTestSupport.h"

#include "graphics/IconFonts.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/UBitmap.h"
#include "gui/app/DropFeedbackColors.h"
#include "gui/app/IDataPackage.h"
#include "gui/app/UDragPack.h"
#include "gui/customsettings/dialog/CustomSettingsConfigurationMatrixDef.h"
#include "gui/customsettings/dialog/CustomSettingsConfigurationProvider.h"
#include "gui/customsettings/dialog/CustomSettingsDragFeedback.h"
#include "gui/customsettings/dialog/CustomSettingsDragItem.h"
#include "gui/lists/UMatrixScheme.h"

#include <set>

namespace Quillmark::HeadlessTesting {

namespace ConfigurationListTesting {

using CustomSettings::ConfigurationMatrixDef;
using CustomSettings::IConfigurationProvider;
using CustomSettings::ItemInfo;
using Record = UI::Platform::MouseEventRecord;

constexpr uint32 kWhite = 0xFFFFFFFFu;
constexpr uint32 kBlue = 0xFF0000FFu;
constexpr uint32 kGrey = 0xFF808080u;
constexpr uint32 kYellow = 0xFFFFFF00u;
// The setup dialog's list style.
constexpr uint64 kDialogStyle = 0x402010802ull;
constexpr int32 kRowHeight = 20;
// The list's place in the window and its columns: check boxes 25 wide, then the titles.
const Rect kListRect(10, 10, 210, 110);
constexpr int32 kCheckWidth = 25;

// Rows as a model gives them, toggled and moved as the provider over a model does, with what
// the list asked and told.
class TestProvider : public CmObject, public IConfigurationProvider
{
public:
	explicit TestProvider(std::vector<ItemInfo> rows, bool* destroyed = nullptr) : rows(std::move(rows)), destroyed(destroyed)
	{
	}
	~TestProvider() override
	{
		if(destroyed)
			*destroyed = true;
	}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IConfigurationProvider)
		return CmObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	int32 countItems(int32) override { return int32(rows.size()); }
	ItemInfo getItemInfo(int32, int32 row) override
	{
		asked.insert(row);
		return row >= 0 && row < int32(rows.size()) ? rows[size_t(row)] : ItemInfo();
	}
	void toggleItem(int32 listId, int32 row) override
	{
		log.push_back("toggle " + std::to_string(listId) + "," + std::to_string(row));
		rows[size_t(row)].visible = !rows[size_t(row)].visible;
		changed(kItemToggled);
	}
	void showAll() override {}
	void resetAll() override {}
	bool allVisible() override { return false; }
	bool isDefault() override { return false; }
	bool isReorderable() override { return true; }
	bool moveItem(int32 from, int32 to) override
	{
		log.push_back("move " + std::to_string(from) + "," + std::to_string(to));
		const int32 count = int32(rows.size());
		if(from < 0 || from >= count || to < 0 || to > count || to == from)
			return false;
		const ItemInfo moved = rows[size_t(from)];
		rows.erase(rows.begin() + from);
		rows.insert(rows.begin() + (to > from ? to - 1 : to), moved);
		changed(kItemMoved);
		return true;
	}
	std::vector<std::u16string> titles() const
	{
		std::vector<std::u16string> result;
		for(const ItemInfo& row : rows)
			result.push_back(row.title);
		return result;
	}

	std::vector<ItemInfo> rows;
	std::set<int32> asked;
	std::vector<std::string> log;
	bool* destroyed;
};

ItemInfo row(const char16* title, bool visible = true, bool available = true, bool fixed = false, bool divider = false)
{
	ItemInfo info;
	info.title = title;
	info.visible = visible;
	info.available = available;
	info.fixed = fixed;
	info.divider = divider;
	return info;
}

// Visible, hidden, fixed, unavailable, a divider.
std::vector<ItemInfo> fiveRows()
{
	return {row(u"Alpha"), row(u"Beta", false), row(u"Gamma", true, true, true), row(u"Delta", true, false),
	        row(u"Group", true, true, false, true)};
}

// A press on the window point, a move out of the press area and on to the other point, and a
// release there; the job runs while the pointer rests over the target.
void scriptDrag(Controller& controller, HeadlessWindow* platform, const Point& start, const Point& end,
                std::function<void()> whileOver = {})
{
	using Record = UI::Platform::MouseEventRecord;
	controller.advanceTime(2000);
	controller.postMouse(platform, Record::kMove, start.x, start.y, 0);
	controller.postMouse(platform, Record::kDown, start.x, start.y, 1);
	controller.postMouse(platform, Record::kMove, start.x, start.y + 25, 1);
	controller.postMouse(platform, Record::kMove, end.x, end.y, 1);
	if(whileOver)
		controller.postJob(whileOver);
	controller.postMouse(platform, Record::kMove, end.x, end.y + 1, 1);
	controller.postMouse(platform, Record::kUp, end.x, end.y + 1, 0);
	controller.processAll();
}

// The list as the setup dialog makes it: check boxes 25 wide, then the titles.
UMatrixView* makeList(const Rect& rect, uint64 style, IConfigurationProvider* provider)
{
	auto* columns = new UColumnList(3);
	const int32 scrollbar = UScheme::getDefault()->getMetric(6);
	columns->addColumn(kCheckWidth, u"");
	columns->addColumn(rect.getWidth() - scrollbar - kCheckWidth, u"");
	auto* list = new UMatrixView(rect, style, new ConfigurationMatrixDef(IConfigurationProvider::kOwnList, provider), columns, -1);
	list->setRowHeight(kRowHeight);
	list->setRowCount(provider->countItems(IConfigurationProvider::kOwnList));
	return list;
}

} // namespace ConfigurationListTesting

class ConfigurationListTest : public ListTest
{
protected:
	using Provider = ConfigurationListTesting::TestProvider;
	using ConfigurationMatrixDef = CustomSettings::ConfigurationMatrixDef;
	using Record = UI::Platform::MouseEventRecord;

	void SetUp() override
	{
		ListTest::SetUp();
		// Changes reach dependents through the process's update handler, as in the program.
		UpdateHandler::instance();
		// Drags over the windows are tracked only with the application's controller.
		UController::instance().install();
		IconFonts::registerIconFont("configuration-list-test", GTK::Font(u"DejaVu Sans", 0, 0, 14, 1.0f),
		                            {{"reorderIcon", "\xE2\x96\x88"}});
	}
	void TearDown() override
	{
		closeWindow();
		IconFonts::unregisterIconFont("configuration-list-test");
		UController::instance().shutDown();
		ListTest::TearDown();
	}
	void closeWindow()
	{
		if(window)
			window->closeAndRelease();
		window.reset();
		list = nullptr;
		definition = nullptr;
	}
	// The list as the setup dialog makes it, over the provider, open in a window and drawn with
	// the test's looks.
	void open(uint64 style = ConfigurationListTesting::kDialogStyle | ConfigurationMatrixDef::kReorderStyle)
	{
		using namespace ConfigurationListTesting;
		list = makeList(kListRect, style, provider);
		definition = static_cast<ConfigurationMatrixDef*>(list->getMatrixDef());
		window = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"setup"));
		window->addView(list);
		window->open();
		platform = platformOf(*window);
		auto* scheme = new UDefaultMatrixScheme;
		list->getClient()->adoptMatrixScheme(scheme);
		// The list draws its titles in the sorted-column colour: no column is sorted.
		scheme->applyProperties(list, {{"backColor", "#FFFFFF"}, {"foreColor", "#0000FF"}, {"sortedTextColor", "#0000FF"},
		                               {"dimmedTextColor", "#808080"}, {"lineColor1", "#FFFF00"}});
		redraw();
	}
	void redraw()
	{
		list->getClient()->invalid();
		controller->flush();
	}
	// Window points of client points.
	Point inWindow(int32 x, int32 y) const
	{
		Point point(x, y);
		list->getClient()->localToWindow(point);
		return point;
	}
	uint32 at(int32 x, int32 y) { return platform->pixelAt(inWindow(x, y).x, inWindow(x, y).y); }
	// The title cell of the row (client coordinates) and the square of its reorder icon.
	Rect titleCell(int32 row) const
	{
		Rect cell;
		list->getCellRect(ConfigurationMatrixDef::kTitleColumn, row, cell);
		return cell;
	}
	Rect iconSquare(int32 row) const
	{
		const Rect cell = titleCell(row);
		return Rect(cell.right - cell.getHeight(), cell.top, cell.right, cell.bottom);
	}
	// The pixels of the client area that pass the test, from one capture of the back buffer.
	int32 count(const Rect& area, const std::function<bool(uint32)>& test)
	{
		IPtr<Graphics::IPlatformBitmap> picture = platform->capture();
		int32 found = 0;
		for(int32 y = area.top; y < area.bottom; y++)
			for(int32 x = area.left; x < area.right; x++)
				found += test(GTK::Testing::pixelAt(picture, inWindow(x, y).x, inWindow(x, y).y)) ? 1 : 0;
		return found;
	}
	static bool bluish(uint32 argb) { return (argb & 0xFF) > ((argb >> 16) & 0xFF) + 40; }
	static bool greyish(uint32 argb)
	{
		const uint32 r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
		return argb != ConfigurationListTesting::kWhite && r == g && g == b;
	}
	void hover(int32 x, int32 y)
	{
		const Point point = inWindow(x, y);
		controller->postMouse(platform, Record::kMove, point.x, point.y, 0);
		controller->processAll();
		controller->flush();
	}
	void click(int32 x, int32 y)
	{
		const Point point = inWindow(x, y);
		controller->postMouse(platform, Record::kMove, point.x, point.y, 0);
		controller->postClick(platform, point.x, point.y);
		controller->processAll();
	}
	// A drag between client points.
	void drag(const Point& from, const Point& to, std::function<void()> whileOver = {})
	{
		ConfigurationListTesting::scriptDrag(*controller, platform, inWindow(from.x, from.y), inWindow(to.x, to.y),
		                                     std::move(whileOver));
	}
	// The middle of the row's title, a little left of the icon.
	Point title(int32 row) const { return Point(kCheckWidth + 30, row * kRowHeight + 10); }

	IPtr<Provider> provider = owned(new Provider(ConfigurationListTesting::fiveRows()));
	CustomSettings::ConfigurationMatrixDef* definition = nullptr;
	UMatrixView* list = nullptr;
	IPtr<UWindow> window;
	HeadlessWindow* platform = nullptr;
	static constexpr int32 kCheckWidth = ConfigurationListTesting::kCheckWidth;
	static constexpr int32 kRowHeight = ConfigurationListTesting::kRowHeight;
};

TEST_F(ConfigurationListTest, RowsShowTheirStateInCheckBoxesTitlesAndTheHoverDecoration)
{
	using namespace ConfigurationListTesting;
	open();
	hover(title(0).x, title(0).y);
	savePicture(platform, "configuration-list.png");
	// The check box is marked in the text colour, dimmed for fixed and unavailable rows, and
	// empty when the item is hidden.
	const auto boxInside = [&](int32 row) { return Rect(8, row * kRowHeight + 5, 17, row * kRowHeight + 14); };
	EXPECT_GT(count(boxInside(0), bluish), 0);
	EXPECT_EQ(count(boxInside(1), [](uint32 p) { return p != kWhite; }), 0) << "hidden";
	EXPECT_GT(count(boxInside(2), greyish), 0) << "fixed";
	EXPECT_EQ(count(boxInside(2), bluish), 0) << "fixed";
	EXPECT_GT(count(boxInside(3), greyish), 0) << "unavailable";
	// Titles: dimmed rows in grey; a divider's title starts 20 in.
	const auto strip = [&](int32 row, int32 from, int32 to) {
		const int32 left = titleCell(row).left;
		return Rect(left + from, row * kRowHeight, left + to, (row + 1) * kRowHeight);
	};
	EXPECT_GT(count(strip(1, 0, 40), bluish), 0);
	EXPECT_EQ(count(strip(2, 0, 40), bluish), 0);
	EXPECT_GT(count(strip(2, 0, 40), greyish), 0);
	EXPECT_GT(count(strip(3, 0, 40), greyish), 0);
	EXPECT_EQ(count(strip(4, 0, 19), [](uint32 p) { return p != kWhite; }), 0) << "divider inset";
	EXPECT_GT(count(strip(4, 20, 60), bluish), 0);
	// The hovered row's title is filled, with the white glyph at its right end.
	EXPECT_EQ(at(titleCell(0).left + 2, 2), kYellow);
	EXPECT_EQ(at(titleCell(1).left + 2, 22), kWhite) << "only the hovered row";
	EXPECT_GT(count(iconSquare(0), [](uint32 p) { return p == kWhite; }), 10);
	EXPECT_EQ(definition->getHoverRow(), 0);

	// A hovered fixed row is filled but shows no icon.
	hover(title(2).x, title(2).y);
	EXPECT_EQ(at(titleCell(0).left + 2, 2), kWhite) << "the row left is drawn again";
	EXPECT_EQ(at(titleCell(2).left + 2, 42), kYellow);
	EXPECT_EQ(count(iconSquare(2), [](uint32 p) { return p == kWhite; }), 0);

	// Without the glyph in any icon font the icon square draws nothing over the fill.
	IconFonts::unregisterIconFont("configuration-list-test");
	hover(title(0).x, title(0).y);
	EXPECT_EQ(count(iconSquare(0), [](uint32 p) { return p == kWhite; }), 0);
	EXPECT_EQ(at(iconSquare(0).left + 10, 10), kYellow);

	// Without the reorder flag there is no icon either.
	closeWindow();
	IconFonts::registerIconFont("configuration-list-test", GTK::Font(u"DejaVu Sans", 0, 0, 14, 1.0f),
	                            {{"reorderIcon", "\xE2\x96\x88"}});
	open(kDialogStyle);
	hover(title(0).x, title(0).y);
	EXPECT_EQ(at(titleCell(0).left + 2, 2), kYellow);
	EXPECT_EQ(count(iconSquare(0), [](uint32 p) { return p == kWhite; }), 0);
}

TEST_F(ConfigurationListTest, TheDropIndicatorMarksRowBoundariesAndRedrawsOnlyTheRowsItTouches)
{
	using namespace ConfigurationListTesting;
	open();
	hover(title(0).x, title(0).y);
	const uint32 valid = DropFeedbackColors::validColor(GTK::Color(GTK::kGreenColor)).toARGB();
	const uint32 invalid = DropFeedbackColors::invalidColor(GTK::Color(GTK::kRedColor)).toARGB();
	const int32 x = titleCell(0).left + 5;
	struct Case
	{
		int32 dropRow;
		std::set<int32> redrawn; // rows drawn again on the change from the case before
		Point line;              // a point of the line (x -1: none anywhere)
		uint32 color;
		const char* what;
	};
	const Case cases[] = {
	    {1, {1}, {x, 20}, valid, "above row 1"},
	    {2, {1, 2}, {x, 41}, invalid, "above the fixed row"},
	    {5, {2, 4}, {x, 98}, valid, "after the last row, on that row's bottom edge"},
	    {-1, {0, 1, 2, 3, 4}, {-1, 0}, 0, "outside the cells: nothing, the whole list redrawn"},
	    {ConfigurationMatrixDef::kNoDrop, {0, 1, 2, 3, 4}, {-1, 0}, 0, "no drag"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		provider->asked.clear();
		definition->setDropRow(c.dropRow, nullptr);
		controller->flush();
		EXPECT_EQ(provider->asked, c.redrawn);
		redraw();
		const auto indicator = [&](uint32 p) { return p == valid || p == invalid; };
		if(c.line.x < 0)
			EXPECT_EQ(count(Rect(titleCell(0).left, 0, titleCell(0).right, 100), indicator), 0);
		else
		{
			EXPECT_EQ(at(c.line.x, c.line.y), c.color);
			EXPECT_EQ(count(Rect(titleCell(0).left, 0, titleCell(0).right, 100), indicator), 2 * titleCell(0).getWidth());
		}
		// While a drag shows its indicator the hovered row has no fill.
		EXPECT_EQ(at(titleCell(0).left + 60, 10) == kYellow, c.dropRow == ConfigurationMatrixDef::kNoDrop);
	}
}

TEST_F(ConfigurationListTest, OnlyTheChangesThatMoveOrResetRowsRedrawTheList)
{
	open();
	for(int32 message : {9753, 9754, 9755, 9756, 9757})
	{
		provider->asked.clear();
		provider->changed(message);
		controller->flush();
		EXPECT_EQ(provider->asked.size(), message == 9756 ? 0u : 5u) << message;
	}
	// Another object's change is not the provider's.
	IPtr<Provider> other = owned(new Provider({}));
	provider->asked.clear();
	definition->update(static_cast<CmObject*>(other.get()), 9753);
	controller->flush();
	EXPECT_TRUE(provider->asked.empty());
}

TEST_F(ConfigurationListTest, ClicksToggleOnlyAvailableMovableRowsAndNeverOnTheReorderIcon)
{
	using namespace ConfigurationListTesting;
	struct Case
	{
		uint64 style;
		int32 column;
		int32 row;
		bool onIcon;
		bool toggles;
		const char* what;
	};
	const uint64 reorder = kDialogStyle | ConfigurationMatrixDef::kReorderStyle;
	const Case cases[] = {
	    {reorder, 0, 0, false, true, "a check box"},
	    {reorder, 1, 1, false, true, "a title"},
	    {reorder, 1, 0, true, false, "the reorder icon"},
	    {kDialogStyle, 1, 0, true, true, "where the icon would be without the reorder flag"},
	    {reorder, 0, 2, false, false, "a fixed row's check box"},
	    {reorder, 1, 2, false, false, "a fixed row's title"},
	    {reorder, 0, 3, false, false, "an unavailable row's check box"},
	    {reorder, 1, 3, false, false, "an unavailable row's title"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		provider = owned(new Provider(fiveRows()));
		open(c.style);
		const Rect square = iconSquare(c.row);
		const Point point = c.onIcon ? Point(square.left + 5, square.top + 10)
		                             : c.column == 0 ? Point(12, c.row * kRowHeight + 10) : title(c.row);
		click(point.x, point.y);
		const std::vector<std::string> toggled{"toggle 1," + std::to_string(c.row)};
		EXPECT_EQ(provider->log, c.toggles ? toggled : std::vector<std::string>{});
		if(c.toggles)
		{
			controller->flush();
			EXPECT_EQ(at(12, c.row * kRowHeight + 10), provider->rows[size_t(c.row)].visible ? kBlue : kWhite) << "the row is drawn again";
		}
		closeWindow();
	}
}

TEST_F(ConfigurationListTest, TooltipsNameTheIconOnlyWhereItIsShown)
{
	using namespace ConfigurationListTesting;
	for(uint64 style : {kDialogStyle | ConfigurationMatrixDef::kReorderStyle, kDialogStyle})
	{
		const bool reorder = style != kDialogStyle;
		open(style);
		EXPECT_TRUE(definition->hasTooltip());
		const Rect square = iconSquare(0);
		const auto tip = [&](int32 column, int32 row, const Point& pointer) {
			hover(pointer.x, pointer.y);
			String text;
			definition->getTooltip(column, row, text, Rect());
			return std::u16string(text.text16());
		};
		EXPECT_EQ(tip(1, 0, {square.left, square.top}), reorder ? u"Drag to change order of items" : u"Alpha");
		EXPECT_EQ(tip(1, 0, {square.left - 1, square.top}), u"Alpha") << "left of the square";
		EXPECT_EQ(tip(0, 0, {square.left, square.top}), u"Alpha") << "the check box column";
		EXPECT_EQ(tip(1, 2, {iconSquare(2).left + 5, iconSquare(2).top + 5}), u"Gamma") << "a fixed row has no icon";
		closeWindow();
	}
}

TEST_F(ConfigurationListTest, DragsReorderRowsWithinTheListButNeverOntoOrFromFixedRows)
{
	struct Case
	{
		int32 from;
		Point to;
		std::vector<std::string> log;
		std::vector<std::u16string> titles;
		const char* what;
	};
	const int32 x = kCheckWidth + 30;
	const Case cases[] = {
	    {0, {x, 4 * kRowHeight + 15}, {"move 0,5"}, {u"Beta", u"Gamma", u"Delta", u"Group", u"Alpha"}, "after the last row"},
	    {4, {x, kRowHeight + 4}, {"move 4,1"}, {u"Alpha", u"Group", u"Beta", u"Gamma", u"Delta"}, "above row 1"},
	    {0, {x, 2 * kRowHeight + 4}, {}, {u"Alpha", u"Beta", u"Gamma", u"Delta", u"Group"}, "onto the fixed row"},
	    {3, {x, 4}, {"move 3,0"}, {u"Delta", u"Alpha", u"Beta", u"Gamma", u"Group"}, "an unavailable row still drags"},
	    {2, {x, 4}, {}, {u"Alpha", u"Beta", u"Gamma", u"Delta", u"Group"}, "the fixed row does not"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		provider = owned(new Provider(ConfigurationListTesting::fiveRows()));
		open();
		int32 shownRow = -100;
		drag(title(c.from), c.to, [&] { shownRow = definition->getDropRow(); });
		EXPECT_EQ(provider->log, c.log);
		EXPECT_EQ(provider->titles(), c.titles);
		if(c.from != 2)
		{
			EXPECT_NE(shownRow, ConfigurationMatrixDef::kNoDrop) << "the indicator showed during the drag";
		}
		EXPECT_EQ(definition->getDropRow(), ConfigurationMatrixDef::kNoDrop);
		EXPECT_FALSE(controller->isDragging());
		closeWindow();
	}
}

TEST_F(ConfigurationListTest, OnlyTheListsOwnDragOfOneRowIsTaken)
{
	open();
	IPtr<CustomSettings::DragItem> item = owned(new CustomSettings::DragItem(0));
	definition->setDropRow(3, nullptr);
	UDragPack own(item, list->getClient(), 0);
	EXPECT_EQ(definition->dragEntered(&own, 1, 0), 1);
	ASSERT_NE(own.getFeedback(), nullptr);
	EXPECT_EQ(definition->getDropRow(), ConfigurationMatrixDef::kNoDrop) << "an old indicator is cleared";

	// Another list's drag (as between the lists of one dialog), another view's and two objects.
	IPtr<Provider> otherProvider = owned(new Provider(ConfigurationListTesting::fiveRows()));
	auto* other = new UMatrixView(Rect(220, 10, 290, 110), 0, new ConfigurationMatrixDef(0, otherProvider), nullptr, -1);
	window->addView(other);
	UDragPack fromOther(item, other->getClient(), 0);
	EXPECT_EQ(definition->dragEntered(&fromOther, 1, 0), 0);
	UDragPack fromView(item, list, 0);
	EXPECT_EQ(definition->dragEntered(&fromView, 1, 0), 0);
	IPtr<IDataPackage> two = owned(UDragPack::newDataPackage());
	two->addObject(item);
	two->addObject(item);
	UDragPack twoRows(two, list->getClient(), 0);
	EXPECT_EQ(definition->dragEntered(&twoRows, 1, 0), 0);
	EXPECT_EQ(twoRows.getFeedback(), nullptr);

	// Without the reorder flag a title still starts a drag, and the list's drop, whatever the
	// flag, moves the row; the matrix view itself only takes drops with that bit.
	closeWindow();
	open(ConfigurationListTesting::kDialogStyle);
	int32 draggedRow = -1;
	drag(title(1), {kCheckWidth + 30, 4 * kRowHeight + 15}, [&] {
		if(UDragPack* pack = UDragPack::getCurrentDragPack())
			if(auto* dragged = castTo<CustomSettings::DragItem>(pack->getObject(0)))
				draggedRow = dragged->sourceRow;
	});
	EXPECT_EQ(draggedRow, 1);
	EXPECT_TRUE(provider->log.empty());
	item->targetRow = 5;
	UDragPack dropped(item, list->getClient(), 0);
	definition->dropped(&dropped, 1, 4);
	EXPECT_EQ(provider->log, (std::vector<std::string>{"move 0,5"}));
	// A package without a row item is ignored.
	IPtr<CmObject> plain = owned(new CmObject);
	UDragPack foreign(plain, list->getClient(), 0);
	definition->dropped(&foreign, 1, 4);
	EXPECT_EQ(provider->log.size(), 1u);
}

TEST_F(ConfigurationListTest, TheDragImageIsOneRowWithoutHoverOrIcon)
{
	using namespace ConfigurationListTesting;
	open();
	hover(title(0).x, title(0).y);
	IPtr<UBitmap> image = owned(definition->createDragImage(0));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getWidth(), kListRect.getWidth());
	EXPECT_EQ(image->getHeight(), kRowHeight);
	EXPECT_EQ(ViewTesting::pixelOf(*image, 12, 10), kBlue) << "the check box in the text colour";
	int32 yellow = 0, white = 0, text = 0;
	for(int32 y = 0; y < kRowHeight; y++)
		for(int32 x = kCheckWidth; x < image->getWidth(); x++)
		{
			const uint32 p = ViewTesting::pixelOf(*image, x, y);
			yellow += p == kYellow;
			white += p == kWhite;
			text += bluish(p);
		}
	EXPECT_EQ(yellow, 0);
	EXPECT_EQ(white, 0) << "no icon";
	EXPECT_GT(text, 0) << "the title";
	// A later row is drawn at the image's top too.
	IPtr<UBitmap> dimmed = owned(definition->createDragImage(2));
	ASSERT_NE(dimmed, nullptr);
	EXPECT_EQ(ViewTesting::pixelOf(*dimmed, 12, 10), kGrey);
}

TEST_F(ConfigurationListTest, TheHoverFillGoesWhenADragStartsAndWhenThePointerLeaves)
{
	using namespace ConfigurationListTesting;
	open();
	const Rect titles(titleCell(0).left, 0, titleCell(0).right, 5 * kRowHeight);
	const auto filled = [&] {
		controller->flush();
		return count(titles, [](uint32 p) { return p == kYellow; });
	};
	// The row the drag starts from is hovered, and the pointer crosses the next on its way.
	hover(title(1).x, title(1).y);
	ASSERT_GT(filled(), 0);
	int32 duringDrag = -1;
	drag(title(1), {title(0).x, 4 * kRowHeight + 15}, [&] { duringDrag = filled(); });
	EXPECT_EQ(duringDrag, 0);
	EXPECT_EQ(provider->log, (std::vector<std::string>{"move 1,5"}));

	// Out of the list, to elsewhere in its window.
	hover(title(0).x, title(0).y);
	ASSERT_GT(filled(), 0);
	hover(kListRect.getWidth() + 20, 50);
	EXPECT_EQ(definition->getHoverRow(), -1);
	EXPECT_EQ(filled(), 0);
}

TEST_F(ConfigurationListTest, TheListKeepsItsProviderWhenTheDialogLetsGoOfIt)
{
	using namespace ConfigurationListTesting;
	bool destroyed = false;
	provider = owned(new Provider(fiveRows(), &destroyed));
	open();
	// The dialog's controller goes with its window's first release; the list may still draw.
	provider.reset();
	EXPECT_FALSE(destroyed);
	redraw();
	EXPECT_EQ(at(12, 10), kBlue);
	closeWindow();
	EXPECT_TRUE(destroyed) << "the list's definition let go of it";
}

TEST_F(ConfigurationListTest, TheWindowMayCloseDuringADragOfARow)
{
	open();
	drag(title(0), {kCheckWidth + 30, 4 * kRowHeight + 15}, [&] { closeWindow(); });
	EXPECT_FALSE(controller->isDragging());
	EXPECT_TRUE(provider->log.empty());
	EXPECT_EQ(provider->getRefCount(), 1) << "the definition went with the list";

	// The feedback belongs to the drag, which may outlive the list: then it does nothing.
	open();
	CustomSettings::DragFeedback feedback(list);
	IPtr<CustomSettings::DragItem> item = owned(new CustomSettings::DragItem(0));
	UDragPack pack(item, nullptr, 0);
	closeWindow();
	EXPECT_EQ(feedback.getMatrixView(), nullptr);
	feedback.show(&pack, nullptr);
	feedback.move(&pack, nullptr, Point(150, 130));
	feedback.hide(&pack, nullptr);
	EXPECT_EQ(item->targetRow, -1);
}

// The list over the provider of a model, as the setup dialog shows it.
class ConfigurationListModelTest : public CustomSettings::Testing::ControllerTest
{
protected:
	void SetUp() override
	{
		ControllerTest::SetUp();
		UController::instance().install();
	}
	void TearDown() override
	{
		// Taken out, the window's reference comes to the test.
		if(list && list->getParent())
		{
			IPtr<UView> taken = owned<UView>(list);
			list->getParent()->removeView(list);
		}
		list = nullptr;
		UController::instance().shutDown();
		ControllerTest::TearDown();
	}
	static std::string childNames(CustomSettings::ModelImpl& model)
	{
		std::string text;
		for(const CustomSettings::ItemPtr& child : model.getRootItem()->getChildren())
		{
			const std::string name = child->isHidden() ? "[" + child->getName() + "]" : child->getName();
			text += (text.empty() ? "" : " ") + name;
		}
		return text;
	}

	UMatrixView* list = nullptr;
};

TEST_F(ConfigurationListModelTest, RowsToggleAndMoveTheModelsListedChildren)
{
	using namespace ConfigurationListTesting;
	using CustomSettings::Testing::templateItem;
	const auto unlisted = [](const char* name) {
		return templateItem(name, CustomSettings::kItemTemplate, CustomSettings::kItemNotListed);
	};
	CustomSettings::ModelImplPtr model = makeModel(
	    {templateItem("a"), unlisted("u"), templateItem("b"), templateItem("c"), unlisted("v")}, CustomSettings::kModelReorder);
	bind(model);
	IPtr<CustomSettings::ConfigurationProvider> provider = owned(new CustomSettings::ConfigurationProvider(settings.get()));
	list = makeList(Rect(10, 30, 210, 130), kDialogStyle | ConfigurationMatrixDef::kReorderStyle, provider);
	window->addView(list);
	controller->flush();
	EXPECT_EQ(list->getRowCount(), 3);
	HeadlessWindow* platform = platformOf(*window);
	const auto at = [&](int32 row, int32 x) {
		Point point(x, row * kRowHeight + 10);
		list->getClient()->localToWindow(point);
		return point;
	};
	// The first row dropped after the last goes behind the last listed child, before "v".
	scriptDrag(*controller, platform, at(0, 60), Point(at(2, 60).x, at(2, 60).y + 5));
	drain();
	EXPECT_EQ(childNames(*model), "u b c a v");
	// A click on the check box of the row that is now "c".
	const Point box = at(1, 12);
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, box.x, box.y, 0);
	controller->postClick(platform, box.x, box.y);
	controller->processAll();
	drain();
	EXPECT_EQ(childNames(*model), "u b [c] a v");
}

} // namespace Quillmark::HeadlessTesting
