#pragma once
// The view that embeds a plug view (a native control, or a view another component hands over)
// in a window's view tree: the platform's wrapper puts the plug view's native view into the
// window, and the view keeps the wrapper's frame in step with its own and with the window's
// scales, passes focus, wheel and keys on, answers the plug view's requests to resize, to take
// the focus and to report an exception, and forwards the user's knob and slider preferences.
// Everything the plug view hands back (sizes, counts, texts) comes from outside code and is
// checked before use.

#include "base/String.h"
#include "graphics/gtk/Color.h"
#include "gui/view/UView.h"
#include "ui/context/Focusable.h"
#include "ui/context/WindowListeners.h"
#include "ui/platform/IPlugViewWrapperView.h"

#include <memory>

namespace Quillmark {

class FComponentDescription;
class IController;
class UPlugView;

namespace Binding {
class Value;
}

// Told when any hosting view joins or leaves a window.
class IPlugViewAttachedRemovedListener
{
public:
	virtual void attached(UPlugView* view) = 0;
	virtual void removed(UPlugView* view) = 0;

protected:
	~IPlugViewAttachedRemovedListener() = default;
};

// Decides the resize requests of an embedded plug view: a non-zero answer refuses and is
// passed back to the plug view.
class IPlugViewResizeHandler
{
public:
	virtual tresult resizePlugView(UPlugView* view, int64 width, int64 height, const Rect& frame) = 0;

protected:
	~IPlugViewResizeHandler() = default;
};

// Optional on a plug view: the user's control preferences ("KnobMode", "SliderMode").
class IPlugViewPreferences : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD868D61D, 0x20F445F4, 0x947D069E, 0xC811D1E4)

	virtual tresult setPreference(const char8* name, const char8* value) = 0;

protected:
	~IPlugViewPreferences() = default;
};

// Optional on controllers: the value bound at a point of an embedded view (window pixels).
class IPlugViewValueFinder : public FUnknown
{
public:
	SW_INTERFACE_IID(0x455ACF6C, 0x1D1747EB, 0xB78FB2E4, 0x56CA94C8)

	virtual bool findValueAt(UI::Platform::IPlugViewWrapperView* wrapper, int32 x, int32 y, uint8 flag,
	                         Binding::Value** value, String* name) = 0;

protected:
	~IPlugViewValueFinder() = default;
};

// Optional on a wrapper: the background it shows behind the plug view.
class IPlugViewBackground : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0B118958, 0xE5CC4901, 0xB3DA4D4D, 0x47F9CD73)

	virtual tresult setBackgroundColor(uint8 red, uint8 green, uint8 blue, uint8 alpha) = 0;

protected:
	~IPlugViewBackground() = default;
};

class UPlugView : public UView,
                  public UI::Platform::IFramePlugView,
                  public UI::WindowAdapter<UI::IWindowListener>,
                  public UI::FocusableAdapter
{
public:
	SW_OBJECT_CLASS(UPlugView, UView)
	SW_CLASS_RECORD

	// Retains the plug view.
	UPlugView(const Rect& rect, const char16* name, IPlugView* plugView);
	~UPlugView() override;

	// A new host view sized from the plug view (sizes meant at the content scale), or null when
	// the plug view cannot be embedded in a platform view.
	static UView* createForPlatformView(IPlugView* plugView, double contentScale);

	// The longest exception detail shown, in bytes.
	static constexpr int32 kMaxExceptionDetail = 4096;
	// The exception message shown before the plug-in's name.
	static const String& getExceptionMessage();

	// Process-wide; adding twice adds once. Not held.
	static void addAttachedRemovedListener(IPlugViewAttachedRemovedListener* listener);
	static void removeAttachedRemovedListener(IPlugViewAttachedRemovedListener* listener);

	CmObject* clone() const override { return nullptr; }

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }

	// ---- setters ----
	// Off for native controls: the toolkit decides their size, requests of the plug view are
	// refused.
	void setPlugHandlesRedraw(bool on) { plugHandlesSizing = on; }
	// Supplies the plug-in's name for exception messages; not held (cleared before it goes).
	void setPluginInfo(FComponentDescription* info) { pluginInfo = info; }
	// Not held (cleared before it goes).
	void setResizeHandler(IPlugViewResizeHandler* handler) { resizeHandler = handler; }
	void setKeepRodaridScale(bool on) { keepContentScale = on; }
	void setExtraWindowStyle(bool on) { extraWindowStyle = on; }
	// Answers the previous value.
	bool setResizing(bool on);
	// Handed to the wrapper at once when it answers IPlugViewBackground.
	void setBackgroundColor(const GTK::Color& color);

	// ---- queries ----
	bool isHosting(IPlugView* view) const { return view && view == plugView.get(); }
	IPlugView* getPlugView() const { return plugView; }
	UI::Platform::IPlugViewWrapperView* getWrapper() const { return wrapper; }
	bool canResize() const { return resizable; }
	// 5 for a resizable plug view, else 0; plus 0x80000 with the extra window style.
	uint32 getWindowStyle() const;
	bool hasRenderScaleSupport();
	double getContentScale() const { return contentScale; }
	double getRenderScale() const { return renderScale; }
	// The wrapper's size, by content scale / render scale when the two differ.
	Geometry::Size convertWrapperSize(double width, double height);

	// When the embedded plug view is one of our own view trees whose root is controlled by a
	// plug-in's controller: gives that controller the fallback and answers true.
	bool setFallbackController(IController* controller);

	// 5 without a wrapper.
	tresult setRodaridScale(double scale);
	// The wrapper first, then the plug view; -1 with neither.
	tresult queryPlatformInterface(const FUID& iid, void** object);

	// The value bound at a point (view coordinates) that a controller of an ancestor finds
	// for the embedded view.
	bool getPlugValue(const Point& where, bool candidatesOnly, Binding::Value** value, String& name) override;

	// ---- UView ----
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;
	bool onSized(const Rect& oldClient) override;
	void onMoved() override;
	void onAncestorSized() override;
	int32 notify(FMessage* message) override;
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode& key) override;
	bool constrainRect(Rect& rect) override;
	UI::IFocusable* getFocusable() override { return this; }

	// ---- IFramePlugView ----
	tresult resizeView(IPlugView* view, PlugViewRect* requested) override;
	tresult reserved() override { return ResultOk; }
	tresult requestFocus() override;
	tresult reportException(const char8* detail, int32 length) override;

	// ---- IFocusable ----
	void focusGained() override;
	void focusLost() override;
	Structures::UInt32List getFocusActions() override;
	tresult handleFocusAction(uint32 action) override;
	tresult handleFocusCommand(uint32) override { return ResultFalse; }

	// ---- IWindowListener ----
	void backingScaleChanged(const UI::ScaleEvent& event) override;
	void renderScaleChanged(const UI::ScaleEvent& event) override;

private:
	class PreferenceForwarder;

	IPtr<IPlugView> plugView;
	IPtr<UI::Platform::IPlugViewWrapperView> wrapper;
	std::unique_ptr<PreferenceForwarder> preferences;
	GTK::Color background{0xFFFFFFFFu};
	FComponentDescription* pluginInfo = nullptr;
	IPlugViewResizeHandler* resizeHandler = nullptr;
	UWindow* listenedWindow = nullptr;
	double contentScale = 1.0;
	double renderScale = 1.0;
	Geometry::Rect pendingResize;
	bool hasPendingResize = false;
	bool resizable = false;
	bool plugHandlesSizing = true;
	bool resizing = false;
	bool rectOverride = false;
	bool attaching = false;
	bool keepContentScale = false;
	bool extraWindowStyle = false;
	bool renderScaleSupport = false;
	bool renderScaleSupportAsked = false;

	void synchronizeFrame();
	void applyBackground();
	void stopListening();
	void showException(const char8* detail, int64 length);
};

} // namespace Quillmark
