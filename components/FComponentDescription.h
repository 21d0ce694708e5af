#pragma once
// The component registry's record of one creatable class, and the form for classes compiled
// into the program.

#include "base/CmUID.h"
#include "core/IReference.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

class FComponentDescription;
class FNPath;
class String;
struct PClassInfoW;

// Architecture flags of a description.
namespace Architecture {
constexpr uint32 kI386 = 0x01;
constexpr uint32 kX86_64 = 0x02;
constexpr uint32 kPowerPC = 0x04;
constexpr uint32 kPowerPC64 = 0x08;
constexpr uint32 kArm64 = 0x10;
constexpr uint32 kArm64EC = 0x20;
} // namespace Architecture

// How other code reads a description; retain and release act on the description's count.
class IComponentDescription : public Core::IReference
{
public:
	virtual std::u16string_view getName() = 0;
	virtual const char8* getCategory() = 0;
	virtual const FUID& getClassID() = 0;
	virtual int32 getCardinality() = 0;
	virtual std::u16string_view getVendor() = 0;
	virtual std::u16string_view getUrl() = 0;
	virtual std::u16string_view getEmail() = 0;
	virtual std::u16string_view getModuleName() = 0;
	virtual FNPath* getModulePath() = 0;
	virtual FNPath* getSnapshotPath() = 0;
	virtual bool isNonDiscardable() = 0;
	virtual const std::vector<FUID>* getCompatibleClassIDs() = 0;
	virtual std::u16string_view getVersion() = 0;
	virtual std::u16string_view getSdkVersion() = 0;
	virtual std::u16string_view getSubCategories() = 0;
	virtual uint32 getArchitectures(String* text) = 0;
	virtual bool isAvailable() = 0;
	virtual void setAvailable(bool state) = 0;
};

class FComponentDescription : public CmObject
{
public:
	SW_OBJECT_CLASS(FComponentDescription, CmObject)

	static constexpr int32 kOneInstance = 1;
	static constexpr int32 kManyInstances = 0x7FFFFFFF;

	// Makes an instance for the context; the caller owns its reference.
	using CreationFunction = FUnknown* (*)(FUnknown* context, FComponentDescription* description);

	FComponentDescription(const char8* category, const char16* name, CreationFunction creation, int32 cardinality,
	                      const FUID* classId);
	// The name as UTF-8 text; invalid text gives an empty name.
	FComponentDescription(const char8* category, const char8* utf8Name, CreationFunction creation, int32 cardinality,
	                      const FUID* classId);
	FComponentDescription(const FComponentDescription& other);
	~FComponentDescription() override;

	virtual std::u16string_view getName() const { return name; }
	virtual const char8* getCategory() const { return category.c_str(); }
	virtual const FUID& getClassID() const { return classId; }
	virtual int32 getCardinality() const { return cardinality; }
	virtual std::u16string_view getVendor() const;
	virtual std::u16string_view getUrl() const;
	virtual std::u16string_view getEmail() const;
	virtual std::u16string_view getModuleName() const;
	// One reference for the caller, or null.
	virtual FNPath* getModulePath() const;
	virtual FNPath* getSnapshotPath() const { return nullptr; }
	virtual bool isNonDiscardable() const { return false; }
	virtual const std::vector<FUID>* getCompatibleClassIDs() const { return nullptr; }
	virtual std::u16string_view getVersion() const { return version; }
	virtual std::u16string_view getSdkVersion() const { return sdkVersion; }
	virtual std::u16string_view getSubCategories() const { return subCategories; }
	// Appends the names of the flags to text when one is given; answers the flags.
	virtual uint32 getArchitectures(String* text) const;
	virtual void setName(const char8* utf8Name);
	virtual void setAvailable(bool state) { available.store(state, std::memory_order_relaxed); }
	virtual bool isAvailable() const { return available.load(std::memory_order_relaxed); }
	// A new instance with one reference for the caller, or null.
	virtual FUnknown* createInstance(FUnknown* context);
	virtual FUnknown* createObject(bool wrap);

	// Orders by category (bytes), then by name (UTF-16 units); a prefix sorts first.
	int32 compare(const CmObject* other) const override;
	CmObject* clone() const override { return new FComponentDescription(*this); }

	// A running number given on first request; never changes afterwards.
	int32 getIndex();
	// The index without giving one (-1 until getIndex was asked).
	int32 peekIndex() const { return index; }
	// The name as UTF-8, every byte lower-cased: what name look-ups compare.
	const std::string& getSearchName() const { return searchName; }
	int32 getClassFlags() const { return classFlags; }
	void setClassFlags(int32 flags) { classFlags = flags; }
	const std::u16string& getModuleFolder() const { return moduleFolder; }
	void setModuleFolder(const std::u16string& folder) { moduleFolder = folder; }
	void setArchitectures(uint32 flags) { architectures = flags; }
	void setVersion(std::u16string_view text) { version = text; }
	void setSdkVersion(std::u16string_view text) { sdkVersion = text; }
	const std::string& getSubCategorySearchText() const { return subCategorySearch; }

	void setSubCategories(const char16* text, int32 length);
	void setSubCategories(const char8* utf8);
	void addSubCategory(const char16* text, int32 length);
	void removeSubCategory(const char16* text, int32 length);
	// A substring test on the lower-cased UTF-8 form, not a comparison of whole entries.
	bool hasSubCategory(const char16* text, int32 length) const;

	// Plug-in components: hands back an instance made by createObject (false) and gives the
	// module its use back; keeps the module loaded. The plain forms have neither.
	virtual bool takeInstance(FUnknown* canonical) { return false; }
	virtual void releaseModuleUse() {}
	virtual bool setModuleKeepLoaded(bool state) { return false; }

	// The reading interface of this description (no reference added).
	IComponentDescription* asInterface() { return &face; }
	static FComponentDescription* fromInterface(IComponentDescription* description);

	// Name ordering of the registry's lists.
	static int32 compareNames(std::u16string_view a, std::u16string_view b);

protected:
	// Fills the fields of a wide class record (not the vendor).
	void takeRecord(const PClassInfoW& record);

	int32 classFlags = 0;
	std::u16string moduleFolder;
	CreationFunction creation = nullptr;
	int32 cardinality = kManyInstances;
	std::u16string name;
	std::string category;
	std::u16string subCategories;
	std::string subCategorySearch;
	std::u16string version;
	std::u16string sdkVersion;
	FUID classId;
	uint32 architectures = Architecture::kX86_64;
	int32 index = -1;
	// Set by whichever thread makes an instance: the scan's threads make engines at once.
	std::atomic<bool> available{true};
	std::string searchName;

	void setNameText(std::u16string text)
	{
		name = std::move(text);
		nameChanged();
	}

private:
	class Face : public IComponentDescription
	{
	public:
		explicit Face(FComponentDescription* owner) : owner(owner) {}
		int32 retain() override;
		int32 release() override;
		std::u16string_view getName() override { return owner->getName(); }
		const char8* getCategory() override { return owner->getCategory(); }
		const FUID& getClassID() override { return owner->getClassID(); }
		int32 getCardinality() override { return owner->getCardinality(); }
		std::u16string_view getVendor() override { return owner->getVendor(); }
		std::u16string_view getUrl() override { return owner->getUrl(); }
		std::u16string_view getEmail() override { return owner->getEmail(); }
		std::u16string_view getModuleName() override { return owner->getModuleName(); }
		FNPath* getModulePath() override { return owner->getModulePath(); }
		FNPath* getSnapshotPath() override { return owner->getSnapshotPath(); }
		bool isNonDiscardable() override { return owner->isNonDiscardable(); }
		const std::vector<FUID>* getCompatibleClassIDs() override { return owner->getCompatibleClassIDs(); }
		std::u16string_view getVersion() override { return owner->getVersion(); }
		std::u16string_view getSdkVersion() override { return owner->getSdkVersion(); }
		std::u16string_view getSubCategories() override { return owner->getSubCategories(); }
		uint32 getArchitectures(String* text) override { return owner->getArchitectures(text); }
		bool isAvailable() override { return owner->isAvailable(); }
		void setAvailable(bool state) override { owner->setAvailable(state); }

		FComponentDescription* owner;
	};

	void rebuildSearchText();
	void nameChanged();

	Face face{this};
};

// A class compiled into the program, made by a plain function with user data.
class FCompiledInComponentDescription : public FComponentDescription
{
public:
	SW_OBJECT_CLASS(FCompiledInComponentDescription, FComponentDescription)

	using CreateFunction = FUnknown* (*)(void* userData);
	// Told when a wrapper of an object ends, before the object is released.
	using ReleaseFunction = void (*)(FUnknown* object, void* userData);

	// Holds the made object and tells the release function when it ends.
	class DelegatingUnknown : public CmDelegatingUnknown
	{
	public:
		SW_OBJECT_CLASS_NAMED("FCompiledInComponentDescription::DelegatingUnknown", CmDelegatingUnknown)

		DelegatingUnknown(FUnknown* object, ReleaseFunction releaseFunction, void* userData);
		~DelegatingUnknown() override;

	private:
		ReleaseFunction releaseFunction;
		void* userData;
	};

	FCompiledInComponentDescription(int32 cardinality, const char8* utf8Name, const char8* category,
	                                const FUID* classId, CreateFunction create, void* userData);
	FCompiledInComponentDescription(const PClassInfoW& record, CreateFunction create, ReleaseFunction release,
	                                void* userData);
	FCompiledInComponentDescription(const FCompiledInComponentDescription& other) = default;

	FUnknown* createInstance(FUnknown* context) override;
	FUnknown* createObject(bool wrap) override;
	CmObject* clone() const override { return new FCompiledInComponentDescription(*this); }

private:
	CreateFunction create = nullptr;
	ReleaseFunction releaseFunction = nullptr;
	void* userData = nullptr;
};

// Text helpers shared by the registry's sources.
namespace ComponentText {
std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(const char8* text);
// Lower-cases every byte with the C library's tolower.
std::string lowerBytes(std::string text);
} // namespace ComponentText

} // namespace Quillmark
