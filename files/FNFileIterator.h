#pragma once
// The native folder listing: the folder is read once when the iterator is opened, and every
// entry is examined on disk when it is reached. Names are shown in the composed Unicode form,
// while the bytes they have on disk are kept for the system calls, so that an entry stored in
// another normalization stays reachable through the path the iterator hands out.

#include "files/FFileSystem.h"
#include "files/FNPath.h"

#include <string>
#include <vector>

namespace Quillmark {

class FNFileIterator : public FFileIterator
{
public:
	SW_OBJECT_CLASS(FNFileIterator, FFileIterator)
	SW_CLASS_RECORD

	// The placeholder name of the entry before the first call.
	static constexpr const char16* kUndefinedName = u"undefined";

	FNFileIterator();
	// Takes a reference on the folder and reads it.
	FNFileIterator(FPath* folder, bool resolveAliases, bool skipFileTypes);
	~FNFileIterator() override;
	FNFileIterator(const FNFileIterator&) = delete;
	FNFileIterator& operator=(const FNFileIterator&) = delete;

	CmObject* clone() const override { return nullptr; }

	// The entry at the cursor, skipping entries that are gone or of no usable kind; the cursor
	// stays on it. Null at the end.
	FPath* current() override;
	// current, then the cursor moves on.
	FPath* next() override;
	void reset() override { cursor = 1; }

	// Opens another folder (or the same one again): the listing is read anew.
	void open(FPath* folder, bool resolveAliases, bool skipFileTypes);

	int32 getEntryCount() const { return int32(entries.size()); }

protected:
	struct Entry
	{
		std::string name;
		unsigned char kind;
	};

	void closeFolder();
	void detectFileType(const std::string& rawName);

	FNPath entry{FPath::kFile};
	// Finder aliases do not exist here: the target path stays unused, and alias resolution is
	// never asked for (symbolic links are entries of type link).
	FNPath aliasTarget{FPath::kFile};
	bool resolveAliases = false;
	bool skipFileTypes = false;
	int32 cursor = 1;
	std::vector<Entry> entries;

	// The folder as it lies on disk: its POSIX bytes with a final '/', whether they are the UTF-8
	// form of its text, and a descriptor for looking at entries relative to it (-1 when none).
	std::string folderBytes;
	bool plainFolder = true;
	int folderDescriptor = -1;
};

} // namespace Quillmark
