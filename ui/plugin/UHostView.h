#pragma once
// A framework view whose drawing and input come from an outside view client (a plug-in or a
// zone component). The client gets a draw context for every draw and plain mouse calls; a
// client that is an older or current plug view also gets keys, wheel, idle, size, attach and
// focus calls, always through the older interface first. Every call into the client holds a
// reference on it, so that a client that lets go of itself from inside a call lives to return.

#include "gui/view/UView.h"
#include "ui/context/Focusable.h"
#include "ui/platform/IPlugView.h"
#include "ui/plugin/IHostView.h"

namespace Quillmark {

class UHostView : public UView,
                  public IHostView,
                  public IHostView2,
                  public IHostView3,
                  public IHostView4,
                  public IScheme,
                  public UI::FocusableAdapter
{
public:
	SW_OBJECT_CLASS(UHostView, UView)

	UHostView() : UHostView(Rect()) {}
	explicit UHostView(const Rect& frame);
	// Shares the client (with a reference of its own) and the focus flag.
	UHostView(const UHostView& other);
	~UHostView() override;

	// Made by the class factory under the IHostView id; programs and tests call this so that
	// the records are linked.
	static void linkClassRecords();

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }
	CmObject* clone() const override { return new UHostView(*this); }

	IHostViewClient* getClient() const { return client; }

	// ---- view operations ----
	int32 notify(FMessage* message) override;
	int32 draw(const Rect& updateRect) override;
	void onIdle() override;
	bool onMouseDown(const Point& where) override;
	bool onMouseUp(const Point& where) override;
	bool onMouseMoved(const Point& where) override;
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode& key) override;
	UI::IFocusable* getFocusable() override { return this; }
	bool onSized(const Rect& oldClient) override;
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;

	// ---- IHostView ----
	void setClient(IHostViewClient* client) override;
	void invalidateRect(const Rect* rect) override;
	void redrawRect(const Rect* rect) override;
	void getMouseButtons(int32* buttons) override;
	void getMouseLocation(int32* x, int32* y) override;
	void getScheme(IScheme** scheme) override;

	// ---- IHostView2, IHostView3, IHostView4 ----
	tresult localToWindow(Point* point) override;
	tresult localToScreen(Point* point) override;
	tresult reserved() override { return ResultNotImplemented; }
	tresult setCursor(const char8* name) override;

	// ---- focus ----
	void focusGained() override;
	void focusLost() override;

	// ---- IScheme ----
	tresult getColor(const char8* name, uint32* color) override;
	tresult getMetric(const char8* name, int32* value) override;
	tresult getFont(const char8* role, FUnknown** font) override;

	using UView::getMouseButtons;
	using UView::getMouseLocation;
	using UView::getScheme;
	using UView::localToScreen;
	using UView::localToWindow;
	using UView::redrawRect;
	using UView::setCursor;

private:
	// The client's interface, with a reference for the caller; empty without a client or when
	// the client does not answer it.
	template <class I>
	IPtr<I> clientInterface() const;
	// (0, 0, width, height).
	PlugViewRect sizeRect() const;
	void takePlugViewSize(const PlugViewRect& size);

	IHostViewClient* client = nullptr;
};

} // namespace Quillmark
