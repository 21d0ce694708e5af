#pragma once
// Hands one of our own view trees to an embedder as a plug view: native alert and file-dialog
// accessories, and views built from skin templates for outside hosts. Attached to a parent
// platform view, the host plug view puts the tree into a child window inside that parent and
// turns the embedder's calls (size, keys, wheel, focus, scale) into window and view operations.
// Everything the embedder hands in is checked: a parent of another platform type is refused and
// rectangles are computed in 64 bits.

#include "base/CmObject.h"
#include "ui/context/WindowListeners.h"
#include "ui/platform/IPlugView.h"

namespace Quillmark {

class UChildWindow;
class UView;
class UWindow;

// The test object handed to a container's search: an FUnknown whose first own operation takes
// a view and answers whether it is accepted.
class IViewAcceptor : public FUnknown
{
public:
	virtual bool accept(FUnknown* view) = 0;

protected:
	~IViewAcceptor() = default;
};

class UHostPlugView : public CmObject,
                      public IPlugView,
                      public IPlugViewRodaridScaleSupport,
                      public IPluginHostView,
                      public IPluginHostView2,
                      public IContainer,
                      public Kpx::IParameterFinder,
                      public UI::WindowAdapter<UI::IWindowListener>
{
public:
	SW_OBJECT_CLASS(UHostPlugView, CmObject)

	// Takes over one reference to the view.
	explicit UHostPlugView(UView* view);
	UHostPlugView(const UHostPlugView&) = delete;
	UHostPlugView& operator=(const UHostPlugView&) = delete;
	~UHostPlugView() override;

	// A new host plug view (with render-scale support when asked) as its IPlugView, one
	// reference for the caller. Takes over one reference to the view.
	static IPlugView* create(UView* view, bool fixedSize, bool withRenderScaleSupport);

	// The hosted view; the reference passes to the caller and the host keeps none.
	UView* takeView();
	UView* getView() const { return view; }
	UWindow* getWindow() const;
	bool isAttached() const { return window != nullptr; }
	IPlugView* asPlugView() { return static_cast<IPlugView*>(this); }

	// Refused: a copy would share the view and the frame.
	CmObject* clone() const override { return nullptr; }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	// The last release detaches first, so that neither the window nor its listener list keeps
	// a pointer to a dead host.
	uint32 release() override;

	// ---- IPlugView ----
	tresult supportsPlatformType(const char8*) override { return ResultOk; }
	tresult attachToParent(void* parent, const char8* type) override;
	tresult detachFromParent() override;
	tresult handleWheel(float distance) override;
	tresult handleKeyDown(char16 character, int16 keyCode, int16 modifiers) override;
	tresult handleKeyUp(char16 character, int16 keyCode, int16 modifiers) override;
	tresult querySize(PlugViewRect* size) override;
	tresult applySize(PlugViewRect* size) override;
	tresult focusChanged(bool gained) override;
	tresult assignFrame(IPlugFrame* newFrame) override;
	tresult allowsResize() override { return fixedSize ? ResultFalse : ResultOk; }
	tresult constrainSize(PlugViewRect* rect) override;

	// ---- IPlugViewRodaridScaleSupport ----
	tresult applyRodaridScale(float factor) override;

	// ---- IPluginHostView, IPluginHostView2 ----
	tresult requestHostResize(PlugViewRect* size) override;
	// A new accessor over the hosted view for the client; null without a view.
	PluginHostView::IViewAccessor* createViewAccessor(FUnknown* client) override;

	// ---- IContainer ----
	tresult findFirstView(FUnknown* test, bool recursive, FUnknown** found) override;
	tresult findAllViews(FUnknown* test, bool recursive, IList** views) override;

	// ---- Kpx::IParameterFinder ----
	tresult findParameterAt(int32 x, int32 y, int32* tag) override;

	// ---- IWindowListener ----
	void backingScaleChanged(const UI::ScaleEvent& event) override;

	// Asks the embedder for the child window's current size.
	void requestWindowSize();

protected:
	virtual void windowAttached() {}
	virtual void windowDetaching() {}

	UChildWindow* window = nullptr;

private:
	UView* view = nullptr;
	IPlugFrame* frame = nullptr;
	PlugViewRect cachedSize;
	bool fixedSize = false;
	float rodaridScale = 1.0f;
	bool releasing = false;

	// The platform window's unit conversion, when it asks for one.
	bool needsConversion() const;
	bool toPlugRect(const Geometry::Rect& rect, PlugViewRect& out) const;
};

// Also follows the embedder's render scale.
class UHostPlugViewWithRenderScaleSupport : public UHostPlugView, public IPlugViewRenderScaleSupport
{
public:
	SW_OBJECT_CLASS(UHostPlugViewWithRenderScaleSupport, UHostPlugView)

	explicit UHostPlugViewWithRenderScaleSupport(UView* view) : UHostPlugView(view) {}

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UHostPlugView::addRef(); }
	uint32 release() override { return UHostPlugView::release(); }

	tresult applyRenderScale(double factor) override;
	tresult detachFromParent() override;
	double getRenderScale() const { return renderScale; }
	bool isRenderScalePending() const { return renderScalePending; }

protected:
	void windowAttached() override;

private:
	double renderScale = 1.0;
	bool renderScalePending = false;
};

} // namespace Quillmark
