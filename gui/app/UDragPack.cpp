#include "gui/app/UDragPack.h"

#include "base/OneTimeProcedure.h"
#include "graphics/UBitmap.h"
#include "gui/app/Converter.h"
#include "gui/app/UController.h"
#include "gui/app/UDataConverter.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UStdDataPackage.h"
#include "gui/view/UView.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IDragSource.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IWindow.h"
#include "ui/platform/IWindowPeer.h"

#include <algorithm>
#include <vector>

namespace Quillmark {

namespace UDragPackDetail {

UDragPack* gCurrent = nullptr;

std::vector<IPtr<IGlobalDragObserver>>& observers()
{
	static std::vector<IPtr<IGlobalDragObserver>> list;
	return list;
}

void dropObservers()
{
	std::vector<IPtr<IGlobalDragObserver>> gone;
	gone.swap(observers());
}

const OneTimeProcedure gObserverListStop(&dropObservers, "UDragPack", 50);

// The drag image for the platform: the bitmap at the window's render scale.
class BitmapProvider : public UI::Platform::CountedPlatformObject<UI::Platform::IDragBitmapProvider>
{
public:
	BitmapProvider(UBitmap* bitmap, const Point& offset, double scale) : bitmap(bitmap), offset(offset), scale(scale) {}

	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IDragBitmapProvider::iid || iid == FUnknown::iid)
			return answer(static_cast<IDragBitmapProvider*>(this), object);
		return refuse(object);
	}
	tresult getOffset(double* values) override
	{
		if(!values)
			return ResultInvalidArgument;
		values[0] = double(offset.x);
		values[1] = double(offset.y);
		return ResultOk;
	}
	tresult getSize(double* values) override
	{
		if(!values)
			return ResultInvalidArgument;
		// In doubles: a large bitmap at a high scale does not overflow.
		values[0] = double(bitmap->getWidth()) * scale;
		values[1] = double(bitmap->getHeight()) * scale;
		return ResultOk;
	}
	void draw(Graphics::IDrawDevice* device, double width, double height) override
	{
		if(!device)
			return;
		const Rect source(0, 0, bitmap->getWidth(), bitmap->getHeight());
		bitmap->draw(device, source, Rect(0, 0, int32(std::clamp(width, 0.0, 1e6)), int32(std::clamp(height, 0.0, 1e6))), 0);
	}

private:
	IPtr<UBitmap> bitmap;
	Point offset;
	double scale;
};

class DragCallback : public UI::Platform::CountedPlatformObject<UI::Platform::IStartDragCallback>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IStartDragCallback::iid || iid == FUnknown::iid)
			return answer(static_cast<IStartDragCallback*>(this), object);
		return refuse(object);
	}
	void onDragEnded(int32 result) override
	{
		outcome = result;
		done = true;
	}

	int32 outcome = 0;
	bool done = false;
};

} // namespace UDragPackDetail

using namespace UDragPackDetail;

// ---- construction ----

UDragPack::UDragPack(CmObject* object, UView* source, int16 givenFlags)
{
	init(source, givenFlags);
	if(object)
	{
		IDataPackage* package = UStdDataPackage::create();
		package->addObject(object);
		data = owned<IDataSource>(package);
	}
}

UDragPack::UDragPack(IPtr<IDataPackage> package, UView* source, int16 givenFlags)
{
	init(source, givenFlags);
	data = package.get();
}

UDragPack::UDragPack(IPtr<IDataSource> incoming) : data(std::move(incoming)), scroller(kIncomingScrollZone)
{
	flags = kExternal;
	readMousePosition();
	lastPosition = mousePosition;
	startPosition = mousePosition;
	gCurrent = this;
}

UDragPack::UDragPack(const UDragPack& other)
: CmObject(other), data(other.data), lastModifiers(other.lastModifiers), dragRect(other.dragRect),
  lastPosition(other.lastPosition), mousePosition(other.mousePosition), grabOffset(other.grabOffset),
  startPosition(other.startPosition), sourceView(other.sourceView), window(other.window), scroller(other.scroller),
  flags(other.flags & ~(kFeedbackShown | kObserversTold)), dropResult(other.dropResult)
{
	// The copy follows the target too; feedback and modifier callback stay with the original.
	setTargetView(other.targetView);
}

UDragPack::~UDragPack()
{
	// A drag that never left a window still has its feedback.
	if(feedback)
	{
		if(flags & kFeedbackShown)
			feedback->hide(this, targetView);
		feedback.reset();
	}
	setTargetView(nullptr);
	modifierCallback.reset();
	data = nullptr;
	if(gCurrent == this)
		gCurrent = nullptr;
}

UDragPack* UDragPack::getCurrentDragPack()
{
	return gCurrent;
}

void UDragPack::init(UView* source, int16 givenFlags)
{
	sourceView = source;
	translateFlags(givenFlags);
	readMousePosition();
	lastPosition = mousePosition;
	startPosition = mousePosition;
	if(source)
		source->screenToLocal(startPosition);
	gCurrent = this;
}

void UDragPack::readMousePosition()
{
	Geometry::Point where;
	if(UController::instance().getMousePosition(where))
		mousePosition = Point(int32(where.x), int32(where.y));
}

void UDragPack::translateFlags(int16 givenFlags)
{
	constexpr int32 kGiven = kMayHoldX | kMayHoldY | kConstrainAlwaysOn | kMayCopy | kMayDragOut;
	flags &= ~kGiven;
	if(givenFlags & kConstrainToVertical)
		flags |= kMayHoldX;
	if(givenFlags & kConstrainToHorizontal)
		flags |= kMayHoldY;
	if(givenFlags & kConstrainAlways)
		flags |= kConstrainAlwaysOn;
	if(givenFlags & kCopyAllowed)
		flags |= kMayCopy;
	if(givenFlags & kDragOutAllowed)
		flags |= kMayDragOut;
}

void UDragPack::setDragFlags(UView* source, int16 givenFlags)
{
	sourceView = source;
	translateFlags(givenFlags);
	readMousePosition();
	lastPosition = mousePosition;
	startPosition = mousePosition;
	if(source)
		source->screenToLocal(startPosition);
}

// ---- data ----

IDataPackage* UDragPack::newDataPackage()
{
	return UStdDataPackage::create();
}

void UDragPack::setDataPackage(IDataSource* newData)
{
	IPtr<IDataSource> taken = owned(newData);
	if(newData != data.get())
		data = taken;
	if(flags & kObserversTold)
		tellObservers(&IGlobalDragObserver::dragPackChanged);
}

int32 UDragPack::countObjects() const
{
	return data ? int32(data->getObjectCount()) : 0;
}

CmObject* UDragPack::getObject(int32 index, const char8* className) const
{
	auto* source = static_cast<FrameDataSource*>(objectCast(data.get(), FrameDataSource::kClassName));
	CmObject* object = source ? source->getCmObject(index) : nullptr;
	if(!object || (className && !object->isTypeOf(className, true)))
		return nullptr;
	return object;
}

FUnknown* UDragPack::getConvertedObject(int32 index, const char8* className) const
{
	auto* source = static_cast<FrameDataSource*>(objectCast(data.get(), FrameDataSource::kClassName));
	CmObject* object = source ? source->getCmObject(index) : nullptr;
	if(!object)
		return nullptr;
	if(!className || object->isTypeOf(className, true))
	{
		object->addRef();
		return static_cast<FUnknown*>(object);
	}
	return Converter::convert(object, className);
}

// ---- geometry ----

void UDragPack::setDragRect(const Rect& rect)
{
	dragRect = rect;
	grabOffset = Point(startPosition.x - rect.left, startPosition.y - rect.top);
}

void UDragPack::setTargetView(UView* view)
{
	if(view == targetView)
		return;
	if(targetView)
		targetView->removeDependent(this);
	targetView = view;
	if(view)
		view->addDependent(this);
}

Point UDragPack::getScreenPosition() const
{
	Point where = lastPosition;
	if(targetView)
		if(UWindow* targetWindow = targetView->getWindow())
			targetWindow->convertToScreen(where);
	return where;
}

void UDragPack::getDragInfo(UI::DragDetails& details)
{
	details.source = sourceView ? sourceView->getUIView() : nullptr;
	details.target = targetView ? targetView->getUIView() : nullptr;
	const Point screen = getScreenPosition();
	details.screenPosition = {double(screen.x), double(screen.y)};
	Geometry::Point inTarget{double(lastPosition.x), double(lastPosition.y)};
	if(targetView)
		targetView->windowToLocal(inTarget);
	details.position = inTarget;
	details.startPosition = {double(startPosition.x), double(startPosition.y)};
	details.modifiers = uint8(lastModifiers);
	details.data = data.get();
	details.dropKind = dropResult == 1 ? UI::DragDetails::kDropAccepted
	                   : dropResult == 2 ? UI::DragDetails::kDropToolkit
	                                     : UI::DragDetails::kNoDrop;
	details.external = isExternal();
}

void UDragPack::update(FUnknown* changed, int32 message)
{
	if(message == kDestroyed && targetView && changed == static_cast<FUnknown*>(static_cast<CmObject*>(targetView)))
	{
		targetView->removeDependent(this);
		targetView = nullptr;
		return;
	}
	CmObject::update(changed, message);
}

// ---- feedback and modifiers ----

void UDragPack::setFeedback(IDragFeedback* newFeedback)
{
	if(newFeedback == feedback.get())
		return;
	feedback.reset(newFeedback);
	if(feedback && (flags & kFeedbackShown))
		feedback->show(this, targetView);
}

void UDragPack::showFeedback()
{
	if(!feedback || (flags & kFeedbackShown))
		return;
	feedback->show(this, targetView);
	setFlag(kFeedbackShown, true);
}

void UDragPack::hideFeedback()
{
	if(!feedback || !(flags & kFeedbackShown))
		return;
	feedback->hide(this, targetView);
	setFlag(kFeedbackShown, false);
}

void UDragPack::removeFeedback()
{
	hideFeedback();
	feedback.reset();
	setFlag(kFeedbackShown, false);
}

void UDragPack::updateFeedback(bool shown, bool checkScrolling)
{
	if(!feedback)
		return;
	if(checkScrolling && !feedback->hideWhileScrolling())
	{
		if(flags & kFeedbackShown)
			feedback->move(this, targetView, getScreenPosition());
		return;
	}
	shown ? showFeedback() : hideFeedback();
}

void UDragPack::setModifierCallback(IModifierCallback* callback)
{
	if(callback != modifierCallback.get())
		modifierCallback.reset(callback);
}

bool UDragPack::isCopyModifier(int32 modifiers)
{
	if(!(flags & kMayCopy))
		return false;
	return modifierCallback ? modifierCallback->isCopy(modifiers, this) : (modifiers & 0x2) != 0;
}

bool UDragPack::isConstrainModifier(int32 modifiers)
{
	return modifierCallback ? modifierCallback->isConstrain(modifiers) : (modifiers & 0x4) != 0;
}

// ---- observers ----

void UDragPack::addGlobalDragObserver(IGlobalDragObserver* observer)
{
	if(observer)
		observers().emplace_back(observer);
}

void UDragPack::removeGlobalDragObserver(IGlobalDragObserver* observer)
{
	auto& list = observers();
	auto found = std::find_if(list.begin(), list.end(), [observer](const auto& each) { return each.get() == observer; });
	if(found == list.end())
		return;
	// Released outside the list, which the observer's end may change.
	IPtr<IGlobalDragObserver> gone = std::move(*found);
	list.erase(found);
}

void UDragPack::tellObservers(ObserverCall call)
{
	// An observer may add or remove observers (or itself) while it is told.
	const std::vector<IPtr<IGlobalDragObserver>> snapshot = observers();
	IPtr<UDragPack> keep(this);
	for(const IPtr<IGlobalDragObserver>& observer : snapshot)
		(observer.get()->*call)(this);
}

// ---- starting a drag ----

int32 UDragPack::startDrag(UBitmap* image, const Point* imageOffset)
{
	if(!data || !sourceView)
		return 0;
	IPtr<UWindow> sourceWindow(sourceView->getWindow());
	if(!sourceWindow || !sourceWindow->getPlatformWindow())
		return 0;
	IPtr<UDragPack> keep(this);
	setDataPackage(new UDataConverter(data, UDataConverter::kOutgoing));

	IPtr<BitmapProvider> provider;
	if(image)
		provider = owned(new BitmapProvider(image, imageOffset ? *imageOffset : Point(0, 0),
		                                    sourceWindow->getRenderScaleFactor()));
	IPtr<DragCallback> callback = owned(new DragCallback);
	IPtr<UI::Platform::IWindow> platformWindow(sourceWindow->getPlatformWindow());
	if(platformWindow->startDrag(data, static_cast<UI::Platform::IStartDragCallback*>(callback.get()),
	                             provider ? static_cast<UI::Platform::IDragBitmapProvider*>(provider.get()) : nullptr) !=
	   ResultOk)
		return 0;

	UController& controller = UController::instance();
	const bool wasBusy = controller.setBusyFlag(true);
	// The platform ends the drag through the callback; quitting or the source window losing its
	// platform window ends the wait too.
	while(!callback->done)
	{
		UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
		if(!handler || controller.isQuitting() || !sourceWindow->getPlatformWindow())
			break;
		handler->processNextEvent();
	}
	controller.setBusyFlag(wasBusy);

	int32 outcome = callback->done ? callback->outcome : 0;
	if(outcome == 3 && !(flags & kMayDragOut))
		outcome = 0;
	else if(outcome != 1 && outcome != 2 && outcome != 3)
		outcome = 0;
	controller.setMouseDown(Geometry::Point{0, 0}, 0);
	controller.setMouseUp(0);
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->applyCursor();
	return outcome;
}

void UDragPack::markViews(bool on)
{
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return;
	const auto windows = desktop->collectWindowsIf([](UWindow*) { return true; });
	for(const auto& each : windows)
	{
		UWindow* eachWindow = each.get();
		std::vector<IPtr<UView>> views = eachWindow->collectViewsIf([](const UView*) { return true; });
		views.insert(views.begin(), IPtr<UView>(eachWindow));
		for(const IPtr<UView>& view : views)
		{
			if(!on)
			{
				view->clearDragStates();
				continue;
			}
			if(view->isOpen() && view->canAcceptDrop(this))
				view->setDropCandidate(true);
		}
	}
}

int32 UDragPack::startDragHighlighted(UBitmap* image, const Point* imageOffset)
{
	// The source is held: a source removed during the drag is cleared safely afterwards.
	IPtr<UView> source = sourceView;
	if(source)
		source->setDragSource(true);
	markViews(true);
	const int32 outcome = startDrag(image, imageOffset);
	markViews(false);
	if(source)
		source->clearDragStates();
	return outcome;
}

} // namespace Quillmark
