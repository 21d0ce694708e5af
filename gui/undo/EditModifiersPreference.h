#pragma once
// The stored form of the edit-modifier pool: the "Modifiers" preference writes the pool into the
// settings pool and restores it, telling its listener first so that the built-in masks can be
// put back later.

#include "base/FUnknown.h"
#include "gui/preferences/IPreference.h"

#include <atomic>

namespace Quillmark {

class IEditModifiersStorageListener : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6A1D44E0, 0x3F2B4C85, 0xA61E0D27, 0x9B53C714)

	// Called before stored masks replace the current ones.
	virtual void beforeRestore() = 0;

protected:
	~IEditModifiersStorageListener() = default;
};

class EditModifiersPreference : public Preferences::IPreference
{
public:
	static constexpr const char8* kGroup = "EditModifiers";
	static constexpr const char8* kEntry = "EditModifiers";
	// The older document, read from the settings folder or else from the resources.
	static constexpr const char16* kOldFileName = u"Edit Modifiers";
	static constexpr const char8* kOldFileRoot = "EditModifiers";

	explicit EditModifiersPreference(IEditModifiersStorageListener* listener);
	virtual ~EditModifiersPreference() = default;
	EditModifiersPreference(const EditModifiersPreference&) = delete;
	EditModifiersPreference& operator=(const EditModifiersPreference&) = delete;

	// Hands the page with its preference to the preferences manager, when there is one.
	static void registerPage();

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;

	std::u16string_view getName() override { return u"Modifiers"; }
	std::u16string_view getTitle() override;
	void writeDefaults(FDefaultPool& pool) override;
	// The stored object, or else the older document once: it is deleted from the settings folder
	// after it was applied (a copy shipped with the resources stays). False without a pool.
	bool readDefaults(FDefaultPool& pool) override;

private:
	std::atomic<int32> count{1};
	IPtr<IEditModifiersStorageListener> listener;
};

} // namespace Quillmark
