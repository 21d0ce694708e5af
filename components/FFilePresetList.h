#pragma once
// A preset list that mirrors a folder on disk: one file per preset, one sub-folder per sub-list,
// read on first use.

#include "components/FPresetList.h"

#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

class FAttributes;
class FNPath;

class FFilePresetList : public FPresetList
{
public:
	SW_OBJECT_CLASS(FFilePresetList, FPresetList)
	SW_CLASS_RECORD

	FFilePresetList();
	// ID and name are the folder's name; without a tag the tag is the ID with spaces as "_".
	explicit FFilePresetList(const FNPath& folder, const char8* tag = nullptr);
	FFilePresetList(const FFilePresetList& other);
	~FFilePresetList() override;

	int32 countPresets(bool recursive) override;
	const char16* getPresetName(int32 index) override;
	// The object stored in the preset's file: a new object with one reference for the caller.
	CmObject* getPresetObject(int32 index) override;
	bool renamePreset(int32 index, const char16* name) override;
	bool canModifyPreset(int32 index) override;
	bool isPresetRenamed(int32 index) override;
	void clearRenamed(int32 index) override;
	// Writes the preset's file; the caller keeps its reference. -1 for an empty name, a name
	// whose file exists, or a file that cannot be made.
	int32 addPreset(CmObject* object, const char16* name, bool canModify, int32 index) override;
	bool removePreset(int32 index) override;
	// Writes the new state beside the preset's file and renames it over the old one.
	bool replacePreset(int32 index, CmObject* object) override;
	// Names whose file name would pass kMaxFileNameBytes are refused.
	bool acceptsName(const char16* name) override;
	bool collectObjects(CmContainer& container) override { return false; }
	void retainList() override { addRef(); }
	// At the last reference the list leaves the preset pool's registry.
	void releaseList() override;
	int32 countSubLists() override;
	FPresetList* getSubList(int32 index) override;
	FPresetList* findSubList(const char16* name) override;
	FPresetList* newSubList(const char16* name) override;
	int32 getKind() const override { return kFolder; }
	CmObject* clone() const override { return new FFilePresetList(*this); }

	// Reads the folder once.
	void scan();
	bool isScanned() const { return scanned != 0; }
	const FNPath* getFolder() const { return folder; }
	const std::string& getTag() const { return tag; }

	// XML attribute files under a root name; writing goes through a temporary file renamed
	// into place, so that a failed write leaves no partial file.
	static bool readXmlFile(const std::string& path, const char8* rootName, FAttributes& tree);
	static bool writeXmlFile(const std::string& path, const char8* rootName, FAttributes& tree);

	// Preset and sub-list names as file names: "/", "%", control characters and a leading "."
	// become "%XX", so that no name leaves the folder or hides its file, and every name comes
	// back exactly. Decoding turns "%XX" back into its byte and leaves a "%" without two hex
	// digits after it as it is (older files may hold one); when the decoded bytes make no UTF-8,
	// the file name was an older list's name as typed and is the name itself.
	static std::string encodeFileName(const char16* name);
	static std::u16string decodeFileName(const std::string& fileName);
	// The longest file name a preset or sub-list gets, extension included.
	static constexpr size_t kMaxFileNameBytes = 250;
	// Sub-folders deeper than this are not read, nor folders that are the list's own folder or
	// one above it (reached through a link).
	static constexpr size_t kMaxDepth = 32;

private:
	std::string folderText() const;
	std::string rootName() const { return tag + "Preset"; }
	std::string presetFile(int32 index) const;

	// Device and inode of this list's folder and of those above it, outermost first.
	using FolderId = std::pair<uint64, uint64>;
	std::vector<FolderId> ancestry;

	FNPath* folder = nullptr;
	int32 scanned = 1;
	std::string tag;
};

} // namespace Quillmark
