#pragma once
// The names that this process is about to make: the file a move makes at its destination and
// the link a registration makes. The movers of one run choose their names side by side; a name
// one of them chose is no free name for the others until it is made (and then taken on disk)
// or given up, so that no two of them choose one name and one loses its move or its link. What
// another process makes meanwhile shows when the name is made: the helper makes nothing over
// an existing item, and the next free name is tried.

#include <memory>
#include <string>

namespace Quillmark::WQD {

class ClaimedName
{
public:
	// Nothing claimed.
	ClaimedName() = default;

	// Claims the path for the owner (a text naming who makes the item); nothing is claimed when
	// another owner holds it. An owner may hold a name more than once: it is given up when the
	// last of its claims ends. Paths that differ in the case of ASCII letters alone are one name,
	// as the moves compare them.
	static ClaimedName claim(const std::string& path, const std::string& owner);
	// Whether another owner holds the path.
	static bool isClaimedByAnother(const std::string& path, const std::string& owner);

	bool isHeld() const { return held != nullptr; }
	explicit operator bool() const { return isHeld(); }
	// Lets go of this copy: the name is given up once no copy of any of the owner's claims on it
	// is left.
	void release() { held.reset(); }

private:
	struct Held;
	std::shared_ptr<Held> held;
};

} // namespace Quillmark::WQD
