#pragma once
// The core record of every view: identity, flags, name, frame and client rectangles, size
// limits, its layout and its place in the parent's layout, its parent and children, and its
// view context. The operations on it are the free functions of UI::ViewContext, so that the
// toolkit's view classes, which are built on the record, keep their own member names.

#include "core/String.h"
#include "ui/context/SafeArray.h"
#include "ui/layout/ILayout.h"

namespace Quillmark {
class UView;
}

namespace Quillmark::UI {

class IViewContext;

class View
{
public:
	enum Flags : uint32
	{
		kShown = 0x01,
		kCreated = 0x08,
		kSpacingsGiven = 0x20,
		kContainer = 0x40 // a full view with children and a layout
	};

	explicit View(UView* owner = nullptr);
	// Copies identity-free fields (flags to sizing dimensions) of another core for a new owner;
	// the copy takes the next id and starts without parent, children, walkers, layout, mapping,
	// context and layout state.
	View(const View& other, UView* owner);
	View(const View&) = delete;
	View& operator=(const View&) = delete;
	// Releases the layout, the mapping and the context, ends every walker and frees the child
	// array; the children themselves are not destroyed.
	~View();

	uint64 id;
	uint32 flags = kShown | kCreated | kContainer;
	uint16 stateBits = 0;
	Core::String name;
	Geometry::Point reservedPoint;
	Geometry::Rect frame; // in the parent's client coordinates
	Geometry::Rect client; // in the view's own frame coordinates
	Spacings spacings;
	SizeLimits givenLimits;
	SizeLimits effectiveLimits; // computed by the layouter
	DimensionType sizingDimensions = kDimensionBoth;
	UView* owner = nullptr;
	View* parent = nullptr;
	Layout::Info layoutInfo; // what the parent's layout reads; owns the mapping
	IViewContext* context = nullptr; // owned
	uint8 limitsValid = 0;
	SafeArray<View*> children;
	ILayout* layout = nullptr; // owned
	uint8 empty = 0; // a layout and no children, or only empty ones
	uint8 autoHidden = 0; // hidden while the parent's layout runs
};

using ChildWalker = SafeArrayIterator<View*>;

// The container test: only full views have children and a layout.
inline bool isContainer(const View& view)
{
	return (view.flags & View::kContainer) != 0;
}

namespace ViewContext {

struct ChildList
{
	View* const* first = nullptr;
	uint32 count = 0;
};

// True when `candidate` is `view` or one of its ancestors.
bool isSelfOrAncestor(const View& view, const View& candidate);
// Appends the child; refused (false) when the child is the parent itself or one of its
// ancestors, since the tree would then never end.
bool addChild(View& parent, View& child);
// Inserts before `index` (at the end for an index past it); refused like `addChild`.
bool insertChild(View& parent, int32 index, View& child);
// False when the child is not in the parent's array.
bool removeChild(View& parent, View& child);
// Every walker ends; the storage is kept.
void clearChildren(View& parent);
void reserveChildren(View& parent, uint32 count);
void shrinkChildren(View& parent);
// Where the child goes among the parent's children by the sequence numbers of their mappings.
int32 findInsertionIndex(const View& parent, const View& child);
ChildList children(const View& parent);

void setName(View& view, Core::StringView name);
void setName(View& view, Core::String&& name);
// A bit of the 16-bit state word.
void setViewFlag(View& view, uint32 index, bool on);
// Index 0 is the shown state; 1 to 5 are those bits of the flags; higher indices are ignored.
void setFlag(View& view, uint32 index, bool on);
// The shown bit and the layout info's visible flag together.
void setShown(View& view, bool on);
bool isShown(const View& view);

// With `update`, the client rectangle follows from the frame and the spacings.
void setFrameRect(View& view, const Geometry::Rect& frame, bool update);
// With `update`, the frame's size follows from the client size and the spacings.
void setClientRect(View& view, const Geometry::Rect& client, bool update);
void setSpacings(View& view, const Spacings& spacings, bool update);
// The spacings that the frame and client rectangles imply.
void deriveSpacings(View& view);
// Given, effective and layout-info limits at once; the limits are to be computed again.
void setSizeLimits(View& view, const SizeLimits& limits);
void setPreferredSize(View& view, Geometry::Size size);
// Dimension 0 writes the width only, 1 the height only.
void setPreferredSize(View& view, Geometry::Size size, int32 dimension);
void setLayoutMode(View& view, DimensionType dimensions);
// Takes over the reference; the old layout is released.
void setLayout(View& view, LayoutRef layout);
void setMapping(View& view, Layout::MappingRef mapping);
Layout::MappingRef takeMapping(View& view);
// Takes over the caller's reference; the old context is released.
void setContext(View& view, IViewContext* context);

// The highest ancestor; the view itself when it is a container without parent; else null.
View* topmost(View& view);
// Tell the view's context (when it has one) that the view joined or left a window tree.
void attached(View& view);
void removed(View& view);

// Visits the view and its descendants depth first, a view before its children, children in
// order, with safe walkers and an explicit stack (trees of any depth). The visitor answers
// false to stop; `maxDepth` 1 visits the view and its children only, 0 the whole tree.
template <class Visitor>
bool visitTree(View& root, Visitor&& visit, uint32 maxDepth = 0);

} // namespace ViewContext

} // namespace Quillmark::UI

#include "ui/context/ViewTreeWalk.h"
