#pragma once
// The wrapper through which transferred data always travels: what the application hands to the
// platform goes out through an outgoing converter around its package, and what the platform
// hands in is read through an incoming one. Each kind the wrapped source lacks is made from
// another kind (objects from paths, texts and bitmaps coming in; texts, paths and bitmaps from
// objects either way), once, when it is first asked for, and kept as long as the converter. Rich
// text is never converted.

#include "base/CmString.h"
#include "gui/app/FrameDataSource.h"
#include "ui/platform/IDataSource.h"

#include <vector>

namespace Quillmark {

namespace Graphics {
class IPlatformBitmap;
}

class UDataConverter : public FrameDataSource, public IDataSource
{
public:
	SW_OBJECT_CLASS(UDataConverter, FrameDataSource)

	enum Direction : int32
	{
		kIncoming = 0,
		kOutgoing = 1
	};

	// Holds a reference to the source (which may be null: then every kind is missing).
	UDataConverter(IDataSource* source, int32 direction);
	UDataConverter(const UDataConverter&) = delete;
	UDataConverter& operator=(const UDataConverter&) = delete;
	~UDataConverter() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	// Not clonable.
	CmObject* clone() const override { return nullptr; }

	IDataSource* getSource() const { return source.get(); }
	int32 getDirection() const { return direction; }

	// ---- IDataSource ----
	bool hasObjects() override;
	uint32 getObjectCount() override;
	FUnknown* getObject(uint32 index) override;
	bool hasString() override;
	IString* getString() override;
	bool hasRTF() override;
	IString* getRTF() override;
	bool hasFiles() override;
	uint32 getFileCount() override;
	FUnknown* getFile(uint32 index) override;
	bool hasBitmap() override;
	FUnknown* getBitmap() override;

	// ---- FrameDataSource ----
	CmObject* getCmObject(int32 index) override;
	bool getText(String& text) override;
	bool getRTFText(String& text) override;
	FPath* getPathObject(int32 index) override;
	UBitmap* getUBitmap() override;

	// A new native path from a path the platform hands in (a path object or its text); null
	// for anything else or an empty text.
	static IPtr<FPath> pathFromPlatform(FUnknown* file);

private:
	// With question true each answers as soon as it knows that something would be made, and
	// makes nothing. Otherwise they fill their cache (while it is empty) and answer whether it
	// holds anything.
	bool convertObjects(bool question);
	bool convertText(bool question);
	bool convertPaths(bool question);
	bool convertBitmap(bool question);
	FUnknown* representationOf(UBitmap* bitmap);

	IPtr<IDataSource> source;
	int32 direction;
	std::vector<IPtr<FUnknown>> objectCache;
	std::vector<IPtr<CmObject>> pathCache;
	IPtr<UBitmap> bitmapCache;
	IPtr<CmString> textCache;
	// The platform bitmap last handed out, so that the borrowed pointer stays valid.
	IPtr<Graphics::IPlatformBitmap> representation;
};

} // namespace Quillmark
