#pragma once
// The standard in-memory package of transferred data: objects, a plain text, a rich text, paths
// and a bitmap, filled by the copying view and read by whoever takes the data.

#include "base/CmString.h"
#include "gui/app/FrameDataSource.h"
#include "gui/app/IDataPackage.h"

#include <vector>

namespace Quillmark {

namespace Graphics {
class IPlatformBitmap;
}

class UStdDataPackage : public FrameDataSource, public IDataPackage
{
public:
	// A new, empty package with one reference for the caller.
	static IDataPackage* create();

	UStdDataPackage() = default;
	UStdDataPackage(const UStdDataPackage&) = delete;
	UStdDataPackage& operator=(const UStdDataPackage&) = delete;
	~UStdDataPackage() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	CmObject* clone() const override { return nullptr; }

	// ---- IDataSource ----
	bool hasObjects() override { return !objects.empty(); }
	uint32 getObjectCount() override { return uint32(objects.size()); }
	FUnknown* getObject(uint32 index) override { return getCmObject(int32(index)); }
	bool hasString() override { return text && !text->isEmpty(); }
	IString* getString() override { return text.get(); }
	bool hasRTF() override { return rtf && !rtf->isEmpty(); }
	IString* getRTF() override { return rtf.get(); }
	bool hasFiles() override { return !paths.empty(); }
	uint32 getFileCount() override { return uint32(paths.size()); }
	// The path's IPath2 face.
	FUnknown* getFile(uint32 index) override;
	bool hasBitmap() override { return bool(bitmap); }
	// The bitmap's default representation (a platform bitmap).
	FUnknown* getBitmap() override;

	// ---- IDataPackage ----
	bool addObject(CmObject* object) override;
	bool setString(const String& value) override;
	bool setRTF(const String& value) override;
	bool addPath(CmObject* path) override;
	bool setBitmap(UBitmap* value) override;

	// ---- FrameDataSource ----
	CmObject* getCmObject(int32 index) override;
	bool getText(String& value) override;
	bool getRTFText(String& value) override;
	FPath* getPathObject(int32 index) override;
	UBitmap* getUBitmap() override { return bitmap.get(); }

private:
	std::vector<IPtr<CmObject>> objects;
	std::vector<IPtr<CmObject>> paths;
	IPtr<CmString> text;
	IPtr<CmString> rtf;
	IPtr<UBitmap> bitmap;
	// The representation last handed out, kept so that the borrowed pointer stays valid.
	IPtr<Graphics::IPlatformBitmap> representation;
};

} // namespace Quillmark
