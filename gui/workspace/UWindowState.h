#pragma once
// The saved state of one window in a layout: the identifier of the factory that re-creates it
// and the attributes that factory stored. The older binary form kept the window's state as a
// raw stream instead; it is read and kept, never interpreted.

#include "archive/FAttributes.h"
#include "base/CmObject.h"
#include "base/FString.h"
#include "base/Rect.h"
#include "files/FMemoryStream.h"

namespace Quillmark {

class UWindow;
class UWindowFactory;

class UWindowState : public CmObject
{
public:
	SW_OBJECT_CLASS(UWindowState, CmObject)
	SW_CLASS_RECORD

	// An old state stream of this many bytes or more is refused before anything is allocated.
	static constexpr int32 kMaxOldStateBytes = 0x100000;
	// Identifiers longer than this are refused while reading the binary form.
	static constexpr int32 kMaxIdentifierBytes = 4096;

	UWindowState() = default;
	explicit UWindowState(const char8* factoryId);
	UWindowState(const UWindowState& other);
	UWindowState& operator=(const UWindowState&) = delete;

	CmObject* clone() const override { return new UWindowState(*this); }
	// The old binary form only (int16 byte order of the layout given by the caller).
	bool read(FArchive& archive) override;
	bool readOld(FStream& stream);
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;

	const std::string& getFactoryId() const { return factoryId; }
	FAttributes* getAttributes() const { return attributes.get(); }
	const FMemoryStream& getOldStream() const { return oldStream; }

	// Empties the attributes and lets the factory store the window into them.
	bool capture(UWindowFactory* factory, UWindow* window, CmObject* context);
	// A new window made by the registered factory from the attributes, or null.
	UWindow* createWindow(CmObject* context);
	// Prepares an existing window from the attributes.
	bool restoreInto(UWindow* window);
	// The window's rectangle from "Position" and "Size" (10 by 10 when the size is missing);
	// false without attributes, for a minimized window or without a position.
	bool getRect(Rect& rect, std::string* factoryIdOut = nullptr) const;

private:
	std::string factoryId;
	FMemoryStream oldStream;
	IPtr<FAttributes> attributes;

	UWindowFactory* findFactory() const;
};

} // namespace Quillmark
