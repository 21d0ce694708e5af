// The column list: adding and inserting with the list's defaults, numbers beyond the count,
// visibility and the sort column, moves, geometry with huge widths, copies and assignment, the
// kept arrangement in the settings pool, and the binary and attribute forms.

#include "gui/tests/ViewTestSupport.h"

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "base/CmString.h"
#include "components/FGlobalDefaultPool.h"
#include "files/FMemoryStream.h"
#include "gui/lists/UColumnList.h"
#include "gui/view/UScheme.h"

#include "base/UpdateHandler.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace Quillmark::ViewTesting {

namespace ColumnListTesting {

// The columns' numbers in list order.
std::vector<int32> numbersOf(const UColumnList& list)
{
	std::vector<int32> numbers;
	for(const IPtr<UColumn>& column : list)
		numbers.push_back(column->getNumber());
	return numbers;
}

// A list of visible, hideable, sortable, movable columns of the given widths, numbered from 0.
IPtr<UColumnList> makeList(std::initializer_list<int32> widths, uint32 flags = 0x1F)
{
	IPtr<UColumnList> list = owned(new UColumnList(flags));
	for(int32 width : widths)
		list->addColumn(width, u"", -1, 0, nullptr, UColumnList::kNoMaximum);
	return list;
}

// Reads with the archive version a stored class claims, as an older file would.
class VersionedArchive : public FNewArchive
{
public:
	VersionedArchive(FStream* stream, int32 columnVersion, int32 listVersion)
	: FNewArchive(stream, false), columnVersion(columnVersion), listVersion(listVersion)
	{
	}
	int32 getClassVersion(const char8* className) override
	{
		return std::string(className ? className : "") == "UColumn" ? columnVersion : listVersion;
	}
	int32 columnVersion, listVersion;
};

// What a dependent sees while a change is delivered: the transient flags and the change
// record are cleared once it has been.
class ChangeWatcher : public CmObject
{
public:
	explicit ChangeWatcher(UColumnList* list) : list(list) { list->addDependent(this); }
	~ChangeWatcher() override { list->removeDependent(this); }
	void update(CmObject*, int32) override
	{
		if(onUpdate)
			onUpdate();
		changes++;
		flags |= list->getFlags();
		firstShown = list->getFirstShownVisibleIndex();
	}
	UColumnList* list;
	int32 changes = 0;
	uint32 flags = 0;
	int32 firstShown = -1;
	std::function<void()> onUpdate;
};

class ColumnListTest : public ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		// Changes reach dependents through the process's update handler, as in the program.
		UpdateHandler::instance();
	}
	void TearDown() override
	{
		FGlobalDefaultPool::instance().removeDefaults("ColumnListTest");
		ViewTest::TearDown();
	}
};

} // namespace ColumnListTesting

using namespace ColumnListTesting;

TEST_F(ColumnListTest, AddingTakesTheListsDefaultsAndTheFlagsNameWhatIsMissing)
{
	const int32 nameWidth = UScheme::getCurrent(UScheme::getDefault())->getFont(13).getStringWidth(u"Name") + 15;
	struct Case
	{
		const char* name;
		uint32 listFlags;
		int32 width;
		const char16* title;
		uint32 flags;
		bool added;
		int32 expectedWidth, minimum, maximum;
		uint32 expectedFlags;
	};
	const std::vector<Case> cases{
	    {"list flags 3: movable only", 3, 80, u"A", 0, true, 80, 80, 320, UColumn::kMovable | UColumn::kVisible | UColumn::kNoTranslate},
	    {"sort named missing", 0x8, 80, u"A", 0x8, true, 80, 80, 320, UColumn::kVisible | UColumn::kNoTranslate},
	    {"sortable and hideable", 0x18, 80, u"A", 0, true, 80, 80, 320,
	     UColumn::kVisible | UColumn::kSortable | UColumn::kHideable | UColumn::kNoTranslate},
	    {"size missing is a fixed width", 0x3, 80, u"A", 0x3, true, 80, 80, 320,
	     UColumn::kVisible | UColumn::kFixedWidth | UColumn::kNoTranslate},
	    {"translated titles", 0x4, 80, u"A", 0, true, 80, 80, 320, UColumn::kVisible},
	    {"compressible", 0, 80, u"A", 0x800, true, 80, 80, 320, UColumn::kVisible | UColumn::kCompressible | UColumn::kNoTranslate},
	    {"width from the title", 0, -1, u"Name", 0, true, nameWidth, nameWidth, nameWidth * 4, UColumn::kVisible | UColumn::kNoTranslate},
	    {"no width and no title", 0, -1, nullptr, 0, false, 0, 0, 0, 0},
	    {"zero width", 0, 0, u"A", 0, false, 0, 0, 0, 0},
	};
	for(const Case& c : cases)
	{
		UColumnList list(c.listFlags);
		UColumn* column = list.addColumn(c.width, c.title, -1, c.flags);
		ASSERT_EQ(column != nullptr, c.added) << c.name;
		if(!column)
			continue;
		EXPECT_EQ(column->getWidth(), c.expectedWidth) << c.name;
		EXPECT_EQ(column->getMinimumWidth(), c.minimum) << c.name;
		EXPECT_EQ(column->getMaximumWidth(), c.maximum) << c.name;
		EXPECT_EQ(column->getFlags(), c.expectedFlags) << c.name;
		EXPECT_EQ(list.getFlags() & UColumnList::kCompressible, (c.flags & 0x800) ? 0x800u : 0u) << c.name;
	}
	// A column of width 0 keeps -1 for both limits.
	UColumn zero(0);
	EXPECT_EQ(zero.getMinimumWidth(), -1);
	EXPECT_EQ(zero.getMaximumWidth(), -1);
	// Inserting leaves compressibility alone and numbers one above the highest.
	UColumnList list(0);
	EXPECT_EQ(list.insertColumn(0, 50, u"", -1, 0x800)->getNumber(), 0);
	EXPECT_EQ(list.getFlags() & UColumnList::kCompressible, 0u);
	EXPECT_EQ(list.insertColumn(0, 0, u"t"), nullptr);
}

TEST_F(ColumnListTest, NumbersBeyondTheCountStillHaveTheirVisibilityBit)
{
	// The stored forms allow any number: 0, 5, 2.
	FAttributes stored;
	for(int32 number : {0, 5, 2})
	{
		IPtr<UColumn> column = owned(new UColumn(50));
		FAttributes form;
		form.setInt64("Width", 50);
		form.setInt64("Number", number);
		form.setInt64("Flags", UColumn::kVisible | UColumn::kHideable | UColumn::kMovable);
		ASSERT_TRUE(column->readAttributes(form));
		stored.addToObjectList("Columns", column.detach(), true);
	}
	stored.setInt64("Flags", 0x1F);
	IPtr<UColumnList> list = owned(new UColumnList(0));
	ASSERT_TRUE(list->readAttributes(stored));
	ASSERT_EQ(numbersOf(*list), (std::vector<int32>{0, 5, 2}));
	UColumn* six = list->insertColumn(1, 40, u"new");
	ASSERT_NE(six, nullptr);
	EXPECT_EQ(six->getNumber(), 6);
	BitSet visible;
	ASSERT_TRUE(list->getVisibility(visible));
	EXPECT_GE(visible.getSize(), 7u);
	EXPECT_TRUE(visible.isSet(6));
	EXPECT_TRUE(visible.isSet(5));
	EXPECT_FALSE(visible.isSet(1));
	ChangeWatcher watcher(list);
	visible.clear(6);
	ASSERT_TRUE(list->applyVisibility(visible));
	EXPECT_FALSE(six->isVisible()) << "a hideable column follows its bit";
	EXPECT_EQ(watcher.firstShown, -1);
	visible.set(6);
	list->applyVisibility(visible);
	EXPECT_EQ(watcher.firstShown, 1);
	EXPECT_FALSE(list->hasVisibilityChanges()) << "cleared once delivered";

	// Stored numbers outside 0..32767 are refused.
	for(int64 bad : {int64(-1), int64(32768), int64(INT_MAX)})
	{
		UColumn column(50);
		FAttributes form;
		form.setInt64("Number", bad);
		EXPECT_FALSE(column.readAttributes(form)) << bad;
	}
}

TEST_F(ColumnListTest, VisibilitySortColumnAndMoves)
{
	IPtr<UColumnList> list = makeList({100, 60, 50, 40});
	list->setColumnFlags(1, list->findColumnByID(1)->getFlags() & ~uint32(UColumn::kHideable));
	// A column that may not hide stays visible.
	EXPECT_FALSE(list->setColumnVisible(1, false));
	EXPECT_TRUE(list->findColumnByID(1)->isVisible());

	// Hiding the sort column moves the sort to the first visible sortable column.
	list->setSortColumn(0);
	{
		ChangeWatcher watcher(list);
		EXPECT_TRUE(list->setColumnVisible(0, false));
		EXPECT_EQ(list->getSortColumn(), 1);
		EXPECT_TRUE(watcher.flags & UColumnList::kSortChanged);
		EXPECT_FALSE(list->getFlags() & UColumnList::kSortChanged);
		EXPECT_FALSE(list->hasVisibilityChanges());
	}
	IPtr<UColumnList> unsortable = owned(new UColumnList(0x10));
	unsortable->addColumn(50, u"");
	EXPECT_TRUE(unsortable->setColumnVisible(0, false));
	EXPECT_EQ(unsortable->getSortColumn(), -1);

	// Geometry: the hidden column at position 0 sits at 0; x at the total width is past the end.
	int32 left = 0, right = 0;
	ASSERT_TRUE(list->getColumnEdges(0, left, right));
	EXPECT_EQ(std::make_pair(left, right), std::make_pair(0, 100));
	list->setColumnVisible(0, true);
	list->setColumnVisible(2, false);
	ASSERT_TRUE(list->getColumnEdges(2, left, right));
	EXPECT_EQ(std::make_pair(left, right), std::make_pair(160, 210)) << "a hidden column between visible ones";
	EXPECT_EQ(list->getTotalWidth(), 200);
	EXPECT_EQ(list->getColumnAt(200), -1);
	EXPECT_EQ(list->getColumnAt(199), 3);
	EXPECT_EQ(list->getColumnAt(-50), 0);
	EXPECT_EQ(list->getVisibleIndexAt(160), 2);

	// A move over a column that may not move is refused, also when that column stays put.
	list->setColumnFlags(2, list->findColumnByID(2)->getFlags() & ~uint32(UColumn::kMovable));
	EXPECT_FALSE(list->moveColumn(0, 3));
	EXPECT_FALSE(list->moveColumn(0, 4)) << "a target outside the list";
	EXPECT_FALSE(list->moveColumn(-1, 0));
	EXPECT_FALSE(list->moveColumn(1, 1));
	EXPECT_TRUE(list->moveColumn(1, 0));
	EXPECT_EQ(numbersOf(*list), (std::vector<int32>{1, 0, 2, 3}));

	// Widths keep within the limits; the same width again changes nothing.
	{
		ChangeWatcher watcher(list);
		list->setMinWidth(3, 30);
		EXPECT_TRUE(list->setColumnWidth(3, 5));
		EXPECT_EQ(list->findColumnByID(3)->getWidth(), 30);
		UpdateHandler::instance()->triggerDeferredUpdates();
		EXPECT_EQ(watcher.changes, 1);
		EXPECT_TRUE(watcher.flags & UColumnList::kFitColumns);
		EXPECT_TRUE(list->setColumnWidth(3, 10));
		UpdateHandler::instance()->triggerDeferredUpdates();
		EXPECT_EQ(watcher.changes, 1) << "the width was at the minimum already";
	}
	EXPECT_FALSE(list->setColumnWidth(42, 10));
	list->setMaxWidth(3, 20);
	EXPECT_EQ(list->findColumnByID(3)->getMinimumWidth(), 20);

	// Removing a visible column renumbers the ones above it and follows the sort column.
	list->setSortColumn(3);
	ASSERT_TRUE(list->removeVisibleColumn(0));
	EXPECT_EQ(numbersOf(*list), (std::vector<int32>{0, 1, 2}));
	EXPECT_EQ(list->getSortColumn(), 2);
	EXPECT_FALSE(list->removeVisibleColumn(5));
}

TEST_F(ColumnListTest, HugeWidthsAddUpWithoutWrapping)
{
	IPtr<UColumnList> list = makeList({INT_MAX, INT_MAX, 10});
	EXPECT_EQ(list->getTotalWidth(), INT_MAX);
	int32 left = 0, right = 0;
	ASSERT_TRUE(list->getColumnEdges(2, left, right));
	EXPECT_EQ(left, INT_MAX);
	EXPECT_EQ(right, INT_MAX);
	EXPECT_EQ(list->getColumnAt(INT_MAX - 1), 0);
	EXPECT_EQ(list->getColumnAt(INT_MAX), 1);
	UColumn column(1);
	FAttributes form;
	form.setInt64("Width", INT_MAX);
	ASSERT_TRUE(column.readAttributes(form));
	EXPECT_EQ(column.getMaximumWidth(), INT_MAX) << "twice the width, clamped";
	EXPECT_EQ(column.getMinimumWidth(), 50);
	EXPECT_EQ(column.getDefaultWidth(), INT_MAX);
}

TEST_F(ColumnListTest, AnAssignedListKeepsAChangeRecordOfItsOwn)
{
	// As the columns dialog does: a list is assigned from another while that one's change is
	// being delivered, then the other goes.
	IPtr<UColumnList> target = makeList({50, 60, 70});
	{
		IPtr<UColumnList> source = makeList({50, 60, 70});
		ChangeWatcher watcher(source);
		bool recorded = false;
		watcher.onUpdate = [&] {
			recorded = source->hasVisibilityChanges();
			*target = *source;
		};
		source->setColumnVisible(1, false);
		ASSERT_TRUE(recorded);
	}
	// The source and its columns are gone; the record must not point at them.
	EXPECT_FALSE(target->hasVisibilityChanges());
	EXPECT_EQ(target->getFirstShownVisibleIndex(), -1);
	EXPECT_FALSE(target->findColumnByID(1)->isVisible());
	ChangeWatcher watcher(target);
	target->setColumnVisible(1, true);
	EXPECT_EQ(watcher.firstShown, 1);
	// Columns leaving the list leave the record.
	watcher.onUpdate = [&] {
		target->removeColumn(target->findColumnByID(2));
		EXPECT_FALSE(target->hasVisibilityChanges());
	};
	target->setColumnVisible(2, false);
	watcher.onUpdate = [&] {
		target->removeAll();
		EXPECT_EQ(target->getFirstShownVisibleIndex(), -1);
	};
	target->setColumnVisible(0, false);
	EXPECT_EQ(target->getCount(), 0);

	// The accessor answers for the list and outlives it quietly.
	IPtr<UColumnList> list = makeList({50, 60});
	list->findColumnByID(1)->setTitle(u"Size");
	IPtr<IColumnListAccessor> accessor(list->getAccessor());
	String title;
	EXPECT_EQ(accessor->getColumnCount(), 2);
	EXPECT_EQ(accessor->getColumnTitle(1, true, title), ResultOk);
	EXPECT_EQ(std::u16string(title.text16()), u"Size");
	EXPECT_EQ(accessor->setColumnVisible(1, false), ResultOk);
	EXPECT_EQ(accessor->isColumnVisible(1), 0);
	EXPECT_EQ(accessor->setColumnVisible(1, false), 1);
	list.reset();
	EXPECT_EQ(accessor->getColumnCount(), 0);
	EXPECT_EQ(accessor->isColumnVisible(0), 1);
	EXPECT_EQ(accessor->getColumnTitle(0, true, title), 1);
}

TEST_F(ColumnListTest, TheArrangementRoundTripsThroughTheSettingsPool)
{
	IPtr<UColumnList> list = makeList({50, 60, 70});
	for(const IPtr<UColumn>& column : *list)
		list->setMaxWidth(column->getNumber(), 500);
	list->setColumnWidth(1, 65);
	list->setColumnVisible(2, false);
	list->setSortColumn(1);
	list->addFlags(UColumnList::kSortInverse);
	list->setSetupString("ColumnListTest");
	list->saveSetup();
	IPtr<UColumnList> restored = makeList({50, 60, 70});
	for(const IPtr<UColumn>& column : *restored)
		restored->setMaxWidth(column->getNumber(), 500);
	restored->setSetupString("ColumnListTest");
	EXPECT_EQ(restored->findColumnByID(1)->getWidth(), 65);
	EXPECT_FALSE(restored->findColumnByID(2)->isVisible());
	EXPECT_EQ(restored->getSortColumn(), 1);
	EXPECT_TRUE(restored->getFlags() & UColumnList::kSortInverse);

	// A stored arrangement is outside data: order 3, 1, then an unknown number; widths out of
	// range keep to the column's limits.
	IPtr<FAttributes> stored = owned(new FAttributes);
	auto entry = [&](int64 number, int64 width) {
		auto* set = new FAttributes;
		set->setInt64("width", width);
		set->setInt64("number", number);
		set->setInt64("visible", 1);
		stored->addToSubList("columns", set);
	};
	entry(3, -5);
	entry(1, int64(1) << 31);
	entry(9, 80);
	stored->setInt64("sortInverse", 0);
	FGlobalDefaultPool::instance().setObject("ColumnListTest", UColumnList::kSetupEntry, stored);
	IPtr<UColumnList> three = owned(new UColumnList(0x1F));
	three->addColumn(50, u"", 20, 0, nullptr, 300);
	three->addColumn(50, u"", 20, 0, nullptr, 300);
	three->addColumn(50, u"", 20, 0, nullptr, 300);
	three->addColumn(50, u"", 20, 0, nullptr, 300);
	three->removeColumn(three->findColumnByID(0));
	three->addFlags(UColumnList::kSortInverse);
	three->setSetupString("ColumnListTest");
	EXPECT_EQ(numbersOf(*three), (std::vector<int32>{3, 1, 2}));
	EXPECT_EQ(three->findColumnByID(3)->getWidth(), 20);
	EXPECT_EQ(three->findColumnByID(1)->getWidth(), 300);
	EXPECT_TRUE(three->getFlags() & UColumnList::kSortInverse) << "a load never clears the direction";
}

TEST_F(ColumnListTest, BinaryAndAttributeFormsRoundTrip)
{
	IPtr<UColumnList> list = makeList({50, 60});
	list->findColumnByID(1)->setTitle(u"Gr\u00F6\u00DFe");
	list->findColumnByID(1)->getAttributes().setInt64("extra", 7);
	list->setSortColumn(1);
	FMemoryStream stream;
	{
		FNewArchive writer(&stream, true);
		ASSERT_TRUE(writer.writeObject(list));
	}
	stream.seek(0, 0);
	{
		FNewArchive reader(&stream, false);
		IPtr<CmObject> read = owned(reader.readObject("UColumnList"));
		auto* copy = castTo<UColumnList>(read.get());
		ASSERT_NE(copy, nullptr);
		EXPECT_EQ(numbersOf(*copy), (std::vector<int32>{0, 1}));
		EXPECT_EQ(std::u16string(copy->findColumnByID(1)->getTitle().text16()), u"Gr\u00F6\u00DFe");
		EXPECT_EQ(copy->findColumnByID(1)->getAttributes().getInt64Value("extra"), 7);
		EXPECT_EQ(copy->getSortColumn(), 1);
		EXPECT_EQ(copy->getFlags(), 0x1Fu | UColumnList::kTranslate);
	}

	// Older column forms: version 0 has a boolean for the flags, version 1 no attributes.
	struct Case
	{
		int32 version;
		uint32 expectedFlags;
	};
	for(const Case& c : {Case{0, UColumn::kVisible}, Case{1, 0x25u}})
	{
		FMemoryStream old;
		old.writeInt32(70);
		old.writeInt32(10);
		String title(u"T");
		writeStringToStream(title, &old);
		old.writeInt32(3);
		if(c.version == 0)
			old.writeInt16(0);
		else
			old.writeInt32(0x25);
		old.seek(0, 0);
		VersionedArchive archive(&old, c.version, 0);
		UColumn column(5);
		ASSERT_TRUE(column.read(archive)) << c.version;
		EXPECT_EQ(column.getWidth(), 70);
		EXPECT_EQ(column.getMinimumWidth(), 10);
		EXPECT_EQ(column.getNumber(), 3);
		EXPECT_EQ(column.getFlags() & ~uint32(UColumn::kNoTranslate), c.expectedFlags) << c.version;
	}

	// A list without a class version keeps its flags in one int32 after the columns; a count
	// beyond the bytes left is no list.
	{
		FMemoryStream old;
		old.writeInt16(1);
		old.writeInt32(0);
		old.writeInt32(0x10009);
		old.seek(0, 0);
		VersionedArchive archive(&old, 2, 0);
		UColumnList read(0);
		ASSERT_TRUE(read.read(archive));
		EXPECT_EQ(read.getFlags(), 0x9u | UColumnList::kTranslate);
	}
	{
		FMemoryStream bad;
		bad.writeInt16(1);
		bad.writeInt32(INT_MAX);
		bad.seek(0, 0);
		VersionedArchive archive(&bad, 2, 1);
		UColumnList read(0);
		EXPECT_FALSE(read.read(archive));
		EXPECT_EQ(read.getCount(), 0);
	}

	// The attribute form.
	FAttributes form;
	ASSERT_TRUE(list->writeAttributes(form));
	UColumnList fromForm(0);
	ASSERT_TRUE(fromForm.readAttributes(form));
	EXPECT_EQ(numbersOf(fromForm), (std::vector<int32>{0, 1}));
	EXPECT_EQ(fromForm.getFlags(), 0x1Fu);
	EXPECT_EQ(fromForm.getSortColumn(), 1);
	EXPECT_EQ(fromForm.findColumnByID(1)->getAttributes().getInt64Value("extra"), 7);
	EXPECT_EQ(fromForm.findColumnByID(0)->getAttributes().count(), 0);
}

} // namespace Quillmark::ViewTesting
