#pragma once
// The context of one view: its listener lists, drag observer and categories (the window
// context is one), made on first need and owned by the view's core.

#include "core/IReference.h"
#include "core/StringView.h"
#include "ui/context/ViewListeners.h"

#include <type_traits>

namespace Quillmark::UI {

class View;

// Something attached to a view context and found there by its interface name.
class IViewCategory : public Core::IReference
{
public:
	// The category that answers the name, or null.
	virtual IViewCategory* queryCategory(Core::StringView name) = 0;
	// The view joined (left) the tree of `root`.
	virtual void attached(View* root, View* view) = 0;
	virtual void detached(View* root, View* view) = 0;
};

// Answers its own interface name and ignores attachment.
template <class I>
class ViewCategoryAdapter : public I
{
public:
	IViewCategory* queryCategory(Core::StringView name) override
	{
		return name == Core::StringView(I::interfaceName) ? this : nullptr;
	}
	void attached(View*, View*) override {}
	void detached(View*, View*) override {}
};

// A call of one listener operation: the callable answers false to stop the dispatch.
template <class L>
class EventCall
{
public:
	template <class F>
	requires(!std::is_same_v<std::remove_cv_t<F>, EventCall>)
	explicit EventCall(F& function)
	: function(&function), invoke([](void* context, L* listener) -> bool { return (*static_cast<F*>(context))(listener); })
	{
	}

	bool operator()(L* listener) const { return invoke(function, listener); }

private:
	void* function;
	bool (*invoke)(void* context, L* listener);
};

// The results of the notify operations.
enum NotifyResult : int32
{
	kNotifyNoListeners = 0,
	kNotifyCompleted = 1,
	kNotifyRefused = 2, // the list dispatches already and allows no nesting
	kNotifyStopped = 3
};

class IViewNotifier
{
public:
	// Calls the drag observer: 1 when the call answered true (or there is no observer), else 3.
	virtual int32 callDragObserver(const EventCall<IDragObserver>& call) = 0;
	// Listeners are called in the order they were added; 0 when there is none.
	virtual int32 notifyKeyListeners(const EventCall<IKeyListener>& call) = 0;
	virtual int32 notifyMouseListeners(const EventCall<IMouseListener>& call) = 0;
	virtual int32 notifyMouseMotionListeners(const EventCall<IMouseMotionListener>& call) = 0;
	virtual int32 notifyViewListeners(const EventCall<IViewListener>& call) = 0;
	virtual int32 notifyVisibleViewSizeListeners(const EventCall<IVisibleViewSizeListener>& call) = 0;

protected:
	~IViewNotifier() = default;
};

class IViewContext : public IViewCategory, public IViewNotifier
{
public:
	static constexpr const char8* interfaceName = "UI::IViewContext";

	// The view while it is in a window's view tree, else null.
	virtual View* getAttachedView() = 0;
	// Not owned.
	virtual void setDragObserver(IDragObserver* observer) = 0;
	virtual IDragObserver* getDragObserver() = 0;
	// Adding a listener that is there already answers false.
	virtual bool addKeyListener(IKeyListener* listener) = 0;
	virtual bool removeKeyListener(IKeyListener* listener) = 0;
	virtual bool addMouseListener(IMouseListener* listener) = 0;
	virtual bool removeMouseListener(IMouseListener* listener) = 0;
	virtual bool addMouseMotionListener(IMouseMotionListener* listener) = 0;
	virtual bool removeMouseMotionListener(IMouseMotionListener* listener) = 0;
	virtual bool addViewListener(IViewListener* listener) = 0;
	virtual bool removeViewListener(IViewListener* listener) = 0;
	virtual bool addVisibleViewSizeListener(IVisibleViewSizeListener* listener) = 0;
	virtual bool removeVisibleViewSizeListener(IVisibleViewSizeListener* listener) = 0;
	virtual bool hasVisibleViewSizeListeners() = 0;
	// Takes the caller's reference.
	virtual void addCategory(IViewCategory* category) = 0;
	// Releases the category; false when it was not attached.
	virtual bool removeCategory(IViewCategory* category) = 0;
};

// The category of a context that answers the interface name of T.
template <class T>
T* queryCategory(IViewCategory* context)
{
	return context ? static_cast<T*>(context->queryCategory(T::interfaceName)) : nullptr;
}

} // namespace Quillmark::UI
