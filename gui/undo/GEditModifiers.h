#pragma once
// Named sets of edit actions, each with the modifier keys that trigger it (UKeyCode modifier
// bits), and the process-wide pool that keeps them so that users can reassign the keys.

#include "base/FObject.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quillmark {

class GEditModifiers
{
public:
	explicit GEditModifiers(const char8* name);

	const std::string& getName() const { return name; }
	// Adds the action when it is new.
	void setModifiers(const char8* action, int32 modifiers);
	// 0 when the set has no such action.
	int32 getModifiers(const char8* action) const;

private:
	std::string name;
	std::map<std::string, int32> actions;
};

class GEditModifierPool : public FObject
{
public:
	// The pool; null once the process has released its services at exit.
	static GEditModifierPool* instance();

	// Exact name; null when missing. The pool keeps the set alive.
	GEditModifiers* find(const char8* name) const;
	// The pool takes the set over; a set of a name already held replaces the old one.
	void add(std::unique_ptr<GEditModifiers> set);

private:
	static std::atomic<GEditModifierPool*> pointer;

	mutable std::mutex lock;
	std::vector<std::unique_ptr<GEditModifiers>> sets;
};

} // namespace Quillmark
