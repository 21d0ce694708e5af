// The matrix looks and the list's companions: skin properties onto colours, the transparent
// back colour, "Select All" and "Select None" in context menus, the drop targets of the three
// feedbacks, and the skin element "matrix" made by its controller.

#include "ListTestSupport.h"

#include "base/BitSet.h"
#include "base/CmPoint.h"
#include "gui/lists/UMatrixScheme.h"
#include "gui/lists/UMtrxStandardFeedback.h"
#include "gui/lists/USelectAllNoneView.h"
#include "gui/menus/UMenu.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/UOverlayView.h"

namespace Quillmark::HeadlessTesting {

namespace MatrixCompanionsTesting {

// A drag whose details name just a source view. The feedbacks learn from it whether a drag began
// in their own list: the tests pass the list client's UI view for that, and null for a drag from
// elsewhere. The view is neither kept alive nor watched here, so it must outlast the drag.
class SourceDrag : public UI::IDragInfo
{
public:
	explicit SourceDrag(UI::View* source) : source(source) {}
	void getDragInfo(UI::DragDetails& details) override { details.source = source; }
	UI::View* source;
};

// Makes the skin's lists from their nodes with a definition of its own.
class MatrixController : public FController
{
public:
	// Answers null for every node but "items", which lets the test see what the skin does with a
	// matrix that gets no view.
	UView* createView(FViewNode* node, UIDescription*) override
	{
		if(std::strcmp(node->getName(), "items") != 0)
			return nullptr;
		// Counted after the name check, so a refused node leaves the count alone.
		made++;
		// The style comes from the node, while the columns are two fixed ones of 80. The
		// definition goes to the view with no reference kept here.
		auto* view = new UMatrixView(node->getRect(), UMatrixView::styleFromNode(node), new GridDef, makeColumns({80, 80}), -1);
		view->setRowCount(3);
		return view;
	}
	int32 made = 0;
};

} // namespace MatrixCompanionsTesting

class MatrixCompanionsTest : public MatrixTest
{
};

TEST_F(MatrixCompanionsTest, SkinPropertiesSetTheirColoursAndUnparsableOnesGiveWhite)
{
	// Pairs a property with the scheme index it must set. Indices 3, 9 and 10 are absent because
	// no property reaches them; they are checked apart from the table.
	struct Case
	{
		const char8* property;
		int32 index;
	};
	const Case cases[] = {{"backColor", 0},       {"foreColor", 1},   {"selectColor", 2},     {"sortedTextColor", 4},
	                      {"dimmedTextColor", 5}, {"lineColor1", 6},  {"lineColor2", 7},      {"focusColor", 8},
	                      {"stripedRowColor", 11}};
	for(const Case& c : cases)
	{
		// A new scheme for each case, so that a colour set by an earlier case can't satisfy a
		// later one.
		UDefaultMatrixScheme scheme;
		const UColor before = scheme.getColor(3);
		// Six digits give an opaque colour: "#102030" reads back as 0xFF102030. The two other
		// names must be passed over without disturbing the valid one.
		scheme.applyProperties(nullptr, {{c.property, "#102030"}, {"selectedTextColor", "#405060"}, {"unknown", "#FFFFFF"}});
		EXPECT_EQ(scheme.getColor(c.index).toARGB(), 0xFF102030u) << c.property;
		EXPECT_EQ(scheme.getColor(3), before) << "the selected text has no property";
		// Applied to the same scheme, which now holds 0xFF102030. White therefore shows that a bad
		// text overwrites the colour and doesn't just leave the old one.
		scheme.applyProperties(nullptr, {{c.property, "no colour at all"}});
		EXPECT_EQ(scheme.getColor(c.index).toARGB(), 0xFFFFFFFFu) << c.property;
	}
	// The defaults come from the global scheme and the standard colours.
	UDefaultMatrixScheme defaults;
	UScheme* global = UScheme::getCurrent(UScheme::getDefault());
	EXPECT_EQ(defaults.getColor(0), UColor(global->getColorEntry(28).getColor()));
	EXPECT_EQ(defaults.getColor(9), UColor(GTK::kLightRedColor));
	EXPECT_EQ(defaults.getColor(10), UColor(GTK::kLightGreenColor));
	EXPECT_EQ(defaults.getRowHeight(), global->getMetric(7));
}

TEST_F(MatrixCompanionsTest, ATransparentBackColourMarksTheScrollViewTransparent)
{
	// Set before open(), since the list takes its looks from the properties when it is attached.
	properties = {{"backColor", "#00000000"}};
	open(Rect(0, 0, 200, 100), 0, {200}, 3);
	EXPECT_TRUE(list->hasStyle(UScrollView::kTransparent));
	EXPECT_TRUE(list->hasStyle(UScrollView::kTransparentContent));
	window->closeAndRelease();
	window.reset();
	// The opposite case needs a new list, so the first window is closed before this one opens.
	properties = {{"backColor", "#336699"}};
	open(Rect(0, 0, 200, 100), 0, {200}, 3);
	EXPECT_FALSE(list->hasStyle(UScrollView::kTransparent));
	EXPECT_EQ(list->getClientBackgroundColor().toARGB(), 0xFF336699u);
}

TEST_F(MatrixCompanionsTest, SelectAllAndNoneAreEnabledByTheSelection)
{
	open(Rect(0, 0, 200, 100), UMatrixView::kSelectable, {200}, 3);
	IPtr<USelectAllNoneView> companion = owned(new USelectAllNoneView(list, nullptr));
	EXPECT_EQ(companion->getFrameRect(), list->getFrameBounds());
	// Sends a context menu message and collects the enabled states of what the view appended. Item
	// 0 is "Other" and item 1 the separator, so reading starts at 2. If the view adds nothing, the
	// collected states are empty.
	auto contextMenu = [&](USelectAllNoneView& view, bool withPoint, std::vector<bool>& enabled) {
		IPtr<UMenu> menu = owned(new UMenu);
		menu->addCommandItem(u"Other", 5);
		IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
		message->setObject("Menu", menu.get(), 0);
		if(withPoint)
			message->setObject("Where", new CmPoint(Point(5, 5)), 1);
		const int32 answer = view.notify(message);
		enabled.clear();
		for(int32 i = 2; i < menu->countItems(); i++)
			enabled.push_back(menu->getItem(i)->isEnabled());
		return answer;
	};
	// Tag 0 chooses all and tag 1 none; the tags belong to the view's own two items, not to the
	// menu's other commands.
	auto select = [&](USelectAllNoneView& view, int32 tag) {
		IPtr<FMessage> message = owned(new FMessage("MenuSelect"));
		message->setInt("Tag", tag);
		return view.notify(message);
	};
	std::vector<bool> enabled;
	// Nothing is selected yet, so only "all" would change something. Once all three rows are
	// selected, the two states swap.
	EXPECT_EQ(contextMenu(*companion, true, enabled), 2);
	EXPECT_EQ(enabled, (std::vector<bool>{true, false})) << "after a separator: all, none";
	EXPECT_EQ(select(*companion, 0), 1);
	EXPECT_EQ(selectedRows(), (std::vector<int32>{0, 1, 2}));
	contextMenu(*companion, true, enabled);
	EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
	EXPECT_EQ(select(*companion, 1), 1);
	EXPECT_TRUE(selectedRows().empty());
	// A tag that is neither 0 nor 1 gets the same answer, so the answer doesn't tell whether a
	// choice was carried out.
	EXPECT_EQ(select(*companion, 9), 1);
	EXPECT_EQ(contextMenu(*companion, false, enabled), -1) << "no point";

	// An outside bit set is used instead of the list's selection.
	BitSet bits(4);
	// One bit of four is a partial selection, where both commands have an effect and both are
	// enabled.
	bits.set(1);
	IPtr<USelectAllNoneView> outside = owned(new USelectAllNoneView(list, &bits));
	contextMenu(*outside, true, enabled);
	EXPECT_EQ(enabled, (std::vector<bool>{true, true}));
	// All four bits get set although the list has three rows: the size of the set counts, not the
	// row count. The list's own selection stays empty.
	select(*outside, 0);
	EXPECT_EQ(bits.countSetBits(), 4);
	EXPECT_TRUE(selectedRows().empty());

	// A list that went leaves the view inert.
	window->closeAndRelease();
	window.reset();
	// The list went with its window, so the fixture's plain pointer must be cleared by hand. The
	// view notices by itself, as the next check shows.
	list = nullptr;
	EXPECT_EQ(companion->getList(), nullptr);
	EXPECT_EQ(contextMenu(*companion, true, enabled), -1);
	EXPECT_EQ(select(*companion, 0), 1);
}

TEST_F(MatrixCompanionsTest, DropTargetsOfTheThreeFeedbacks)
{
	using namespace MatrixCompanionsTesting;
	open(Rect(0, 0, 200, 200), UMatrixView::kSelectable, {200}, 8);
	for(int32 row : {3, 4, 5})
		list->selectRow(row);
	SourceDrag fromList(list->getClient()->getUIView());
	SourceDrag fromElsewhere(nullptr);
	struct Case
	{
		// A row equal to the row count, here 8, means below the last row.
		int32 row;
		bool own;
		bool answer, valid, noMove;
		int32 target;
		const char* what;
	};
	// Rows 3 to 5 are selected. Putting them before row 6 would leave them where they are, hence
	// "no move". The first and last cases differ only in the source: the no-move mark stays set
	// for a drag from elsewhere, but no longer makes the target invalid.
	const Case cases[] = {
	    {6, true, false, false, true, 6, "just after the block: no move"},
	    {4, true, false, false, false, 4, "inside the block"},
	    {3, true, false, false, false, 3, "onto the block's first row"},
	    {1, true, true, true, false, 1, "above the block"},
	    {8, true, true, true, false, 8, "at the bottom"},
	    {6, false, true, true, true, 6, "from elsewhere every row is valid"},
	};
	for(const Case& c : cases)
	{
		// A feedback keeps its last target and flags, so each case gets its own.
		UMtrxStandardFeedback feedback(list);
		EXPECT_EQ(feedback.computeDropTarget(c.row, c.own ? &fromList : &fromElsewhere, Point()), c.answer) << c.what;
		EXPECT_EQ(feedback.isValid(), c.valid) << c.what;
		EXPECT_EQ(feedback.isNoMove(), c.noMove) << c.what;
		EXPECT_EQ(feedback.getTargetRow(), c.target) << c.what;
	}
	// A selection with a gap is no block: the row between is a valid target.
	list->deselectRow(4);
	UMtrxStandardFeedback gap(list);
	EXPECT_TRUE(gap.computeDropTarget(4, &fromList, Point()));

	// The row passed in is ignored: row 2 still gives target 8, the row count.
	UMtrxDropAtBottomFeedback bottom(list);
	EXPECT_TRUE(bottom.computeDropTarget(2, &fromElsewhere, Point()));
	EXPECT_EQ(bottom.getTargetRow(), 8);
	EXPECT_FALSE(bottom.isNoMove());

	// Before or after the row by the half of it under the point (list coordinates).
	UMtrxDropBeforeAfterRowFeedback halves(list);
	// Rows are 20 high, so row 2 spans 40 to 60 with its middle at 50: 43 targets row 2 and 57 row
	// 3. The answer is false here although the target is valid, so for this feedback the two must
	// be read separately.
	EXPECT_FALSE(halves.computeDropTarget(2, &fromElsewhere, Point(10, 43)));
	EXPECT_EQ(halves.getTargetRow(), 2);
	EXPECT_TRUE(halves.isValid());
	halves.computeDropTarget(2, &fromElsewhere, Point(10, 57));
	EXPECT_EQ(halves.getTargetRow(), 3);
	// The lower half of the last row, 140 to 160, gives 8, one past the last index.
	halves.computeDropTarget(7, &fromElsewhere, Point(10, 157));
	EXPECT_EQ(halves.getTargetRow(), 8);
	EXPECT_FALSE(halves.computeDropTarget(3, &fromList, Point(10, 63))) << "a selected row is no target";
	EXPECT_TRUE(halves.computeDropTarget(1, &fromList, Point(10, 23)));
}

TEST_F(MatrixCompanionsTest, TheMarkerComesAndGoesWithTheDragAndAGoneListEndsIt)
{
	using namespace MatrixCompanionsTesting;
	open(Rect(0, 0, 200, 200), UMatrixView::kSelectable, {200}, 8);
	list->selectRow(2);
	SourceDrag fromElsewhere(nullptr);
	// Held by pointer so that the feedback can outlive the list and be destroyed at a chosen
	// moment.
	auto feedback = std::make_unique<UMtrxStandardFeedback>(list);
	feedback->dragEnter(&fromElsewhere, list, Point(20, 50));
	EXPECT_TRUE(selectedRows().empty()) << "a drag from elsewhere clears the selection";
	ASSERT_NE(feedback->getMarker(), nullptr);
	EXPECT_EQ(feedback->getMarker()->getParent(), list);
	EXPECT_EQ(feedback->getTargetRow(), 2);
	// 90 / 20 gives row 4, whose top is at 80; the marker must start two points above it, at 78.
	feedback->dragMove(&fromElsewhere, list, Point(20, 90));
	EXPECT_EQ(feedback->getTargetRow(), 4);
	EXPECT_EQ(feedback->getMarker()->getFrameRect().top, 4 * 20 - 1 - 1);
	// The guarded pointer turns null only when the view is destroyed, which tells a destroyed
	// marker from one the feedback merely let go of.
	GuardedPtr<UView> marker(feedback->getMarker());
	feedback->dragLeave(list);
	EXPECT_EQ(feedback->getMarker(), nullptr);
	EXPECT_EQ(marker.get(), nullptr) << "the marker is destroyed with the drag, not kept";

	// Once the list is gone the feedback makes no marker and computes nothing.
	window->closeAndRelease();
	window.reset();
	list = nullptr;
	EXPECT_EQ(feedback->getList(), nullptr);
	feedback->dragEnter(&fromElsewhere, nullptr, Point(20, 50));
	feedback->dragMove(&fromElsewhere, nullptr, Point(20, 90));
	EXPECT_EQ(feedback->getMarker(), nullptr);
	EXPECT_FALSE(feedback->computeDropTarget(3, &fromElsewhere, Point()));
	// Destroyed after its list, so the destructor too has to manage without one.
	feedback.reset();
}

TEST_F(MatrixCompanionsTest, TheSkinsMatrixIsMadeByItsControllerAndKeepsItsLooks)
{
	using namespace MatrixCompanionsTesting;
	UIWizard wizard;
	// Two matrices, of which the controller makes only "items". Its style attribute must arrive as
	// kSelectable, and its properties must wait in the view until a scheme exists.
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name=\"t\">"
	                                    "<matrix name=\"items\" size=\"0,0,200,100\" style=\"0x200000\" columnsetup=\"a,b\">"
	                                    "<property name=\"backColor\" value=\"#112233\"/>"
	                                    "<property name=\"selectColor\" value=\"#445566\"/>"
	                                    "</matrix><matrix name=\"other\" size=\"0,0,10,10\"/>"
	                                    "</template></templates></skin>"));
	IPtr<MatrixController> matrixController = owned(new MatrixController);
	UView* root = wizard.createView("t", matrixController, nullptr);
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(matrixController->made, 1);
	ASSERT_EQ(root->getChildCount(), 1) << "without its controller's view a matrix makes nothing";
	auto* matrix = castTo<UMatrixView>(root->getChild(0));
	ASSERT_NE(matrix, nullptr);
	EXPECT_TRUE(matrix->hasStyle(UMatrixView::kSelectable));
	EXPECT_EQ(matrix->getSchemeProperties().size(), 2u);
	EXPECT_EQ(matrix->getColumnList()->getSetupString(), "a,b");
	openWith(root);
	UMatrixScheme* scheme = matrix->getMatrixScheme();
	ASSERT_NE(scheme, nullptr);
	EXPECT_EQ(scheme->getColor(0).toARGB(), 0xFF112233u);
	EXPECT_EQ(scheme->getColor(2).toARGB(), 0xFF445566u);
	// getMatrixScheme() hands out a reference that the caller has to release. This one goes before
	// the view is detached, so the test doesn't hold on to the old looks.
	scheme->release();

	// Every attachment makes the looks anew with the properties.
	IPtr<UMatrixView> keep(matrix);
	root->removeView(matrix);
	root->addView(matrix);
	scheme = matrix->getMatrixScheme();
	ASSERT_NE(scheme, nullptr);
	EXPECT_EQ(scheme->getColor(2).toARGB(), 0xFF445566u);
	scheme->release();
}

} // namespace Quillmark::HeadlessTesting
