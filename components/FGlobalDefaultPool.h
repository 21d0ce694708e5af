#pragma once
// The application-wide settings pool and its storage: the file "Defaults" in the application's
// settings folder, or one file per group in a folder "Defaults", with trash, backup and restore.

#include "components/FDefaultPool.h"

#include <string>

namespace Quillmark {

class FGlobalDefaultPool : public FDefaultPool
{
public:
	SW_OBJECT_CLASS(FGlobalDefaultPool, FDefaultPool)

	using Callback = void (*)();
	using LoadHook = bool (*)(FGlobalDefaultPool* pool);
	using SaveHook = bool (*)();

	// The process-wide pool, made on first use; it counts no references.
	static FGlobalDefaultPool& instance();

	FGlobalDefaultPool();
	FGlobalDefaultPool(const FGlobalDefaultPool& other);
	~FGlobalDefaultPool() override;

	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	CmObject* clone() const override { return new FGlobalDefaultPool(*this); }

	// Chooses one file per group; before load.
	void setPerGroupFiles(uint8 state) { perGroup = state; }
	bool isPerGroupFiles() const { return perGroup != 0; }

	// Reads the stored defaults (pre-initialisation); true when something was loaded.
	bool load();
	// Hands the auto-savers their sets, runs the load callbacks; from now on saving writes.
	bool finishLoading();
	// Writes the defaults (teardown); false, writing nothing, before finishLoading.
	bool save(bool runCallbacks);
	bool isLoaded() const { return loaded != 0; }
	// Set when loaded defaults lacked the marker "Preferences extraced".
	bool getPreferencesToExtract() const { return preferencesToExtract != 0; }

	bool moveToTrash();
	bool makeBackup();
	bool restoreBackup();

	// Per-group mode: the group's own file.
	FDefaults* loadDefaults(const char8* name) override;

	static void addLoadCallback(Callback callback);
	static void addSaveCallback(Callback callback);
	// False from the hook vetoes loading (and lazy loading for the rest of the run).
	static void setLoadHook(LoadHook hook);
	// False from the hook vetoes writing.
	static void setSaveHook(SaveHook hook);

	// The file name of a group in per-group mode: the MD5 digest of the name's 8-bit text as
	// 32 upper-case hexadecimal digits.
	static std::string groupFileName(const char8* name);
	// The settings folder and the per-group folder in it.
	static std::string settingsFolder();
	static std::string groupFolder();
	// An XML document of the object (or else the tree) under a root name, written beside the
	// file and renamed over it, so that a failed write leaves the previous file whole.
	static bool writeFileWhole(const std::string& path, CmObject* object, FAttributes* tree, const char8* rootName);

private:
	bool loadSingleFile();
	bool savePerGroup();

	uint8 perGroup = 0;
	uint8 loaded = 0;
	uint8 preferencesToExtract = 0;
};

// Reads and writes a free-standing pool in an XML file of its own.
class FPlugDefaults : public FDefaultPool, public IPlugDefaults
{
public:
	SW_OBJECT_CLASS(FPlugDefaults, FDefaultPool)

	FPlugDefaults() = default;
	FPlugDefaults(const FPlugDefaults& other) : FDefaultPool(other) {}

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FDefaultPool::addRef(); }
	uint32 release() override { return FDefaultPool::release(); }
	CmObject* clone() const override { return new FPlugDefaults(*this); }

	bool load(const char16* fileName, const char8* rootName) override;
	bool save(const char16* fileName, const char8* rootName) override;
};

} // namespace Quillmark
