/*
 * Draws the undo tree as a grid of numbered boxes, with a column for each step of depth and a row
 * for each branch, and lets the user select or activate a branch by mouse or by request. A full
 * rebuild walks the branch manager's tree through the controller's filter and fills two tables:
 * the placed nodes, linked by index, and the branch number of each row. Drawing, clicks and
 * stepping read these tables, so they show the tree as it was at the last full rebuild, while the
 * state of an action is read afresh at each draw. Controller messages arrive in update, which
 * chooses between a full rebuild, a scroll to the current action and a plain repaint.
 */
#include "gui/undo/GActionBranchView.h"

#include "graphics/gtk/DevicePaths.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GActionNode.h"
#include "gui/undo/GUndoRedoController.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace Quillmark {

namespace GActionBranchViewDetail {

using AppUI::Colors::AppColor;

// The scene colours by use, made on the first draw.
struct Colors
{
	AppColor activeBand{186};
	AppColor selectedBand{184};
	AppColor connector{196};
	AppColor executedFill{52};
	AppColor executedOutline{56};
	AppColor executedText{59};
	AppColor otherFill{55};
	AppColor otherOutline{57};
	AppColor otherText{60};
};

Colors& colors()
{
	static Colors made;
	return made;
}

constexpr int32 kNumberFont = 5;
// A sixth of the box height of 21, so 3.5 pixels: the fractional radius that needs the path in
// box.
constexpr double kBoxRadius = 21.0 / 6;

void stroke(GTK::PortDevice& port, const GTK::Color& color, std::initializer_list<Geometry::Point> points)
{
	Geometry::Polygon line(int32(points.size()));
	for(const Geometry::Point& point : points)
		line.addPoint(point);
	port.setPen(GTK::Pen(color, 2, true));
	port.drawPolyline(line);
}

// The port's rounded rectangles take whole-pixel radii; the boxes' corners are drawn at the
// fractional radius their design has, filled and outlined through one path.
void box(GTK::PortDevice& port, const Graphics::RectF& rect, double radius, const GTK::Color& fill,
         const GTK::Color& outline)
{
	IPtr<Graphics::IGraphicsPath> shape = GTK::createRoundRectPath(rect.x, rect.y, rect.width, rect.height, radius);
	if(!shape)
		return;
	port.setBrush(GTK::Brush(fill));
	port.setPen(GTK::Pen(outline, 1, true));
	port.drawWithDevice(true, [&](Graphics::IDrawDevice& device) { device.drawPath(shape, Graphics::kDrawFillAndStroke, 0); });
}

// Limits the upper end only. Sizes are computed in 64 bits, so a very long history stops at the
// largest int32 instead of wrapping to a negative coordinate.
int32 clampCoordinate(int64 value)
{
	return int32(std::min<int64>(value, std::numeric_limits<int32>::max()));
}

} // namespace GActionBranchViewDetail

using namespace GActionBranchViewDetail;

// Takes a reference to the controller and registers for its messages; the destructor gives both
// back. The view starts one cell large and gets its real size when it is attached.
GActionBranchView::GActionBranchView(GUndoRedoController* controller)
: UView(Rect(0, 0, int32(kColumnWidth), int32(kCellHeight)), nullptr), controller(controller)
{
	if(controller)
	{
		controller->addRef();
		controller->addDependent(this);
	}
	setFocusEnabled(true);
	// The scroll area's autosize then hands its size on, and the frame keeps filling it.
	setFlag(kFollowsParentSize, true);
}

GActionBranchView::~GActionBranchView()
{
	if(controller)
	{
		// Deregistering comes first, because the release may drop the last reference to the
		// controller.
		controller->removeDependent(this);
		controller->release();
	}
}

UndoRedo::IUndoManager* GActionBranchView::getUndoManager() const
{
	return controller ? controller->getUndoManager() : nullptr;
}

UndoRedo::IUndoBranchManager* GActionBranchView::getBranchManager() const
{
	UndoRedo::IUndoManager* manager = getUndoManager();
	return manager ? manager->getBranchManager() : nullptr;
}

// Inverse of rowBranches; -1 for a branch without a row, such as one the filter hides. With
// rowBranches {0, 2}, branch 2 is in row 1 and branch 1 gives -1.
int32 GActionBranchView::rowOf(int32 branch) const
{
	auto found = std::find(rowBranches.begin(), rowBranches.end(), branch);
	return found == rowBranches.end() ? -1 : int32(found - rowBranches.begin());
}

void GActionBranchView::update(CmObject* changed, int32 message)
{
	// Messages from other senders, or while the view is not open, go to the base class alone and
	// leave the tables as they are.
	if(!controller || changed != controller || !isOpen())
	{
		UView::update(changed, message);
		return;
	}
	if(message == GUndoRedoController::kSelectNextBranch || message == GUndoRedoController::kSelectPreviousBranch)
	{
		navigate(message == GUndoRedoController::kSelectNextBranch ? kNextRequest : kPreviousRequest);
		return;
	}
	// A changed selection moves only a band, so a repaint is enough. Of the other messages,
	// kTreeChanged alone lays out the tree again; the rest just scroll to the current action.
	if(message != GUndoRedoController::kSelectedBranchChanged)
		rebuild(message == GUndoRedoController::kTreeChanged);
	invalid();
}

// Fills nodes and appends to rowBranches in a depth-first walk, and returns the index of the
// target's node, or -1 when it was not placed. The caller must empty rowBranches first. A first
// child stays in its parent's row; each later sibling opens a new one. If A has children B and C,
// and B has D and E, then A, B and D share row 0, E gets row 1 and C row 2.
int32 GActionBranchView::layout(GAction* target)
{
	UndoRedo::IUndoBranchManager* branches = getBranchManager();
	UndoRedo::IActionNode* root = branches ? branches->getRootNode() : nullptr;
	if(!root)
	{
		nodes.clear();
		return -1;
	}
	CmObjectFilter* filter = controller->getFilter();
	// The nodes of the last build are filled again in place: an action already held there keeps
	// its reference instead of giving it up and taking it again.
	size_t used = 0;
	// May enlarge nodes and so invalidate references into it; other nodes are therefore reached by
	// index after the call. Links are reset because a reused node still has those of the last
	// build.
	auto place = [this, &used](GAction* action) -> Node& {
		if(used == nodes.size())
			nodes.emplace_back();
		Node& node = nodes[used++];
		if(node.action != action)
			node.action = action;
		node.row = 0;
		node.depth = -1;
		node.skipped = false;
		node.firstChild = node.lastChild = node.nextSibling = -1;
		return node;
	};
	// Node 0 stands for the root: no action and depth -1, so that its children start at depth 0.
	place(nullptr);
	int32 rowCounter = 0;
	int32 branchCounter = 0;
	int32 current = -1;
	bool skipped = false;
	// The walk keeps its own stack (a history is as deep as it is long), kept between builds.
	std::vector<LayoutFrame>& stack = layoutStack;
	stack.clear();
	stack.push_back({0, root, 0, 0});
	while(!stack.empty())
	{
		LayoutFrame& frame = stack.back();
		if(frame.next >= frame.node->countChildren())
		{
			stack.pop_back();
			continue;
		}
		// Advanced before the child is pushed, so the walk goes on with the next sibling when it
		// returns to this frame.
		const int32 index = frame.next++;
		UndoRedo::IActionNode* child = frame.node->getChild(index);
		// Counted before the null and filter tests, so hidden branches keep their numbers. In the
		// example above with E filtered out, C is still branch 2 although it moves up to row 1.
		if(index > 0)
			branchCounter++;
		if(!child)
			continue;
		GAction* action = child->getAction();
		if(filter && action && !action->accept(filter, IActionTarget::kQuery, nullptr))
		{
			skipped = true;
			// The children of a filtered action are attached to the nearest placed ancestor, at
			// the depth the filtered one would have had. The next node placed carries the skipped
			// mark.
			stack.push_back({frame.parent, child, frame.depth, 0});
			continue;
		}
		// Copied out because the push at the end of the loop may move the stack and leave frame
		// dangling.
		const int32 parent = frame.parent;
		const int32 depth = frame.depth;
		if(nodes[size_t(parent)].firstChild >= 0)
		{
			rowCounter++;
			rowBranches.push_back(branchCounter);
		}
		else if(rowBranches.empty())
			rowBranches.push_back(branchCounter);
		const int32 placed = int32(used);
		Node& made = place(action);
		made.row = rowCounter;
		made.depth = depth;
		made.skipped = skipped;
		Node& holder = nodes[size_t(parent)];
		if(holder.lastChild >= 0)
			nodes[size_t(holder.lastChild)].nextSibling = placed;
		else
			holder.firstChild = placed;
		holder.lastChild = placed;
		if(action && action == target)
			current = placed;
		skipped = false;
		stack.push_back({placed, child, depth + 1, 0});
	}
	// Drops the nodes left over from a larger earlier build, and with them their hold on actions.
	nodes.resize(used);
	return current;
}

void GActionBranchView::rebuild(bool full)
{
	UndoRedo::IUndoManager* manager = getUndoManager();
	GAction* target = manager ? manager->getUndoAction() : nullptr;
	if(!full)
	{
		// Starts at 1: with nothing to undo the target is null, which would match the root's node
		// and scroll to column -1.
		for(size_t index = 1; index < nodes.size(); index++)
			if(nodes[index].action == target)
			{
				scrollToNode(int32(index));
				break;
			}
		return;
	}
	// Must precede layout, which only appends and takes an empty list to mean that no row exists
	// yet.
	rowBranches.clear();
	const int32 current = layout(target);
	int64 width = int64(kColumnWidth);
	int64 height = int64(kCellHeight);
	if(!nodes.empty())
	{
		int32 maxDepth = 0;
		int32 rows = 0;
		for(const Node& node : nodes)
		{
			maxDepth = std::max(maxDepth, node.depth);
			rows = std::max(rows, node.row);
		}
		// Depths and rows count from zero, hence the extra column and cell: a maximum depth of 2
		// needs three columns.
		width = int64(maxDepth) * int64(kColumnWidth) + int64(kColumnWidth);
		height = int64(rows) * int64(kRowHeight) + int64(kCellHeight);
	}
	fitFrame(width, height);
	if(current >= 0)
		scrollToNode(current);
}

// Treats the given size as a minimum and enlarges it to fill the parent.
void GActionBranchView::fitFrame(int64 width, int64 height)
{
	if(UView* parent = getParent())
	{
		width = std::max<int64>(width, parent->getWidth());
		height = std::max<int64>(height, parent->getHeight());
	}
	Rect frame = getFrameRect();
	frame.right = clampCoordinate(int64(frame.left) + width);
	frame.bottom = clampCoordinate(int64(frame.top) + height);
	// Ends the recursion: setting the frame can lead to onSized, which calls back here with the
	// size just set.
	if(frame == getFrameRect())
		return;
	if(getParent())
		getParent()->setChildViewRect(this, frame, true);
	else
		setRect(frame, true);
}

void GActionBranchView::scrollToNode(int32 index)
{
	const Node& node = nodes[size_t(index)];
	const int64 x = int64(node.depth) * int64(kColumnWidth);
	const int64 y = int64(node.row) * int64(kRowHeight);
	makeRectVisible(Rect(clampCoordinate(x), clampCoordinate(y), clampCoordinate(x + int64(kColumnWidth)),
	                     clampCoordinate(y + int64(kCellHeight))),
	                0);
}

int32 GActionBranchView::draw(const Rect& updateRect)
{
	UScheme* scheme = getScheme();
	if(nodes.empty() || !scheme)
		return UView::draw(updateRect);
	Colors& palette = colors();
	GTK::PortDevice port(this);
	GTK::Font font(scheme->getFont(kNumberFont));
	UndoRedo::IUndoBranchManager* branches = getBranchManager();
	const int32 active = branches ? branches->getActiveBranch() : 0;
	const int32 stored = controller ? controller->getSelectedBranch(false) : -1;
	// Without a stored selection the active branch counts as selected, and a single band in the
	// active colour is drawn.
	const int32 selected = stored == -1 ? active : stored;
	const int32 width = getWidth();
	auto band = [&](int32 branch, const GTK::Color& color) {
		const int32 row = rowOf(branch);
		// A branch without a row gets its band above the top edge instead of over a wrong row.
		const int32 y = row < 0 ? -int32(kRowHeight) : clampCoordinate(int64(row) * int64(kRowHeight));
		const Rect rect(0, y, width, y + int32(kCellHeight));
		if(rect.intersects(updateRect))
		{
			port.setBrush(GTK::Brush(color));
			port.fillRect(rect);
		}
	};
	band(selected, selected == active ? palette.activeBand : palette.selectedBand);
	if(selected != active)
		band(active, palette.activeBand);

	// Breadth-first from the root's node. Children are queued before the action test, so a node
	// without an action draws nothing itself but does not hide its descendants.
	std::deque<int32> queue{0};
	while(!queue.empty())
	{
		const Node& node = nodes[size_t(queue.front())];
		queue.pop_front();
		for(int32 child = node.firstChild; child >= 0; child = nodes[size_t(child)].nextSibling)
			queue.push_back(child);
		if(!node.action)
			continue;
		const double x = double(node.depth) * kColumnWidth;
		const double y = double(node.row) * kRowHeight;
		const double middle = y + 12.5;
		const bool visible = x <= updateRect.right && x + kColumnWidth >= updateRect.left && y <= updateRect.bottom &&
		                     y + kCellHeight >= updateRect.top;
		if(visible)
		{
			if(!node.skipped)
				stroke(port, palette.connector, {{x, middle}, {x + 15, middle}});
			else
			{
				// The line is broken to leave room for a 6 pixel box from x + 5 to x + 11, which
				// marks that filtered actions lie in between. Its colours follow the state of the
				// preceding action.
				stroke(port, palette.connector, {{x, middle}, {x + 5, middle}});
				stroke(port, palette.connector, {{x + 11, middle}, {x + 38, middle}});
				GAction* before = GActionNode::getPreviousAction(node.action);
				const bool executed = before && before->getState() == IActionTarget::kExecuted;
				box(port, {x + 5, y + 9.5, 6, 6}, 1, executed ? palette.executedFill : palette.otherFill,
				    executed ? palette.executedOutline : palette.otherOutline);
			}
			const bool executed = node.action->getState() == IActionTarget::kExecuted;
			const Rect cell(int32(x + 16), int32(y + 2), int32(x + 38), int32(y + 23));
			box(port, {x + 16, y + 2, 22, 21}, kBoxRadius, executed ? palette.executedFill : palette.otherFill,
			    executed ? palette.executedOutline : palette.otherOutline);
			font.setColor(executed ? palette.executedText : palette.otherText);
			port.setFont(font);
			String number;
			// Steps are numbered from 1, so depth 0 shows "1".
			number.fromInt64(int64(node.depth) + 1);
			number.toWideString();
			port.drawStringInRect(number.text16(), cell, GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
		}
		// Connectors reach into rows below: drawn whether or not the node's own cell shows.
		for(int32 child = node.firstChild >= 0 ? nodes[size_t(node.firstChild)].nextSibling : -1; child >= 0;
		    child = nodes[size_t(child)].nextSibling)
		{
			const Node& branch = nodes[size_t(child)];
			const double branchMiddle = double(branch.row) * kRowHeight + 12.5;
			stroke(port, palette.connector,
			       {{x + 27, y + 24}, {x + 27, branchMiddle}, {double(branch.depth) * kColumnWidth, branchMiddle}});
		}
	}
	return UView::draw(updateRect);
}

bool GActionBranchView::onMouseDown(const Point& where)
{
	UndoRedo::IUndoBranchManager* branches = getBranchManager();
	if(!controller || !branches)
		return false;
	const int32 count = int32(rowBranches.size());
	// A click below the last row counts as one on the last row. Without rows the result is 0, and
	// the count test that follows keeps it from being used as an index.
	const int32 row = std::clamp(int32(where.y / kRowHeight), 0, std::max(count - 1, 0));
	const int32 branch = count == 0 ? kNoBranch : rowBranches[size_t(row)];
	if(branch == kNoBranch)
		return false;
	// Keeps the controller alive while selectBranch informs its dependents.
	IPtr<GUndoRedoController> keep(controller);
	controller->selectBranch(branch);
	// The first click of a double click has already selected the branch; the second makes it
	// active, unless it is so already.
	if(branch != branches->getActiveBranch())
		if(UWindow* window = getWindow(); window && window->getClickCount() == 2)
			branches->setActiveBranch(branch);
	return true;
}

bool GActionBranchView::onSized(const Rect& oldClient)
{
	const bool result = UView::onSized(oldClient);
	// Passes the current size as the minimum, so the view can grow with its parent here but
	// shrinks only in a full rebuild.
	fitFrame(getWidth(), getHeight());
	return result;
}

bool GActionBranchView::attached(UView* parent)
{
	const bool result = UView::attached(parent);
	// The parent is known only now, so the layout is made here, where the frame can be fitted to
	// it.
	rebuild(true);
	return result;
}

Structures::UInt32List GActionBranchView::getFocusActions()
{
	if(!controller)
		return {};
	if(getBranchManager())
		return {kActivateRequest, kPreviousRequest, kNextRequest};
	return {kPreviousRequest, kNextRequest};
}

void GActionBranchView::focusGained()
{
	invalid();
	if(UWindow* window = getWindow())
		window->setFocusView(this);
}

int32 GActionBranchView::navigate(uint32 request)
{
	if(!controller)
		return 2;
	UndoRedo::IUndoBranchManager* branches = getBranchManager();
	switch(request)
	{
	case kActivateRequest:
		if(branches)
			branches->setActiveBranch(controller->getSelectedBranch(false));
		return 0;
	case kPreviousRequest:
	case kNextRequest:
	{
		// Steps by rows and not by branch numbers, which passes over hidden branches: with
		// rowBranches {0, 2}, next goes from 0 to 2. From a branch without a row, next selects the
		// first row (-1 + 1) and previous does nothing. At either end the selection stays, and the
		// result is still 0.
		const int32 row = rowOf(controller->getSelectedBranch(true));
		const int32 target = request == kPreviousRequest ? row - 1 : row + 1;
		if(target >= 0 && target < int32(rowBranches.size()) && rowBranches[size_t(target)] != kNoBranch)
			controller->selectBranch(rowBranches[size_t(target)]);
		return 0;
	}
	default:
		return 2;
	}
}

} // namespace Quillmark
