#pragma once
// An integer value that selects one of the texts it owns (option menus, choices, combo boxes),
// and the capped most-recent-first list of entered texts.

#include "base/CmLinkedList.h"
#include "base/values/IntValue.h"

namespace Quillmark {

class CmString;

class IStringList : public FUnknown
{
public:
	SW_INTERFACE_IID(0xB7D3025E, 0x4C1F4A98, 0x9E6A17D4, 0x35F8C0B2)

	virtual void addString(const char16* text) = 0;
	// Up to the first null entry.
	virtual void addStrings(const char16* const* texts) = 0;
	virtual bool setStringAt(int32 index, const char16* text) = 0;
	// Null when the index is out of range.
	virtual const char16* getStringAt(int32 index) = 0;
	virtual void removeAllStrings() = 0;
	virtual bool removeStringAt(int32 index) = 0;
	virtual int32 getCount() = 0;
	virtual bool containsString(const char16* text) = 0;

protected:
	~IStringList() = default;
};

namespace Binding {

class StringListValue : public IntDefValue, public IStringList
{
public:
	SW_OBJECT_CLASS_NAMED("Binding::StringListValue", IntDefValue)
	SW_CLASS_RECORD

	// A null-terminated array of texts, or null.
	explicit StringListValue(const char16* const* texts = nullptr);
	StringListValue(const StringListValue& other);

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return IntDefValue::addRef(); }
	uint32 release() override { return IntDefValue::release(); }

	CmObject* clone() const override { return new StringListValue(*this); }
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	void toString(String& text) override;
	// Selects the first entry equal to the text; nothing when there is none.
	void fromString(const char16* text) override;

	void addString(const char16* text) override;
	virtual void addStringSorted(const char16* text);
	void addStrings(const char16* const* texts) override;
	bool setStringAt(int32 index, const char16* text) override;
	virtual void addStringFirst(const char16* text);
	virtual bool insertStringAt(int32 index, const char16* text);
	void removeAllStrings() override;
	bool removeStringAt(int32 index) override;
	int32 getCount() override;
	const char16* getStringAt(int32 index) override;
	virtual void clearStrings() { removeAllStrings(); }
	virtual void removeString(int32 index) { removeStringAt(index); }
	bool containsString(const char16* text) override;

	// -1 when absent.
	int32 indexOfString(const char16* text);
	// Clones when the target owns its elements.
	void copyStringsTo(CmContainer& target);

protected:
	CmLinkedList strings;

	void renewRange();
	static CmString* makeEntry(const char16* text);
};

class RecentStringListValue : public StringListValue
{
public:
	SW_OBJECT_CLASS(RecentStringListValue, StringListValue)
	SW_CLASS_RECORD

	explicit RecentStringListValue(const char16* const* texts = nullptr) : StringListValue(texts) {}
	RecentStringListValue(const RecentStringListValue& other) = default;

	CmObject* clone() const override { return new RecentStringListValue(*this); }

	// Puts the text first, dropping an equal entry and the oldest beyond the cap.
	void addString(const char16* text) override;
	virtual void setMaxRecent(int32 n);
	bool writeAttributes(FAttributes& attributes) override;
	// Takes "Max Recent" without trimming the list.
	bool readAttributes(FAttributes& attributes) override;
	int32 getMaxRecent() const { return maxRecent; }

protected:
	int32 maxRecent = 5;
};

} // namespace Binding

} // namespace Quillmark
