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
	const String& getTitle() const { return title; }
	const String& getBrief() const { return brief; }
	const String& getLink() const { return link; }
	uint8 getFlags() const { return flags; }
	void setTitle(const String& text) { title = text; }
	void setBrief(const String& text) { brief = text; }
	void setLink(const String& text) { link = text; }
	void setTitle(String&& text) { title = std::move(text); }
	void setBrief(String&& text) { brief = std::move(text); }
	void setLink(String&& text) { link = std::move(text); }
	void addFlags(uint8 bits) { flags |= bits; }
	bool isTemporary() const { return (flags & kTemporary) != 0; }

private:
	std::string id;
	String title;
	String brief;
	String link;
	uint8 flags = 0;
};

} // namespace Quillmark
