/*
 * Carries one window's saved state between a live window and an archive. capture() has a factory
 * fill the attributes, writeAttributes() and readAttributes() move them together with the factory
 * id, and createWindow() or restoreInto() find the factory by that id and hand them back.
 * capture() does not touch the id, so it must already name the right factory. The old binary read
 * fills the id and the raw stream but no attributes, and without attributes nothing can be
 * created, restored or measured.
 */
#include "gui/workspace/UWindowState.h"

#include "archive/FArchive.h"
#include "base/CmString.h"
#include "base/Saturate.h"
#include "files/FStream.h"
#include "gui/window/UWindow.h"
#include "gui/workspace/UWindowFactory.h"
#include "gui/workspace/UWindowManager.h"

namespace Quillmark {

SW_DEFINE_CLASS(UWindowState, CmObject)

UWindowState::UWindowState(const char8* factoryId) : factoryId(factoryId ? factoryId : "") {}

// The attributes are cloned, not shared, because capture() empties them in place and would
// otherwise wipe the copy's state too.
UWindowState::UWindowState(const UWindowState& other)
: CmObject(other),
  factoryId(other.factoryId),
  oldStream(other.oldStream),
  attributes(other.attributes ? owned(static_cast<FAttributes*>(other.attributes->clone())) : IPtr<FAttributes>())
{
}

bool UWindowState::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	return stream && readOld(*stream);
}

bool UWindowState::readOld(FStream& stream)
{
	String id;
	if(!readStringFromStream(id, &stream, kMaxIdentifierBytes))
		return false;
	id.toMultiByte(kCP_UTF8);
	// An id still wide after the conversion, or without 8-bit text, becomes empty; the read goes
	// on.
	factoryId = id.isWideString() ? std::string() : std::string(id.text8() ? id.text8() : "");
	int32 count = 0;
	// The byte count is checked before anything is allocated for it.
	if(!stream.readInt32(count) || count < 0 || count >= kMaxOldStateBytes)
		return false;
	std::vector<uint8> bytes(static_cast<size_t>(count));
	if(count > 0 && stream.readRaw(bytes.data(), count) < count)
		return false;
	oldStream = FMemoryStream();
	if(count > 0)
		oldStream.writeRaw(bytes.data(), count);
	oldStream.seek(0, 0);
	return true;
}

bool UWindowState::writeAttributes(FAttributes& target)
{
	target.setString8("Factory ID", factoryId.c_str());
	if(attributes)
		target.setObject("State", attributes->clone(), FAttributes::kAdopted);
	return true;
}

bool UWindowState::readAttributes(FAttributes& source)
{
	if(const char8* id = source.getString8("Factory ID"))
		factoryId = id;
	attributes = source.getAttributes("State");
	return true;
}

bool UWindowState::capture(UWindowFactory* factory, UWindow* window, CmObject* context)
{
	if(!attributes)
		attributes = owned(new FAttributes);
	else
		attributes->removeAll();
	return factory && factory->storeWindowState(window, *attributes, context);
}

UWindowFactory* UWindowState::findFactory() const
{
	return UWindowManager::getInstance()->findFactoryById(factoryId.c_str());
}

UWindow* UWindowState::createWindow(CmObject* context)
{
	UWindowFactory* factory = findFactory();
	if(!factory || !attributes)
		return nullptr;
	// Holds a reference of its own, so the attributes outlive the call even if the factory's code
	// makes this state drop or replace them.
	IPtr<FAttributes> keep = attributes;
	keep->rewindAllLists();
	return factory->createWindowFromState(*keep, context);
}

bool UWindowState::restoreInto(UWindow* window)
{
	UWindowFactory* factory = findFactory();
	if(!factory || !attributes || !window)
		return false;
	IPtr<FAttributes> keep = attributes;
	keep->rewindAllLists();
	return factory->restoreWindowState(window, *keep);
}

bool UWindowState::getRect(Rect& rect, std::string* factoryIdOut) const
{
	if(!attributes)
		return false;
	int64 minimized = 0;
	if(attributes->getInt64("Minimized", minimized) && minimized != 0)
		return false;
	FAttributes* position = attributes->getAttributes("Position");
	int64 x = 0, y = 0;
	if(!position || !position->getInt64("H", x) || !position->getInt64("V", y))
		return false;
	// Width and height are taken as a pair: with only "H" stored, both stay 10.
	int64 width = 10, height = 10;
	if(FAttributes* size = attributes->getAttributes("Size"))
	{
		int64 w = 0, h = 0;
		if(size->getInt64("H", w) && size->getInt64("V", h))
		{
			width = w;
			height = h;
		}
	}
	if(factoryIdOut)
		*factoryIdOut = factoryId;
	rect.left = saturateInt32(x);
	rect.top = saturateInt32(y);
	// Added in 64 bits and narrowed last: x 2147483640 with width 10 gives 2147483650, which int32
	// cannot hold.
	rect.right = saturateInt32(x + width);
	rect.bottom = saturateInt32(y + height);
	return true;
}

} // namespace Quillmark
