#include "gui/app/Clipboard.h"

#include "gui/app/UController.h"
#include "gui/app/UDataConverter.h"
#include "gui/app/UStdDataPackage.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/PlatformServices.h"

namespace Quillmark {

namespace ClipboardDetail {

// The wrapper of the last read.
IPtr<IDataSource>& lastRead()
{
	static IPtr<IDataSource> slot;
	return slot;
}

UI::Platform::IClipboard* platformClipboard()
{
	UI::Platform::IFactory* factory = UI::Platform::getFactory();
	return factory ? factory->getClipboard() : nullptr;
}

// A paste handler may still hold the previous wrapper (it read twice, or a modal loop ran in
// between): it goes at the next idle turn, not now.
void retire(IPtr<IDataSource> wrapper)
{
	if(!wrapper)
		return;
	if(UController* controller = UController::getInstance())
		controller->deferRelease(wrapper.detach());
}

} // namespace ClipboardDetail

namespace Clipboard {

IDataPackage* newDataPackage()
{
	return UStdDataPackage::create();
}

void putDataPackage(IDataPackage* package)
{
	UI::Platform::IClipboard* clipboard = ClipboardDetail::platformClipboard();
	if(!package)
	{
		if(clipboard)
			clipboard->setData(nullptr);
		return;
	}
	IPtr<IDataPackage> taken = owned(package);
	auto* converter = new UDataConverter(package, UDataConverter::kOutgoing);
	if(clipboard)
		clipboard->setData(converter);
	else
		converter->release();
}

void putObject(CmObject* object)
{
	IDataPackage* package = newDataPackage();
	package->addObject(object);
	putDataPackage(package);
}

IDataSource* getDataSource()
{
	IPtr<IDataSource>& slot = ClipboardDetail::lastRead();
	UI::Platform::IClipboard* clipboard = ClipboardDetail::platformClipboard();
	IDataSource* data = clipboard ? clipboard->getData() : nullptr;
	if(!data)
		return slot.get();
	IPtr<IDataSource> previous = std::move(slot);
	slot = owned<IDataSource>(new UDataConverter(data, UDataConverter::kIncoming));
	ClipboardDetail::retire(std::move(previous));
	return slot.get();
}

CmObject* getObject(const char8* className)
{
	IDataSource* data = getDataSource();
	auto* source = static_cast<FrameDataSource*>(objectCast(data, FrameDataSource::kClassName));
	if(!source)
		return nullptr;
	CmObject* first = source->getCmObject(0);
	if(!first || (className && !first->isTypeOf(className, true)))
		return nullptr;
	return first;
}

void clear()
{
	ClipboardDetail::retire(std::move(ClipboardDetail::lastRead()));
	if(UI::Platform::IClipboard* clipboard = ClipboardDetail::platformClipboard())
		clipboard->clear();
}

} // namespace Clipboard

} // namespace Quillmark
