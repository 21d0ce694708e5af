#pragma once
// One extended tool tip: a title, a longer description and an optional help link, kept under
// its tip ID. Items are equal, ordered and hashed by their ID.

#include "base/CmObject.h"
#include "base/String.h"

#include <string>

namespace Quillmark {

class UTipExItem : public CmObject
{
public:
	SW_OBJECT_CLASS(UTipExItem, CmObject)

	enum Flags : uint8
	{
		kAppendKeyCommand = 0x1,
		kLinkOnly = 0x2,
		kTemporary = 0x4
	};

	UTipExItem() = default;
	explicit UTipExItem(const char8* id, uint8 flags = 0) : id(id ? id : ""), flags(flags) {}
	UTipExItem(const UTipExItem& other) = default;

	CmObject* clone() const override { return new UTipExItem(*this); }
	bool isEqual(const CmObject* other) const override;
	int32 compare(const CmObject* other) const override;
	uint32 hash(uint32 tableSize) const override;

	const std::string& getID() const { return id; }
	const String& getTitle() const { return title.get(); }
	const String& getBrief() const { return brief.get(); }
	const String& getLink() const { return link.get(); }
	uint8 getFlags() const { return flags; }
	void setTitle(const String& text) { title.set(text); }
	void setBrief(const String& text) { brief.set(text); }
	void setLink(const String& text) { link.set(text); }
	// UTF-8 texts, as a tip file gives them.
	void setTitleUtf8(const char8* text, size_t length) { title.setUtf8(text, length); }
	void setBriefUtf8(const char8* text, size_t length) { brief.setUtf8(text, length); }
	void setLinkUtf8(const char8* text, size_t length) { link.setUtf8(text, length); }
	void addFlags(uint8 bits) { flags |= bits; }
	bool isTemporary() const { return (flags & kTemporary) != 0; }

private:
	// A text given in UTF-8 is converted when it is first asked for: a tip file holds thousands
	// of tips, of which few are ever shown.
	class LazyText
	{
	public:
		const String& get() const;
		void set(const String& text)
		{
			converted = text;
			utf8.clear();
		}
		void setUtf8(const char8* text, size_t length);

	private:
		mutable String converted;
		mutable std::string utf8;
	};

	std::string id;
	LazyText title;
	LazyText brief;
	LazyText link;
	uint8 flags = 0;
};

} // namespace Quillmark
