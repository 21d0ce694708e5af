#pragma once
// The process's command line as a service, and its null object.

#include "core/ComponentProvider.h"
#include "core/String.h"

namespace Quillmark::Model {

class ICommandLine
{
public:
	using Position = const Core::String*;

	virtual Position begin() const = 0;
	virtual Position end() const = 0;
	// The first argument equal to the text byte for byte; `end` when there is none.
	virtual Position find(Core::StringView argument) const = 0;
	virtual int32 count() const = 0;

protected:
	~ICommandLine() = default;
};

// Empty: every argument counts as absent.
class NoCommandLine final : public ICommandLine
{
public:
	Position begin() const override { return nullptr; }
	Position end() const override { return nullptr; }
	Position find(Core::StringView) const override { return nullptr; }
	int32 count() const override { return 0; }
};

// The installed command line, else a NoCommandLine.
ICommandLine* getCommandLine();

} // namespace Quillmark::Model
