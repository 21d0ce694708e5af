#pragma once
// The seam through which the UI context layer asks the view toolkit for what only the toolkit
// can do to a view core: create and destroy views, show them, redraw, insert and remove
// children, install a layout and lay out. The default gateway works on the cores alone.

#include "core/ComponentRegistry.h"
#include "ui/context/View.h"

namespace Quillmark::UI {

// What a window is made from.
struct WindowDescription
{
	enum Kind : uint32
	{
		kDocumentWindow = 1
	};

	uint32 kind = 0;
	Core::String name;
};

class IViewFactory
{
public:
	virtual ~IViewFactory() = default;
	// The new view's core, or null.
	virtual View* createView() = 0;
	virtual View* createContainer() = 0;
	virtual View* createWindow(const WindowDescription& description) = 0;
};

class IViewGateway : public IViewFactory
{
public:
	virtual bool destroyView(View& view) = 0;
	virtual void setShown(View& view, bool shown) = 0;
	virtual bool setSpacings(View& view, const Spacings& spacings) = 0;
	// Redraws the rectangle (in the view's coordinates); false when nothing is drawn.
	virtual bool invalidate(View& view, const Geometry::Rect& rect) = 0;
};

class IContainerGateway : public IViewGateway
{
public:
	// False when the child is refused (it would close a loop in the tree).
	virtual bool addChild(View& parent, View& child) = 0;
	virtual bool removeChild(View& parent, View& child) = 0;
};

class IFrontendGateway : public IContainerGateway
{
public:
	static constexpr const char8* interfaceName = "UI::IFrontendGateway";

	// Installs the layout; the gateway moves the reference out of `layout` when it keeps it.
	virtual bool setLayout(View& view, LayoutRef& layout) = 0;
	virtual bool layout(View& view) = 0;
};

namespace FrontendGateway {

class Context : public IFrontendGateway
{
public:
	// It creates nothing.
	View* createView() override { return nullptr; }
	View* createContainer() override { return nullptr; }
	View* createWindow(const WindowDescription&) override { return nullptr; }
	bool destroyView(View&) override { return false; }
	void setShown(View& view, bool shown) override;
	bool setSpacings(View& view, const Spacings& spacings) override;
	bool invalidate(View&, const Geometry::Rect&) override { return false; }
	// Appends.
	bool addChild(View& parent, View& child) override;
	bool removeChild(View& parent, View& child) override;
	// Installs the layout and invalidates the view's limits.
	bool setLayout(View& view, LayoutRef& layout) override;
	// Arranges with the default options.
	bool layout(View& view) override;
};

// Registers a default gateway in the registry unless one is registered there.
void install(Core::IComponentRegistry& registry);

// Functions of the view cores that go through the gateway in use (UI::getFrontendGateway).
bool invalidateClient(View& view);
bool invalidateFrame(View& view);
bool invalidateRect(View& view, const Geometry::Rect& rect);
bool destroy(View& view);
void setShown(View& view, bool shown);
bool setSpacings(View& view, const Spacings& spacings);
// Hands the reference over; one that the gateway does not keep is released.
bool installLayout(View& view, LayoutRef layout);
// Lays the view out; with `deep` then every container below it (depth first) and redraws the
// view's client area once.
void relayout(View& view, bool deep);
void relayoutIfContainer(View& view, bool deep);

} // namespace FrontendGateway

} // namespace Quillmark::UI
