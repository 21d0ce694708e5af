#pragma once
// Offers preferences as key commands of the category "Preferences": a bool preference is
// switched, a list preference steps to its next entry, and a short notice tells what the
// preference now is. The handler answers the command manager's "CanInterpret" and "Interpret".

#include "base/CmObject.h"
#include "base/FUnknown.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Quillmark::Preferences {

class IPreference;

class KeyCommandHandler : public CmObject
{
public:
	SW_OBJECT_CLASS_NAMED("Preferences::KeyCommandHandler", CmObject)

	static constexpr const char8* kCategory = "Preferences";

	// Registers with the command manager.
	KeyCommandHandler();
	~KeyCommandHandler() override;
	KeyCommandHandler(const KeyCommandHandler&) = delete;
	KeyCommandHandler& operator=(const KeyCommandHandler&) = delete;
	CmObject* clone() const override { return nullptr; }

	// Files a command for a bool, menu or list preference with a category text; the first
	// preference filed under a command name keeps it. The name is the given one, or else
	// "<category> - <preference name>".
	void addPreference(IPreference* preference, std::u16string_view category, std::string_view commandName,
	                   std::string_view keys);

	// 1 when the command is one of the handler's (and, for "Interpret", changed its preference).
	int32 notify(FMessage* message) override;

	// The preference filed under a command name, or null; no reference is added.
	IPreference* findPreference(const std::string& commandName) const;

private:
	bool runCommand(IPreference* preference);

	std::unordered_map<std::string, IPtr<IPreference>> commands;
};

} // namespace Quillmark::Preferences
