#pragma once
// The headless platform's clipboard, in process: it holds the data source put on it and counts
// changes as a pasteboard does. Tests put "outside" content on it (another application's copy),
// after which readers see that content instead of the application's own.

#include "base/StringObject.h"
#include "ui/platform/IDataSource.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/platform/PlatformServices.h"

#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Headless {

// A data source of plain text, files (path texts) and objects, as tests and the text
// stand-ins need it.
class SimpleDataSource : public CountedPlatformObject<IDataSource>
{
public:
	SimpleDataSource() = default;

	tresult queryInterface(const FUID& iid, void** object) override;

	void setString(const std::u16string& text);
	void setRTF(const std::u16string& text);
	void addFile(const std::u16string& path);
	// Holds a reference.
	void addObject(FUnknown* object);

	bool hasObjects() override { return !objects.empty(); }
	uint32 getObjectCount() override { return uint32(objects.size()); }
	FUnknown* getObject(uint32 index) override;
	bool hasString() override { return bool(string); }
	IString* getString() override { return string.get(); }
	bool hasRTF() override { return bool(rtf); }
	IString* getRTF() override { return rtf.get(); }
	bool hasFiles() override { return !files.empty(); }
	uint32 getFileCount() override { return uint32(files.size()); }
	// The path's text as an IString.
	FUnknown* getFile(uint32 index) override;
	bool hasBitmap() override { return false; }
	FUnknown* getBitmap() override { return nullptr; }

private:
	IPtr<StringObject> string;
	IPtr<StringObject> rtf;
	std::vector<IPtr<StringObject>> files;
	std::vector<IPtr<FUnknown>> objects;
};

class HeadlessClipboard : public IClipboard
{
public:
	HeadlessClipboard() = default;
	~HeadlessClipboard();
	HeadlessClipboard(const HeadlessClipboard&) = delete;
	HeadlessClipboard& operator=(const HeadlessClipboard&) = delete;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	void clear() override { setData(nullptr); }
	// Takes over the caller's reference.
	void setData(IDataSource* data) override;
	// Borrowed, valid until the next call on the clipboard.
	IDataSource* getData() override;

	// Another application copies: the content changes under the application (a reference is
	// taken).
	void injectOutsideContent(IDataSource* data);
	// Counts every change of the content, the application's own and the outside ones.
	int64 getChangeCount() const { return changeCount; }

private:
	IPtr<IDataSource> held; // the application's own data, or the last reader's content
	IPtr<IDataSource> content; // what the "pasteboard" holds now
	int64 changeCount = 0;
	// The change count when the clipboard last wrote or read; -1 none.
	int64 seenChangeCount = -1;
	// Whether the application's own data is on the pasteboard.
	bool ownContent = false;
};

} // namespace Quillmark::UI::Platform::Headless
