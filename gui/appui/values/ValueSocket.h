#pragma once
// The plug by which an object listens to one value without being a value itself: registered as
// the value's dependent, it hands each change to a target and to a callback and lets the value go
// when it goes away. It holds no reference to the value or the target.

#include "base/CmObject.h"
#include "base/values/Value.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark::AppUI::Values {

class ValueSocket : public CmObject
{
public:
	SW_OBJECT_CLASS_NAMED("AppUI::Values::ValueSocket", CmObject)

	using Callback = std::function<void(Binding::Value* source, int32 message)>;

	ValueSocket() = default;
	// A null source leaves the socket unconnected.
	ValueSocket(Binding::Value* source, CmObject* target);
	ValueSocket(Binding::Value* source, Callback callback);
	ValueSocket(const ValueSocket&) = delete;
	ValueSocket& operator=(const ValueSocket&) = delete;
	~ValueSocket() override;

	// Connecting again to the same value keeps the first callback or target.
	void connect(Binding::Value* source, Callback callback);
	void connect(Binding::Value* source, CmObject* target);
	void disconnect();
	bool isConnectedTo(const Binding::Value* value) const { return source && source == value; }
	bool isNotConnectedTo(const Binding::Value* value) const { return !isConnectedTo(value); }
	Binding::Value* getSource() const { return source; }
	// Both false without a source.
	bool isEnabled() const { return source && source->isEnabled(); }
	bool isEditing() const { return source && source->isEditing(); }

	using CmObject::update;
	// Message 1 goes to the target, then the callback; 2 and 3 disconnect.
	void update(FUnknown* changed, int32 message) override;
	// As update does for message 1, when the value is the source.
	void forward(Binding::Value* from, int32 message);
	CmObject* clone() const override { return nullptr; }

private:
	void attach(Binding::Value* newSource);

	Binding::Value* source = nullptr;
	CmObject* target = nullptr;
	Callback callback;
};

// Sockets of one owner, each optionally named; the owner is their default target.
class ValueSocketList
{
public:
	explicit ValueSocketList(CmObject* owner = nullptr) : owner(owner) {}

	ValueSocket* add(Binding::Value* source, std::string_view name = {}) { return add(source, owner, name); }
	ValueSocket* add(Binding::Value* source, CmObject* target, std::string_view name = {});
	// The source of the first socket of the name, null when none.
	Binding::Value* find(std::string_view name) const;
	Binding::Value* findByTag(int32 tag) const;

private:
	struct Entry
	{
		std::string name;
		IPtr<ValueSocket> socket;
	};

	std::vector<Entry> entries;
	CmObject* owner = nullptr;
};

} // namespace Quillmark::AppUI::Values
