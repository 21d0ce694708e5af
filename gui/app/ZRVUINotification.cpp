#include "gui/app/ZRVUINotification.h"

#include "base/ClassFactory.h"
#include "gui/views/Informer.h"

#include <cmath>

namespace Quillmark {

namespace ZRVUINotificationDetail {

FUnknown* createReceiver()
{
	return &ZRVUINotification::instance();
}

} // namespace ZRVUINotificationDetail

ZRVUINotification& ZRVUINotification::instance()
{
	static ZRVUINotification receiver;
	return receiver;
}

void ZRVUINotification::registerUINotification()
{
	instance();
	// The record registers itself once and lives as long as the class registry may ask it.
	static MetaClass entry(nullptr, &ZRVUINotificationDetail::createReceiver, &IUINotification::iid);
}

tresult ZRVUINotification::notify(const UINotificationRecord* record)
{
	// The record comes from a module: nothing in it is trusted.
	if(!record || record->version != 0 || record->size != 32)
		return ResultInvalidArgument;
	if(record->length < 0 || (record->length > 0 && !record->text))
		return ResultInvalidArgument;
	if(!std::isfinite(record->duration) || record->duration < 0)
		return ResultInvalidArgument;
	const int32 length = record->length > kMaxTextLength ? kMaxTextLength : record->length;
	const double seconds = record->duration > kMaxDurationSeconds ? kMaxDurationSeconds : record->duration;
	String text;
	if(length > 0)
		text.assign(record->text, length);
	UI::Informer::Message message(text);
	message.addOption1().setPlacement4().setDuration(int32(seconds * 1000.0));
	UI::Informer::inform(message);
	return ResultOk;
}

tresult ZRVUINotification::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == IUINotification::iid || iid == FUnknown::iid)
	{
		*obj = static_cast<IUINotification*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

} // namespace Quillmark
