/*
 * Keeps the clipboard's content in process and tells own from outside content by change counts.
 * Putting a source on it or injecting one replaces the content and raises changeCount. getData
 * compares that count with the last one seen to choose between the object it already holds and the
 * current content. The data source class stores its texts, paths and objects as counted references
 * and lends them out.
 */
#include "platform/headless/HeadlessClipboard.h"

namespace Quillmark::UI::Platform::Headless {

tresult SimpleDataSource::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IDataSource::iid || iid == FUnknown::iid)
		return answer(static_cast<IDataSource*>(this), object);
	return refuse(object);
}

void SimpleDataSource::setString(const std::u16string& text)
{
	string = owned(new StringObject(text.c_str(), int32(text.size())));
}

void SimpleDataSource::setRTF(const std::u16string& text)
{
	rtf = owned(new StringObject(text.c_str(), int32(text.size())));
}

void SimpleDataSource::addFile(const std::u16string& path)
{
	files.push_back(owned(new StringObject(path.c_str(), int32(path.size()))));
}

void SimpleDataSource::addObject(FUnknown* object)
{
	if(object)
		objects.emplace_back(object);
}

FUnknown* SimpleDataSource::getObject(uint32 index)
{
	return index < objects.size() ? objects[index].get() : nullptr;
}

FUnknown* SimpleDataSource::getFile(uint32 index)
{
	return index < files.size() ? static_cast<IString*>(files[index].get()) : nullptr;
}

// ---------------------------------------------------------------------------------------------

HeadlessClipboard::~HeadlessClipboard() = default;

tresult HeadlessClipboard::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IClipboard::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IClipboard*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

void HeadlessClipboard::setData(IDataSource* data)
{
	// Adopts the caller's reference without adding one, so the caller must not release it
	// afterwards.
	IPtr<IDataSource> taken = owned(data);
	held = taken;
	if(!data)
	{
		// Only the application's own content is cleared; another application's stays.
		if(ownContent && seenChangeCount == changeCount)
		{
			content = nullptr;
			++changeCount;
			ownContent = false;
		}
		// No real count is -1, so the next getData takes the content afresh.
		seenChangeCount = -1;
		return;
	}
	content = taken;
	ownContent = true;
	seenChangeCount = ++changeCount;
}

IDataSource* HeadlessClipboard::getData()
{
	// While the application's own content is current, a paste gets the very object it put.
	if(held && seenChangeCount == changeCount)
		return held;
	seenChangeCount = changeCount;
	// This second reference keeps the returned object alive when outside content replaces it,
	// until the next getData or setData.
	held = content;
	return held;
}

void HeadlessClipboard::injectOutsideContent(IDataSource* data)
{
	content = data;
	ownContent = false;
	++changeCount;
}

} // namespace Quillmark::UI::Platform::Headless
